// The web build in Debian's Chromium: the page plays as the desktop game does.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, cpSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve, launch, open, waitRunning, dump, waitDump, tap, hold, at, readPngRgb, firstGame } from './support.mjs';

const sourceDir = new URL('../..', import.meta.url).pathname;
let server;

before(async () => { server = await serve(); });
after(async () => { await server.close(); });

// Screen positions, in back-buffer pixels: the first start's "Skip Example",
// the title's "Play Game" and "Options", the level choice's "Continue Last
// Game", "New Easy Game" and "New Hard Game", dispenser 2, board cell (4, 4),
// the in-game menu's "Save" and "Quit", the options' Sound and "Back".
const Skip = [120, 185], Play = [120, 124], Options = [120, 185], Continue = [120, 52];
const Easy = [120, 62], Hard = [120, 104], Dispenser = [120, 293], Cell = [120, 159];
const MenuSave = [120, 144], MenuQuit = [120, 216], Sound = [120, 62], Back = [120, 286];
// Screens by the names the state dump gives them.
const ScreenInGame = 'In Game', ScreenInGameMenu = 'In-Game Menu', ScreenTitle = 'Title', ScreenOptions = 'Options',
  ScreenGameOver = 'GameOver', ScreenPaused = 'Paused Mode';

const onScreen = (page, screen) => waitDump(page, (d) => d.screenName === screen, `screen ${screen}`);

// From the title to a new game of the given level, then the first shape placed on cell (4, 4).
async function startAndPlace(page, level, { firstStart = false, inHand = null } = {}) {
  if (firstStart) { await tap(page, ...Skip); await page.waitForTimeout(700); }
  await onScreen(page, ScreenTitle);
  await tap(page, ...Play);
  await page.waitForTimeout(700);
  await tap(page, ...level);
  const start = await waitDump(page, (d) => d.screenName === ScreenInGame && d.dispensers[2].present === 1, 'a dealt game');
  await page.waitForTimeout(300);
  await tap(page, ...Dispenser);
  const taken = await waitDump(page, (d) => d.held.present === 1, 'the shape taken');
  if (inHand) await inHand(taken);
  await hold(page, ...Cell);
  const placed = await waitDump(page, (d) => d.shapesPlaced === 1 && d.pendingPoints === 0 && d.score > 0, 'points counted');
  return { start, taken, placed };
}

async function fileBytes(page, name) {
  return page.evaluate((n) => {
    try { return Array.from(window.Module.FS.readFile('/data/' + n)); } catch (err) { return null; }
  }, name);
}

