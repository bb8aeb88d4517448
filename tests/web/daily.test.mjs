// The daily game in the web build: the page takes the day from the browser's clock in UTC (not
// the local date), deals the desktop's game of that day, reads and keeps the statistics and the
// day's replay in IndexedDB across a reload, watches that replay and shares the desktop's line.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, cpSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve, launch, open, waitRunning, dump, waitDump, tap } from './support.mjs';

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

// Late on 2027-01-15 in UTC, when it is already the 16th in Kiribati (UTC+14).
const Day = '2027-01-15', DayNumber = 20833, Instant = '2027-01-15T23:30', Zone = 'Pacific/Kiritimati';
const onScreen = (page, screen) => waitDump(page, (d) => d.screenName === screen, `screen ${screen}`);
const shapes = (d) => d.dispensers.map((s) => [s.pattern, s.colour, s.cells]);

// Files put into the page's store before it opens, as another page of the site would.
async function store(browser, files) {
  const side = await browser.context.newPage();
  await side.goto(server.url + 'manifest.webmanifest');
  await side.evaluate((entries) => new Promise((resolve, reject) => {
    const r = indexedDB.open('zentile', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('files');
    r.onsuccess = () => {
      const tx = r.result.transaction('files', 'readwrite');
      for (const [name, bytes] of entries) tx.objectStore('files').put(new Uint8Array(bytes), name);
      tx.oncomplete = () => { r.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), Object.entries(files).map(([name, bytes]) => [name, [...bytes]]));
  await side.close();
}

test('the daily game in the page: the day in UTC, the desktop\'s deals, replay and share line, the statistics across a reload', async (t) => {
  const zentile = process.env.ZENTILE, data = process.env.ZK_DATA_DIR;
  if (!zentile || !data) { t.skip('ZENTILE and ZK_DATA_DIR not set: no headless program to play the day'); return; }
  // The day on the headless host: its first deal, then the game left to its end.
  const work = mkdtempSync(join(tmpdir(), 'zentile-daily-'));
  t.after(() => rmSync(work, { recursive: true, force: true }));
  cpSync(data, join(work, 'data'), { recursive: true });
  for (const f of ['config.xml', 'scores.khs', 'zentback.dat', 'stats.dat']) rmSync(join(work, 'data', f), { force: true });
  writeFileSync(join(work, 'data', 'config.xml'),
    '<?xml version="1.0" encoding="UTF-8" ?>\n<KorvexXML>\n\t<Plays>9</Plays>\n</KorvexXML>\n');
  writeFileSync(join(work, 'play.txt'), `1500 tap 120 125\n2600 tap 64 267\n6500 dump ${join(work, 'start.json')}\n` +
    `900000 dump ${join(work, 'over.json')}\n900100 close\n`);
  execFileSync(zentile, ['--headless', '--nosound', '--program-dir', work, '--script', join(work, 'play.txt')],
    { env: { ...process.env, ZENTILE_TEST_DATE: Instant } });
  const desktopStart = JSON.parse(readFileSync(join(work, 'start.json'), 'utf8'));
  const desktopOver = JSON.parse(readFileSync(join(work, 'over.json'), 'utf8'));
  assert.equal(desktopOver.daily.days, 1, 'the headless day counted');
  const replayName = `daily-${Day}.rpl`;

  const browser = await launch({ timezoneId: Zone });
  t.after(() => browser.close());
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  await store(browser, { 'stats.dat': readFileSync(join(work, 'data', 'stats.dat')),
                         [replayName]: readFileSync(join(work, 'data', replayName)) });
  await browser.context.clock.setFixedTime(new Date(Instant + ':00Z'));
  const { page, errors } = await open(browser.context, server.url);
  await waitRunning(page);
  assert.equal(await page.evaluate(() => new Date().getDate()), 16, 'the local date is already the next day');

  // Today's game: the day in UTC, the desktop's deals; the day already counted there, so practice.
  await tap(page, 120, 185);  // the first start's "Skip Example"
  await onScreen(page, 'Title');
  await page.waitForTimeout(400);  // the cross-fade takes no taps
  await tap(page, 120, 124);  // "Play Game"
  await onScreen(page, 'Choose Level');
  await page.waitForTimeout(400);
  await tap(page, 64, 267);  // "Daily Game"
  const start = await waitDump(page, (d) => d.screenName === 'In Game' && d.dispensers[2].present === 1, 'the day\'s deal');
  assert.equal(start.daily.today, DayNumber);
  assert.equal(start.daily.practice, true, 'the stored day counted already');
  assert.deepEqual(shapes(start), shapes(desktopStart), 'the page deals the desktop\'s day');
  // Saved from the in-game menu, the game counts as a Daily game.
  await page.waitForTimeout(300);
  await page.keyboard.press('Escape');
  await onScreen(page, 'In-Game Menu');
  await page.waitForTimeout(400);
  await tap(page, 120, 144);  // "Save"
  const saved = await onScreen(page, 'Title');
  assert.equal(saved.statsPlayed[4], desktopOver.statsPlayed[4] + 1);
  await page.waitForTimeout(300);

  // After a reload the statistics come back from the store, and the calendar offers the
  // desktop's replay of the day and copies the desktop's line.
  await page.reload();
  await waitRunning(page);
  const back = await dump(page);
  assert.equal(back.statsPlayed[4], saved.statsPlayed[4], 'the count is kept across the reload');
  assert.equal(back.daily.days, 1);
  await page.waitForTimeout(600);
  await tap(page, 120, 185);  // "Skip Example": the first starts offer it
  await onScreen(page, 'Title');
  await page.waitForTimeout(400);
  await tap(page, 120, 238);  // "Statistics"
  await onScreen(page, 'Statistics');
  await page.waitForTimeout(400);
  await tap(page, 123, 295);  // "Calendar"
  const calendar = await onScreen(page, 'Calendar');
  assert.equal(calendar.daily.calendarDay, DayNumber);
  assert.equal(calendar.daily.watchable, true, 'the desktop\'s replay checks out in the page');
  await page.waitForTimeout(400);
  await tap(page, 190, 264);  // "Share"
  await page.waitForFunction(() => window.zentile.copied, null, { timeout: 5000 });
  const line = await page.evaluate(() => window.zentile.copied);
  assert.equal(line, desktopOver.daily.shareLine);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), line);
  await tap(page, 120, 264);  // "Watch"
  await onScreen(page, 'Watch');
  assert.deepEqual(errors, []);
});
