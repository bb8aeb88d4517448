// Figures of the browser build in headless Chromium: the page's download
// size (as served, and gzip-compressed as a server would send it), the time
// from navigation to the first frame of the title, and the cost of one frame
// of the game measured with performance.now() around it; and screenshots at
// a desktop and a phone size.
//
// usage: node bench/web_figures.mjs [SHOTS_DIR]   (after scripts/web)
import { readFileSync, mkdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { serve, launch, site, waitRunning, waitDump, tap, hold, dump } from '../tests/web/support.mjs';

const shots = process.argv[2];
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const mean = (v) => v.reduce((a, b) => a + b, 0) / Math.max(1, v.length);
const percentile = (v, p) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

// 1. Download size: the files the service worker keeps (the whole site), and the worker.
const worker = readFileSync(join(site, 'zentile-sw.js'), 'utf8');
const listed = [...(/const Files = \[([^\]]*)\]/.exec(worker) || ['', ''])[1].matchAll(/'([^']+)'/g)]
  .map((m) => m[1]).filter((f) => f !== './');
let raw = 0, packed = 0;
for (const name of [...listed, 'zentile-sw.js'].sort()) {
  const bytes = readFileSync(join(site, name));
  const gz = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += gz;
  console.log(`  ${name.padEnd(22)} ${String(bytes.length).padStart(8)} bytes, ${String(gz).padStart(8)} gzip`);
}
console.log(`download: ${(raw / 1024).toFixed(0)} KiB as served, ${(packed / 1024).toFixed(0)} KiB gzip-compressed`);

const server = await serve();
// 2. Navigation to the first title frame, five fresh loads.
const starts = [];
for (let i = 0; i < 5; ++i) {
  const b = await launch();
  const page = await b.context.newPage();
  await page.goto(server.url);
  await waitRunning(page);
  starts.push(await page.evaluate(() => window.zentile.firstFrameAt));
  await b.close();
}
console.log(`navigation to the first title frame: median ${median(starts).toFixed(0)} ms (${starts.map((s) => s.toFixed(0)).join(', ')})`);

// 3. Frame cost on the title and in a game, and the desktop screenshot.
const b = await launch({ viewport: { width: 1280, height: 800 } });
const page = await b.context.newPage();
await page.goto(server.url);
await waitRunning(page);
await page.waitForTimeout(3000);
const title = await page.evaluate(() => window.zentile.frameCosts.slice(20));
await tap(page, 120, 185);
await page.waitForTimeout(700);
await tap(page, 120, 124);
await page.waitForTimeout(700);
await tap(page, 120, 62);
await waitDump(page, (d) => d.screen === 0 && d.dispensers[2].present === 1, 'a game');
await page.waitForTimeout(300);
await tap(page, 120, 293);
await hold(page, 120, 159);
const from = await page.evaluate(() => window.zentile.frameCosts.length);
await page.waitForTimeout(5000);
const game = await page.evaluate((n) => window.zentile.frameCosts.slice(n), from);
const frames = await page.evaluate(() => window.zentile.frames);
// performance.now() is coarsened to 0.1 ms in a page that is not cross-origin isolated: the mean is finer.
for (const [what, v] of [['on the title', title], ['in a game   ', game]])
  console.log(`frame cost ${what}: median ${median(v).toFixed(1)} ms, mean ${mean(v).toFixed(2)} ms, ` +
              `95th percentile ${percentile(v, 0.95).toFixed(1)} ms over ${v.length} frames`);
const d = await dump(page);
console.log(`game pace: ${game.length} frames in 5 s (${(game.length / 5).toFixed(1)} per second; 23 ms frames give 43.5); score ${d.score}`);
if (shots) {
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: join(shots, 'web-desktop-1280x800.png') });
}
await b.close();

// 4. The phone: 390 by 844 CSS pixels at three device pixels each, touch.
if (shots) {
  const phone = await launch({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const p = await phone.context.newPage();
  await p.goto(server.url);
  await waitRunning(p);
  await p.waitForTimeout(1500);
  await p.screenshot({ path: join(shots, 'web-phone-390x844-title.png') });
  // A game on the phone, played with the finger: the first shape carried over the board.
  const touchAt = async (x, y) => {
    const r = await p.locator('#screen').boundingBox();
    await p.touchscreen.tap(r.x + (x + 0.5) * r.width / 240, r.y + (y + 0.5) * r.height / 320);
  };
  await touchAt(120, 185);
  await p.waitForTimeout(700);
  await touchAt(120, 124);
  await p.waitForTimeout(700);
  await touchAt(120, 62);
  await waitDump(p, (d) => d.screen === 0 && d.dispensers[2].present === 1, 'a game on the phone');
  await p.waitForTimeout(300);
  await touchAt(120, 293);
  await p.waitForTimeout(400);
  await p.screenshot({ path: join(shots, 'web-phone-390x844-game.png') });
  await phone.close();
}
await server.close();