test('the page loads without console errors and its canvas shows the headless host\'s title, frame for frame', async (t) => {
  const zentile = process.env.ZENTILE, data = process.env.ZK_DATA_DIR;
  const browser = await launch();
  t.after(() => browser.close());
  const page = await browser.context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  // Frame 60 of the title: the fade from black is over, the logo bounces, the background drifts.
  const frame = 60;
  await page.addInitScript((n) => {
    window.addEventListener('DOMContentLoaded', () => {
      window.zentile.onFrame = (number) => {
        if (number !== n) return;
        const c = window.zentile.frameCanvas;  // the frame at the game's own size, before the page scales it
        window.capturedTitle = Array.from(c.getContext('2d').getImageData(0, 0, 240, 320).data);
      };
    });
  }, frame);
  await page.goto(server.url);
  await waitRunning(page);
  await page.waitForFunction(() => window.capturedTitle, null, { timeout: 10000 });
  const rgba = await page.evaluate(() => window.capturedTitle);
  assert.equal((await dump(page)).screenName, ScreenTitle);
  assert.deepEqual(errors, []);
  assert.equal(await page.title(), 'ZeNtIlE');
  // The name and icon for a phone's home screen.
  const manifest = await (await page.request.get(server.url + 'manifest.webmanifest')).json();
  assert.equal(manifest.name, 'ZeNtIlE');
  for (const icon of manifest.icons) assert.ok((await page.request.get(server.url + icon.src)).ok(), icon.src);

  if (!zentile || !data) { t.diagnostic('ZENTILE and ZK_DATA_DIR not set: no headless shot to compare with'); return; }
  const work = mkdtempSync(join(tmpdir(), 'zentile-web-'));
  t.after(() => rmSync(work, { recursive: true, force: true }));
  cpSync(data, join(work, 'data'), { recursive: true });
  for (const f of ['config.xml', 'scores.khs', 'zentback.dat']) rmSync(join(work, 'data', f), { force: true });
  const run = (script, extra = []) => execFileSync(zentile, ['--headless', '--program-dir', work, '--script', script,
                                                         '--max-frames', String(frame + 5), ...extra]);
  // First the times of the frames, then a shot between frame 60 and frame 61.
  const none = join(work, 'none.txt');
  execFileSync('sh', ['-c', `: > '${none}'`]);
  run(none, ['--frame-log', join(work, 'frames.txt')]);
  for (const f of ['config.xml', 'scores.khs', 'zentback.dat']) rmSync(join(work, 'data', f), { force: true });
  const times = readFileSync(join(work, 'frames.txt'), 'utf8').split('\n').filter((l) => l.startsWith('frame '))
    .map((l) => Number(l.split(' ')[2]));
  const script = join(work, 'shot.txt');
  execFileSync('sh', ['-c', `echo '${times[frame - 1] + 1} shot ${join(work, 'title.png')}' > '${script}'`]);
  run(script);
  const shot = await readPngRgb(join(work, 'title.png'));
  if (process.env.ZK_WEB_KEEP) {
    writeFileSync(process.env.ZK_WEB_KEEP + '/canvas.rgba', Buffer.from(rgba));
    writeFileSync(process.env.ZK_WEB_KEEP + '/frames.txt', readFileSync(join(work, 'frames.txt')));
    cpSync(join(work, 'title.png'), process.env.ZK_WEB_KEEP + '/title.png');
  }
  let differing = 0;
  for (let i = 0; i < 240 * 320; ++i)
    for (let c = 0; c < 3; ++c) if (rgba[i * 4 + c] !== shot.rgb[i * 3 + c]) { ++differing; break; }
  assert.equal(differing, 0, `${differing} of the title's pixels differ from the headless shot`);
});

test('taps start an Easy game, a placement raises the score, Escape opens the menu', async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const { page, errors } = await open(browser.context, server.url);
  await waitRunning(page);
  // The wheel and the right button turn the shape in hand, as on the desktop.
  let released = null;
  const inHand = async (taken) => {
    await page.waitForTimeout(200);
    released = await dump(page);
    const p = await at(page, 150, 150);
    await page.mouse.move(p.x, p.y);
    await page.mouse.wheel(0, 100);
    const wheeled = await waitDump(page, (d) => d.held.turnSteps !== taken.held.turnSteps, 'the wheel turned the shape');
    await page.mouse.click(p.x, p.y, { button: 'right' });
    await waitDump(page, (d) => d.held.turnSteps !== wheeled.held.turnSteps, 'the right button turned the shape');
  };
  const { start, placed } = await startAndPlace(page, Easy, { firstStart: true, inHand });
  assert.equal(released.turnedOnce, false, 'a mouse\'s pick-up click does not turn the shape');
  assert.equal(released.held.cells, start.dispensers[2].cells);
  assert.equal(start.difficulty, 1);
  assert.equal(start.relaxing, false);
  assert.equal(start.score, 0);
  const boxes = placed.board.join('').split('').filter((c) => c !== '0').length;
  assert.equal(placed.score, boxes, 'one point per box in Easy');
  assert.notEqual(placed.board[4][4], '0', 'the pivot box sits on the touched cell');
  // The first tap started Web Audio; the game's sounds were played through it.
  assert.ok(await page.evaluate(() => window.zentile.sounds) > 0, 'sounds were played');
  // The music came after the title showed, and plays beneath them.
  await page.waitForFunction(() => window.zentile.musicFiles === 4 && window.zentile.musicBlocks > 4, null,
                             { timeout: 10000 });

  await page.keyboard.press('Escape');
  await onScreen(page, ScreenInGameMenu);
  assert.deepEqual(errors, []);
});

