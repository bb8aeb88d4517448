// The page offline and installed: the service worker keeps the site, a
// saved game continues without the network, a new version is taken at the
// next start with the player's files kept; and what the page does when the
// worker, its cache, the manifest or an icon fail.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, cpSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { site, serve, launch, waitRunning, waitDump, dump, tap, hold, firstGame } from './support.mjs';

const Skip = [120, 185], Play = [120, 124], Continue = [120, 52], Easy = [120, 62];
const Dispenser = [120, 293], Cell = [120, 159], MenuSave = [120, 144];
// Screens by the names the state dump gives them.
const ScreenInGame = 'In Game', ScreenInGameMenu = 'In-Game Menu', ScreenTitle = 'Title', ScreenOptions = 'Options';
const Back = [120, 286];
const Words = {
  offlineFailed: /could not be kept for playing offline/, offlineCleared: /offline copy of ZeNtIlE was removed/,
  installFailed: /home-screen name or icon did not load/,
};

const onScreen = (page, screen) => waitDump(page, (d) => d.screenName === screen, `screen ${screen}`);
async function offlineState(page, state) {
  try {
    await page.waitForFunction((s) => window.zentile.offline === s && (s !== 'ready' || navigator.serviceWorker.controller),
      state, { timeout: 20000 });
  } catch (err) {
    const now = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return { offline: window.zentile.offline, installing: !!(r && r.installing), waiting: !!(r && r.waiting),
               active: !!(r && r.active), controller: !!navigator.serviceWorker.controller, caches: await caches.keys() };
    });
    throw new Error(`the offline copy is not ${state}: ${JSON.stringify(now)}`);
  }
}

// The page, running, after navigations of its own (the page reloads itself to take a new version).
async function running(page) {
  for (let i = 0; i < 200; ++i) {
    try {
      if (await page.evaluate(() => window.zentile && window.zentile.state === 'running')) return;
    } catch (err) { /* between two documents */ }
    await page.waitForTimeout(100);
  }
  throw new Error('the page did not start');
}

async function playAndSave(page) {
  await firstGame(page, Easy);
  await page.waitForTimeout(300);
  await tap(page, ...Dispenser);
  await waitDump(page, (d) => d.held.present === 1, 'the shape taken');
  await hold(page, ...Cell);
  const placed = await waitDump(page, (d) => d.shapesPlaced === 1 && d.pendingPoints === 0, 'placed');
  await page.keyboard.press('Escape');
  await onScreen(page, ScreenInGameMenu);
  await page.waitForTimeout(400);
  await tap(page, ...MenuSave);
  await onScreen(page, ScreenTitle);
  await page.waitForTimeout(300);
  return placed;
}

async function continueSaved(page) {
  await onScreen(page, ScreenTitle);
  // The first few starts offer the example first; later ones do not, and the same place is "Options".
  await tap(page, ...Skip);
  await page.waitForTimeout(700);
  if ((await dump(page)).screenName === ScreenOptions) {
    await tap(page, ...Back);
    await page.waitForTimeout(700);
  }
  await tap(page, ...Play);
  await page.waitForTimeout(700);
  await tap(page, ...Continue);
  return waitDump(page, (d) => d.screenName === ScreenInGame, 'the continued game');
}

const saidCount = (notices, pattern) => notices.filter((n) => pattern.test(n)).length;

