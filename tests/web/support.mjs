// Shared set-up of the browser tests: a static server over the built page,
// Debian's Chromium driven by playwright-core, and helpers that read the
// game through the page's probe (window.zentile).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, normalize } from 'node:path';
import { chromium } from 'playwright-core';

export const site = process.env.ZK_WEB_SITE || new URL('../../build-web/site', import.meta.url).pathname;

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};

// Serves `root` on a free port of 127.0.0.1 (a secure context, as the lock
// and the service worker need), or on `port` (the same origin again after a
// stop). `delayMs` holds back every answer, for a slow line; the files named
// in `missing` are answered 404. close() drops the open connections too, as
// a server that stops does.
export async function serve(root = site, { delayMs = 0, missing = [], port = 0 } = {}) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(root, path.endsWith('/') ? path + 'index.html' : path);
    try {
      if (missing.some((m) => path === '/' + m)) throw new Error('missing');
      const body = await readFile(file);
      if (delayMs) await new Promise((r) => setTimeout(r, delayMs));
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      response.end(body);
    } catch (err) {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`, port: server.address().port,
    close: () => new Promise((r) => { server.close(r); server.closeAllConnections(); }),
  };
}

// ZK_CHROMIUM, else the first chromium on PATH.
export function chromiumPath() {
  if (process.env.ZK_CHROMIUM) return process.env.ZK_CHROMIUM;
  for (const dir of (process.env.PATH || '/usr/bin').split(':'))
    for (const name of ['chromium', 'chromium-browser'])
      if (dir && existsSync(join(dir, name))) return join(dir, name);
  throw new Error('no chromium on PATH (install the chromium package, or set ZK_CHROMIUM)');
}

// A fresh browser with its own empty profile; close() removes the profile too.
export async function launch(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'zentile-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    viewport: { width: 800, height: 800 },
    ...options,
  });
  return {
    context,
    profile,
    close: async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); },
  };
}

// Opens the page and collects its console errors and page errors.
export async function open(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url);
  return { page, errors };
}

export async function waitRunning(page) {
  await page.waitForFunction(() => window.zentile && window.zentile.state === 'running', null, { timeout: 20000 });
}

export const dump = (page) => page.evaluate(() => window.zentile.dump());

// Waits until the game's dump satisfies `test`, polling every frame or so.
export async function waitDump(page, test, what, timeout = 15000) {
  const until = Date.now() + timeout;
  let last = null;
  while (Date.now() < until) {
    last = await dump(page);
    if (last && test(last)) return last;
    await page.waitForTimeout(30);
  }
  throw new Error(`timed out waiting for ${what}; last state: screen ${last && last.screenName}`);
}

// Back-buffer pixels to page coordinates of the canvas.
export async function at(page, x, y) {
  const r = await page.locator('#screen').boundingBox();
  return { x: r.x + (x + 0.5) * r.width / 240, y: r.y + (y + 0.5) * r.height / 320 };
}

export async function tap(page, x, y) {
  const p = await at(page, x, y);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await page.waitForTimeout(40);
  await page.mouse.up();
}

// A long touch: down, held for `ms`, up (the board takes a shape on a hold of 150 ms or more).
export async function hold(page, x, y, ms = 300) {
  const p = await at(page, x, y);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await page.waitForTimeout(ms);
  await page.mouse.up();
}

// Reads a PNG written by the headless host (8-bit RGB, no interlace) as RGB rows.
// From the first start's example offer ("Skip Example") through the title's
// "Play Game" to a dealt game of the level whose button is at [x, y].
export async function firstGame(page, level) {
  await tap(page, 120, 185);
  await page.waitForTimeout(700);
  await waitDump(page, (d) => d.screenName === 'Title', 'the title');
  await tap(page, 120, 124);
  await page.waitForTimeout(700);
  await tap(page, ...level);
  return waitDump(page, (d) => d.screenName === 'In Game' && d.dispensers[2].present === 1, 'a dealt game');
}

export async function readPngRgb(path) {
  const { inflateSync } = await import('node:zlib');
  const data = await readFile(path);
  let at = 8, width = 0, height = 0;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at), type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); }
    if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * 3, out = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    if (filter !== 0) throw new Error('the headless host writes unfiltered rows');
    raw.copy(out, y * stride, y * (stride + 1) + 1, (y + 1) * (stride + 1));
  }
  return { width, height, rgb: out };
}

export { stat };