test('a game standing still stops asking for display frames; input makes it follow every frame again', async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const { page, errors } = await open(browser.context, server.url);
  await waitRunning(page);
  await firstGame(page, Easy);
  await page.waitForFunction(() => window.zentile.musicFiles === 4, null, { timeout: 10000 });
  await page.waitForTimeout(1500);
  // The game's loop asks for each display frame through requestAnimationFrame.
  const musicBefore = await page.evaluate(() => window.zentile.musicBlocks);
  await page.evaluate(() => {
    window.frameRequests = 0;
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (f) => { ++window.frameRequests; return ask(f); };
  });
  await page.waitForTimeout(2000);
  const still = await page.evaluate(() => window.frameRequests);
  assert.ok(still > 0 && still < 60, `a still game asks for few of the 120 display frames of 2 s (${still})`);
  // The music goes on beneath it: the page is handed its next blocks (125 ms each) as ever.
  const music = (await page.evaluate(() => window.zentile.musicBlocks)) - musicBefore;
  assert.ok(music >= 12, `music blocks handed over in 2 s of a still game (${music})`);
  // The pointer moving over the board: the loop follows it frame by frame.
  await page.evaluate(() => { window.frameRequests = 0; });
  const from = await at(page, 40, 60), to = await at(page, 200, 250);
  await page.mouse.move(from.x, from.y);
  await page.mouse.move(to.x, to.y, { steps: 60 });
  const moving = await page.evaluate(() => window.frameRequests);
  await tap(page, ...Dispenser);
  await waitDump(page, (d) => d.held.present === 1, 'the shape taken');
  t.diagnostic(`display frames asked for in 2 s: ${still} standing still, ${moving} while the pointer moved`);
  assert.ok(moving >= 20, `frames asked for while the pointer moves (${moving})`);
  assert.deepEqual(errors, []);
});

test('touch plays as the stylus does', async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const page = await browser.context.newPage();
  await page.goto(server.url);
  await waitRunning(page);
  const cdp = await browser.context.newCDPSession(page);
  const touch = async (type, x, y) => {
    const p = await at(page, x, y);
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y }] });
  };
  const touchFor = async (x, y, ms) => { await touch('touchStart', x, y); await page.waitForTimeout(ms); await touch('touchEnd', x, y); };
  await touchFor(...Skip, 40);
  await page.waitForTimeout(700);
  await onScreen(page, ScreenTitle);
  await touchFor(...Play, 40);
  await page.waitForTimeout(700);
  await touchFor(...Easy, 40);
  await waitDump(page, (d) => d.screenName === ScreenInGame && d.dispensers[2].present === 1, 'a dealt game');
  await page.waitForTimeout(300);
  await touchFor(...Dispenser, 40);
  // A quick touch turns the shape it takes, as the stylus does.
  await waitDump(page, (d) => d.held.present === 1 && d.turnedOnce, 'the touch took the shape and turned it');
  await touchFor(...Cell, 300);
  const placed = await waitDump(page, (d) => d.shapesPlaced === 1 && d.pendingPoints === 0, 'the long touch placed it');
  assert.ok(placed.score > 0);
  // The page itself did not move: touch gestures neither scroll nor zoom it.
  assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]), [0, 0, 1]);
});