test('offline: the site is kept on the first visit, plays without the server, and takes a new version at the next start', async (t) => {
  const root = mkdtempSync(join(tmpdir(), 'zentile-site-'));
  t.after(() => rmSync(root, { recursive: true, force: true }));
  cpSync(site, root, { recursive: true });
  let server = await serve(root);
  const port = server.port;
  t.after(() => server.close());
  const browser = await launch();
  t.after(() => browser.close());
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(server.url);
  await waitRunning(page);
  await offlineState(page, 'ready');
  const placed = await playAndSave(page);

  // The server stops: the game starts from the kept copy and the saved game continues.
  await server.close();
  await page.reload();
  await waitRunning(page);
  assert.deepEqual((await continueSaved(page)).board, placed.board, 'the saved game continues offline');
  await page.keyboard.press('Escape');
  await onScreen(page, ScreenInGameMenu);
  await page.waitForTimeout(400);
  await tap(page, ...MenuSave);
  await onScreen(page, ScreenTitle);
  await page.waitForTimeout(300);

  // A new version on the server: found in the background while the old one plays ...
  const index = readFileSync(join(root, 'index.html'), 'utf8');
  writeFileSync(join(root, 'index.html'), index.replace('<title>', '<meta name="zentile-test" content="new">\n<title>'));
  const worker = readFileSync(join(root, 'zentile-sw.js'), 'utf8');
  writeFileSync(join(root, 'zentile-sw.js'), worker.replace(/const Version = '[^']*'/, "const Version = 'new-version'"));
  server = await serve(root, { port });
  await page.reload();
  await waitRunning(page);
  // The page asks for a new version at each start; under the test driver the
  // worker's script is only fetched again when the test itself waits for it.
  await page.evaluate(async () => { await (await navigator.serviceWorker.getRegistration()).update(); });
  await offlineState(page, 'update-waiting');
  assert.equal(await page.locator('meta[name="zentile-test"]').count(), 0, 'the running game is not changed under the player');
  // ... and taken at the next start, before the game runs.
  await page.reload();
  await running(page);
  assert.equal(await page.locator('meta[name="zentile-test"]').count(), 1, 'the new version runs');
  assert.deepEqual(await page.evaluate(() => caches.keys()), ['zentile-new-version'], 'the old copy is gone');
  assert.deepEqual((await continueSaved(page)).board, placed.board, 'the player\'s files survived the update');
  assert.deepEqual(errors, []);
});

// What cannot be done is said once, and the game plays on.
for (const { name, missing, says } of [
  { name: 'a service worker that fails to install', missing: ['zentile.data'], says: [Words.offlineFailed] },
  { name: 'a service worker script that is not there', missing: ['zentile-sw.js'], says: [Words.offlineFailed] },
  { name: 'a manifest that fails to load', missing: ['manifest.webmanifest'], says: [Words.installFailed] },
  { name: 'an icon that fails to load', missing: ['zentile-maskable-512.png'], says: [Words.installFailed] },
]) {
  test(`${name}: the game plays and says so once`, async (t) => {
    const server = await serve(site, { missing: missing.filter((m) => m !== 'zentile.data') });
    t.after(() => server.close());
    const browser = await launch();
    t.after(() => browser.close());
    const page = await browser.context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    // The game's own download of its data must work; the worker's must not.
    if (missing.includes('zentile.data'))
      await browser.context.route('**/zentile.data', (route, request) =>
        (request.serviceWorker() ? route.fulfill({ status: 404, body: '' }) : route.continue()));
    await page.goto(server.url);
    await waitRunning(page);
    await page.waitForTimeout(1500);
    await playAndSave(page);
    const notices = await page.evaluate(() => window.zentile.notices);
    for (const pattern of says) assert.equal(saidCount(notices, pattern), 1, `${pattern} said once in ${JSON.stringify(notices)}`);
    for (const pattern of Object.values(Words))
      if (!says.includes(pattern)) assert.equal(saidCount(notices, pattern), 0, `${pattern} not said`);
    assert.deepEqual(errors, []);
  });
}

test('a cache cleared while the game runs is said once and kept again', async (t) => {
  const server = await serve();
  t.after(() => server.close());
  const browser = await launch();
  t.after(() => browser.close());
  const page = await browser.context.newPage();
  await page.goto(server.url);
  await waitRunning(page);
  await offlineState(page, 'ready');
  await page.evaluate(async () => { for (const name of await caches.keys()) await caches.delete(name); });
  await page.evaluate(() => window.zentile.checkOfflineCopy());
  await page.waitForFunction(async () => (await caches.keys()).length === 1 &&
    (await (await caches.open((await caches.keys())[0])).keys()).length >= 12, null, { timeout: 15000 });
  await page.evaluate(() => window.zentile.checkOfflineCopy());
  const notices = await page.evaluate(() => window.zentile.notices);
  assert.equal(saidCount(notices, Words.offlineCleared), 1, JSON.stringify(notices));
  await playAndSave(page);
});

test('the page is installable: Chromium finds no installability error in its manifest, icons and worker', async (t) => {
  const server = await serve();
  t.after(() => server.close());
  const browser = await launch();
  t.after(() => browser.close());
  const page = await browser.context.newPage();
  await page.goto(server.url);
  await waitRunning(page);
  await offlineState(page, 'ready');
  const cdp = await browser.context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = await (await page.request.get(server.url + 'manifest.webmanifest')).json();
  assert.equal(manifest.display, 'standalone');
  for (const purpose of ['any', 'maskable'])
    for (const size of ['192x192', '512x512'])
      assert.ok(manifest.icons.some((i) => i.purpose === purpose && i.sizes === size), `${purpose} ${size}`);
});