test('a reload keeps a changed option, a saved game and a new high score', async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  // Fifteen Hard entries below zero, so that any Hard score is a new high
  // score; stored as the page stores files, from another page of the site.
  const work = mkdtempSync(join(tmpdir(), 'zentile-web-'));
  t.after(() => rmSync(work, { recursive: true, force: true }));
  const seedPath = join(work, 'scores.khs');
  execFileSync('python3', [join(sourceDir, 'tests/frontend/e2e_checks.py'), 'make-scores', seedPath,
    ...Array.from({ length: 15 }, (_, i) => `${i + 1}:Low${i + 1}:-${10 * (i + 1)}`)]);
  const seed = Array.from(readFileSync(seedPath));
  const side = await browser.context.newPage();
  await side.goto(server.url + 'manifest.webmanifest');
  await side.evaluate((bytes) => new Promise((resolve, reject) => {
    const r = indexedDB.open('zentile', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('files');
    r.onsuccess = () => {
      const tx = r.result.transaction('files', 'readwrite');
      tx.objectStore('files').put(new Uint8Array(bytes), 'scores.khs');
      tx.oncomplete = () => { r.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), seed);
  await side.close();

  const { page, errors } = await open(browser.context, server.url);
  await waitRunning(page);
  const seeded = await fileBytes(page, 'scores.khs');  // the game rewrites it at start-up with its start count

  // An option: Sound from Loud to Normal, then "Back" saves it.
  await tap(page, ...Skip);
  await page.waitForTimeout(700);
  await onScreen(page, ScreenTitle);
  await tap(page, ...Options);
  await onScreen(page, ScreenOptions);
  await page.waitForTimeout(300);
  await tap(page, ...Sound);
  await page.waitForTimeout(300);
  await tap(page, ...Back);
  await onScreen(page, ScreenTitle);

  // A new high score: a Hard game quit after one placement, the name typed on the keyboard.
  const hard = await startAndPlace(page, Hard);
  await page.keyboard.press('Escape');
  await onScreen(page, ScreenInGameMenu);
  await page.waitForTimeout(400);
  await tap(page, ...MenuQuit);
  await onScreen(page, ScreenGameOver);
  await page.waitForTimeout(500);
  await page.keyboard.type('Web');
  await page.keyboard.press('Enter');
  await page.waitForFunction((s) => {
    try { return JSON.stringify(Array.from(window.Module.FS.readFile('/data/scores.khs'))) !== s; } catch (e) { return false; }
  }, JSON.stringify(seeded), { timeout: 5000 });
  const scores = await fileBytes(page, 'scores.khs');
  // The name entry leads to the high-score table; its "Menu" goes to the title.
  await onScreen(page, 'Hi-Scores');
  await tap(page, 40, 295);
  await onScreen(page, ScreenTitle);

  // A saved game: an Easy game, one placement, the in-game menu's "Save".
  const easy = await startAndPlace(page, Easy);
  await page.keyboard.press('Escape');
  await onScreen(page, ScreenInGameMenu);
  await page.waitForTimeout(400);
  await tap(page, ...MenuSave);
  await onScreen(page, ScreenTitle);
  // One step from the default Loud ends on Off, as on the desktop.
  const config = Buffer.from(await fileBytes(page, 'config.xml')).toString('latin1');
  assert.match(config, /<SoundVolume>Off</);
  // The statistics, the last game's replay and the new entry's, written as the games ended.
  const others = {};
  const entryReplays = await page.evaluate(() =>
    window.Module.FS.readdir('/data/').filter((n) => /^replay-[0-9]+-[0-9]+\.rpl$/.test(n)));
  assert.equal(entryReplays.length, 1, `one entry's replay among ${entryReplays.join(', ')}`);
  for (const name of ['stats.dat', 'last.rpl', ...entryReplays]) others[name] = await fileBytes(page, name);
  await page.waitForTimeout(200);

  await page.reload();
  await waitRunning(page);
  for (const name of Object.keys(others)) {
    assert.ok(others[name], `${name} was written`);
    assert.deepEqual(await fileBytes(page, name), others[name], `${name} is kept across the reload`);
  }
  // The table the game read back holds the new entry (the file itself is
  // rewritten at every start, with the start count).
  const kept = join(work, 'kept.khs');
  writeFileSync(kept, Buffer.from(await fileBytes(page, 'scores.khs')));
  const entries = Array.from({ length: 30 }, (_, i) =>
    execFileSync('python3', [join(sourceDir, 'tests/frontend/e2e_checks.py'), 'entry', kept, String(i)]).toString().trim());
  const mine = entries.filter((e) => e.split('|')[1] === 'Web');
  assert.equal(mine.length, 1, `one entry named Web among ${entries.join('; ')}`);
  assert.equal(Number(mine[0].split('|')[2]), hard.placed.score);
  assert.notDeepEqual(scores, seeded);
  assert.match(Buffer.from(await fileBytes(page, 'config.xml')).toString('latin1'), /<SoundVolume>Off</);
  // The level choice offers the saved game (the first five starts offer the example first).
  await onScreen(page, ScreenTitle);
  await tap(page, ...Skip);
  await page.waitForTimeout(700);
  await tap(page, ...Play);
  await page.waitForTimeout(700);
  await tap(page, ...Continue);
  const continued = await waitDump(page, (d) => d.screenName === ScreenInGame, 'the continued game');
  assert.equal(continued.score, easy.placed.score);
  assert.equal(continued.shapesPlaced, 1);
  assert.deepEqual(continued.board, easy.placed.board);
  assert.ok(hard.placed.score > 0);
  assert.deepEqual(errors, []);
});

// With the Web Locks API, and without it (plain http from another machine),
// where the tabs agree over a BroadcastChannel.
for (const locks of [true, false]) {
  test(`a second tab says the game is already open and starts when the first closes (${locks ? 'Web Locks' : 'BroadcastChannel'})`, async (t) => {
    const browser = await launch();
    t.after(() => browser.close());
    if (!locks) await browser.context.addInitScript(() => Object.defineProperty(navigator, 'locks', { value: undefined }));
    const first = await browser.context.newPage();
    await first.goto(server.url);
    await waitRunning(first);
    const second = await browser.context.newPage();
    await second.goto(server.url);
    await second.waitForFunction(() => window.zentile.state === 'already-open');
    assert.match(await second.locator('#notice').innerText(), /already open/);
    await second.waitForTimeout(500);
    assert.equal(await second.evaluate(() => window.zentile.frames), 0, 'the second tab does not run the game');
    await first.close();
    await waitRunning(second);
  });
}

test('a browser that refuses storage still plays and says once that nothing is kept', async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { value: { open: () => { throw new DOMException('refused', 'SecurityError'); } } });
  });
  await page.goto(server.url);
  await waitRunning(page);
  assert.equal(await page.evaluate(() => window.zentile.storage), 'refused');
  assert.match(await page.locator('#notice').innerText(), /keep/);
  await startAndPlace(page, Easy, { firstStart: true });
  assert.deepEqual(errors, []);
});

test('damaged stored files give the defaults and nothing else is lost', async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const { page, errors } = await open(browser.context, server.url);
  await waitRunning(page);
  await startAndPlace(page, Easy, { firstStart: true });
  await page.keyboard.press('Escape');
  await onScreen(page, ScreenInGameMenu);
  await page.waitForTimeout(400);
  await tap(page, ...MenuSave);
  await onScreen(page, ScreenTitle);
  await page.waitForTimeout(200);
  const saved = await fileBytes(page, 'zentback.dat');
  // Garbage for the settings and the scores, a record that is not bytes at all
  // for nothing the game knows, and the saved game left alone.
  await page.evaluate(() => new Promise((resolve) => {
    const r = indexedDB.open('zentile', 1);
    r.onsuccess = () => {
      const tx = r.result.transaction('files', 'readwrite');
      const files = tx.objectStore('files');
      files.put(new Uint8Array([0x3C, 0xFF, 0x00, 0x3E, 0x12]), 'config.xml');
      files.put({ not: 'a file' }, 'scores.khs');
      // And a closing page's journal that does not decode.
      localStorage.setItem('zentile-last-write', '{"config.xml": "%%not base64", "scores.khs": 5}');
      tx.oncomplete = () => { r.result.close(); resolve(); };
    };
  }));
  // The page must not write its own files over the damage before the reload.
  await page.evaluate(() => { window.Module.zkFrameDone = () => {}; window.Module._zk_web_page_event = () => {}; });
  await page.reload();
  await waitRunning(page);
  assert.deepEqual(await fileBytes(page, 'zentback.dat'), saved, 'the saved game is kept');
  await page.waitForTimeout(300);
  // The damaged settings gave the defaults: the first start's title again.
  await startAndPlace(page, Easy, { firstStart: true });
  assert.deepEqual(errors, []);
});

// The bytes of a record in the page's IndexedDB store, or null.
async function storedBytes(page, name) {
  return page.evaluate((n) => new Promise((resolve) => {
    const r = indexedDB.open('zentile', 1);
    r.onsuccess = () => {
      const get = r.result.transaction('files', 'readonly').objectStore('files').get(n);
      get.onsuccess = () => { r.result.close(); resolve(get.result instanceof Uint8Array ? Array.from(get.result) : null); };
      get.onerror = () => { r.result.close(); resolve(null); };
    };
    r.onerror = () => resolve(null);
  }), name);
}
async function waitStored(page, name, test, what) {
  for (let i = 0; i < 100; ++i) {
    const bytes = await storedBytes(page, name);
    if (test(bytes)) return bytes;
    await page.waitForTimeout(50);
  }
  throw new Error(`the store never held ${what}`);
}

test('a damaged stored table is kept under its .damaged name in the store, across reloads', async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const { page, errors } = await open(browser.context, server.url);
  await waitRunning(page);
  await waitStored(page, 'scores.khs', (b) => b !== null, 'the first table');
  const damaged = [0x4B, 0x47, 0x4C, 0x53, 1, 2, 3];
  for (const [round, kept] of [[1, 'scores.khs.damaged'], [2, 'scores.khs.damaged.2']]) {
    const bytes = damaged.concat([round]);
    await page.evaluate((b) => new Promise((resolve) => {
      window.Module.zkFrameDone = () => {};  // the page must not write its table over the damage first
      window.Module._zk_web_page_event = () => {};
      const r = indexedDB.open('zentile', 1);
      r.onsuccess = () => {
        const tx = r.result.transaction('files', 'readwrite');
        tx.objectStore('files').put(new Uint8Array(b), 'scores.khs');
        tx.oncomplete = () => { r.result.close(); resolve(); };
      };
    }), bytes);
    await page.reload();
    await waitRunning(page);
    assert.deepEqual(await fileBytes(page, kept), bytes, `round ${round}: kept aside by the game`);
    await waitStored(page, kept, (b) => b && b.length === bytes.length, `${kept} in round ${round}`);
    assert.deepEqual(await storedBytes(page, kept), bytes);
    assert.notDeepEqual(await storedBytes(page, 'scores.khs'), bytes, 'an invented table took its place');
  }
  // A reload brings both kept copies back from the store, each as it was.
  await page.reload();
  await waitRunning(page);
  assert.deepEqual(await fileBytes(page, 'scores.khs.damaged'), damaged.concat([1]));
  assert.deepEqual(await fileBytes(page, 'scores.khs.damaged.2'), damaged.concat([2]));
  assert.equal(await fileBytes(page, 'scores.khs.damaged.3'), null, 'the table loaded: nothing more kept');
  assert.deepEqual(errors, []);
});

test('a save the store refuses says "Not Saved!", and the next save reaches the store', async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const { page, errors } = await open(browser.context, server.url);
  await waitRunning(page);
  await startAndPlace(page, Easy, { firstStart: true });
  // Every write refused as a full quota refuses it: the transaction aborts after the put.
  await page.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    window.refuseWrites = true;
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      if (window.refuseWrites) this.transaction.abort();
      return request;
    };
  });
  await page.keyboard.press('Escape');
  await onScreen(page, ScreenInGameMenu);
  await page.waitForTimeout(400);
  await tap(page, ...MenuSave);
  await page.waitForFunction(() => window.zentile.storeRefusals > 0, null, { timeout: 5000 });
  await page.waitForTimeout(500);
  const refused = await dump(page);
  assert.equal(refused.screenName, ScreenInGameMenu, 'the game goes on');
  assert.equal(refused.endedBySave, false);
  assert.equal(await storedBytes(page, 'zentback.dat'), null, 'nothing reached the store');
  // The caption says so: "Not Saved!" differs from "Game Menu" where the caption is drawn.
  const captionPixels = () => page.evaluate(() =>
    Array.from(document.getElementById('screen').getContext('2d').getImageData(40, 80, 160, 20).data));
  const caption = await captionPixels();
  // Writes work again: the next save ends the game as saved, and the store holds its file.
  await page.evaluate(() => { window.refuseWrites = false; });
  await page.keyboard.press('Escape');
  await onScreen(page, ScreenInGame);
  await page.waitForTimeout(300);
  await page.keyboard.press('Escape');
  await onScreen(page, ScreenInGameMenu);
  await page.waitForTimeout(300);
  assert.notDeepEqual(await captionPixels(), caption, 'the reopened menu says "Game Menu" again');
  await page.waitForTimeout(400);
  await tap(page, ...MenuSave);
  await waitDump(page, (d) => d.endedBySave === true, 'the game ended as saved');
  const file = await fileBytes(page, 'zentback.dat');
  assert.deepEqual(await waitStored(page, 'zentback.dat', (b) => b && b.length === file.length, 'the saved game'), file);
  assert.deepEqual(errors, []);
});

test('a hidden tab pauses the game and keeps it, so a tab ended while hidden loses nothing', async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const { page, errors } = await open(browser.context, server.url);
  await waitRunning(page);
  const { placed } = await startAndPlace(page, Easy, { firstStart: true });
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  assert.equal((await dump(page)).screenName, ScreenPaused, 'paused at once, before the next display frame');
  await setHidden(false);
  await page.waitForTimeout(300);
  assert.equal((await dump(page)).screenName, ScreenPaused, 'and still paused when the tab is shown again');

  // Going away (here a reload) on the game's screens saves the game, as
  // closing the window does; and a hidden page that is ended without notice
  // has kept it already: here the page's own save on closing is switched off.
  await setHidden(true);
  await page.evaluate(() => { window.Module._zk_web_page_event = () => {}; });
  await page.reload();
  await waitRunning(page);
  await onScreen(page, ScreenTitle);
  await tap(page, ...Skip);
  await page.waitForTimeout(700);
  await tap(page, ...Play);
  await page.waitForTimeout(700);
  await tap(page, ...Continue);
  const continued = await waitDump(page, (d) => d.screenName === ScreenInGame || d.screenName === ScreenPaused, 'the continued game');
  assert.deepEqual(continued.board, placed.board);
  assert.deepEqual(errors, []);
});

test('the loading bar moves on a slow line', async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const page = await browser.context.newPage();
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Network.enable');
  // About 80 KB/s: the shipped files take a couple of seconds.
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 80000, uploadThroughput: 80000 });
  await page.addInitScript(() => {
    window.barValues = [];
    const sample = () => {
      const bar = document.getElementById('loading-bar');
      if (bar && !document.getElementById('loading').hidden) window.barValues.push(bar.value);
      if (!window.zentile || window.zentile.state !== 'running') requestAnimationFrame(sample);
    };
    requestAnimationFrame(sample);
  });
  await page.goto(server.url);
  await waitRunning(page);
  const values = await page.evaluate(() => window.barValues);
  assert.ok(values.some((v) => v > 0.1 && v < 0.9), `the bar showed progress: ${[...new Set(values)].join(', ')}`);
  assert.ok(await page.locator('#loading').isHidden(), 'and is gone once the title is drawn');
});

test('the title\'s Exit closes the game, saves the settings and says how to play again', async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const { page, errors } = await open(browser.context, server.url);
  await waitRunning(page);
  await tap(page, ...Skip);
  await page.waitForTimeout(700);
  await onScreen(page, ScreenTitle);
  await tap(page, 120, 263);  // "Exit", the last of the six rows
  await page.waitForFunction(() => window.zentile.state === 'closed', null, { timeout: 5000 });
  assert.match(await page.locator('#notice').innerText(), /closed.*Reload/);
  const frames = await page.evaluate(() => window.zentile.frameCosts.length);
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => window.zentile.frameCosts.length), frames, 'no frames run after the close');
  await page.reload();
  await waitRunning(page);
  assert.match(Buffer.from(await fileBytes(page, 'config.xml')).toString('latin1'), /<Plays>/);
  assert.deepEqual(errors, []);
});
