// The page as a phone game: the picture fills the screen at every size and
// keeps clear of the safe areas, touch plays with the turn button and never
// triggers the browser's own gestures, vibration, game pads of the Gamepad API.
// Set ZK_WEB_SHOTS=DIR to keep a screenshot of each size.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { serve, launch, waitRunning, waitDump, dump, at, tap } from './support.mjs';

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

const shots = process.env.ZK_WEB_SHOTS;
if (shots) mkdirSync(shots, { recursive: true });

const Skip = [120, 185], Play = [120, 124], Easy = [120, 62], Dispenser = [120, 293], Cell = [120, 159];
// Screens by the names the state dump gives them.
const ScreenInGame = 'In Game', ScreenTitle = 'Title', ScreenPaused = 'Paused Mode';

// A shape's 16 cells (4 * x + y) turned a quarter and moved to the top left corner.
function turnedCells(cells) {
  const boxes = [];
  for (let x = 0; x < 4; ++x) for (let y = 0; y < 4; ++y) if (cells[4 * x + y] !== '0') boxes.push([3 - y, x]);
  const left = Math.min(...boxes.map((b) => b[0])), top = Math.min(...boxes.map((b) => b[1]));
  const out = Array(16).fill('0');
  for (const [x, y] of boxes) out[4 * (x - left) + (y - top)] = '1';
  return out.join('');
}
const normal = (cells) => turnedCells(turnedCells(turnedCells(turnedCells(cells))));
const turnable = (shape) => shape.present === 1 && turnedCells(shape.cells) !== normal(shape.cells);

// The middle of the first dispenser holding a shape, in back-buffer pixels;
// with `wantTurnable`, one that a turn visibly changes, if there is one.
const dispenserWithShape = (d, wantTurnable = false) => {
  let k = wantTurnable ? d.dispensers.findIndex(turnable) : -1;
  if (k < 0) k = d.dispensers.findIndex((shape) => shape.present === 1);
  return [24 + 48 * k, 293];
};

const phone = (width, height, deviceScaleFactor) =>
  ({ viewport: { width, height }, deviceScaleFactor, hasTouch: true, isMobile: true });

// Where everything is, in CSS pixels.
async function measure(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const e = document.getElementById(id);
      if (!e || e.hidden || e.offsetParent === null) return null;
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const view = document.documentElement;
    return {
      canvas: box('screen'), turn: box('turn'), fullscreen: box('fullscreen'), layout: window.zentile.layout,
      view: { width: view.clientWidth, height: view.clientHeight },
      scrolls: view.scrollWidth > view.clientWidth || view.scrollHeight > view.clientHeight,
    };
  });
}

const overlap = (a, b) => a && b && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const within = (inner, outer) => inner.left >= outer.left - 0.01 && inner.right <= outer.right + 0.01 &&
  inner.top >= outer.top - 0.01 && inner.bottom <= outer.bottom + 0.01;

// Each size: what the picture must do there. `safe` are the screen's safe-area
// insets (a notch above, the home bar below).
const sizes = [
  { name: 'phone 390x844', options: phone(390, 844, 3), safe: { top: 47, bottom: 34, left: 0, right: 0 },
    fillsWidth: true, minCell: 40, turnBelow: true },
  { name: 'small phone 320x568', options: phone(320, 568, 2), safe: { top: 20, bottom: 0, left: 0, right: 0 },
    fillsWidth: true, minCell: 32, turnBelow: true },
  { name: 'phone turned 844x390', options: phone(844, 390, 3), safe: { top: 0, bottom: 21, left: 47, right: 47 },
    fillsHeight: true, turnBeside: true },
  { name: 'desktop window 1280x800', options: { viewport: { width: 1280, height: 800 } },
    safe: { top: 0, bottom: 0, left: 0, right: 0 }, fillsHeight: true, noTurn: true },
];

for (const size of sizes) {
  test(`${size.name}: the picture fills the room, clear of the safe areas, with the controls beside it`, async (t) => {
    const browser = await launch(size.options);
    t.after(() => browser.close());
    const page = await browser.context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    // The screen's safe areas, as a phone with a notch reports them (env(safe-area-inset-*)).
    const s = size.safe;
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: s });
    await page.goto(server.url);
    await waitRunning(page);
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await page.waitForTimeout(800);
    const m = await measure(page);
    if (shots) await page.screenshot({ path: join(shots, `${size.name.replace(/[^0-9a-z]+/gi, '-')}.png`) });

    const room = { left: s.left, top: s.top, right: m.view.width - s.right, bottom: m.view.height - s.bottom };
    const c = m.canvas;
    assert.ok(Math.abs(c.width / c.height - 240 / 320) < 0.01, 'the picture keeps its shape');
    // The outer three columns of the picture may fall off the sides; nothing else leaves the room.
    const edge = 3 * c.width / 240 + 0.5;
    assert.ok(c.top >= room.top - 0.01 && c.bottom <= room.bottom + 0.01, `nothing under a safe area: ${JSON.stringify(c)}`);
    assert.ok(c.left >= room.left - edge && c.right <= room.right + edge, `the sides: ${JSON.stringify(c)}`);
    if (s.left > 0 || s.right > 0) assert.ok(c.left >= room.left - 0.01 && c.right <= room.right + 0.01, 'clear of side notches');
    if (size.fillsWidth) assert.ok(c.width >= room.right - room.left, `fills the width: ${c.width}`);
    if (size.fillsHeight) assert.ok(c.height >= 0.99 * (room.bottom - room.top), `fills the height: ${c.height}`);
    if (size.minCell) assert.ok(c.width * 24 / 240 >= size.minCell - 0.01, `cells of ${c.width * 24 / 240} CSS px`);
    assert.equal(m.scrolls, false, 'no scroll bars');
    // A sharp picture is a whole number of device pixels per game pixel.
    const ratio = size.options.deviceScaleFactor || 1;
    if (m.layout.sharp) assert.ok(Number.isInteger(Math.round(c.width * ratio * 1000) / 1000 / 240), 'whole device pixels');
    else assert.equal(await page.evaluate(() => document.getElementById('screen').width), 240 * m.layout.factor);

    if (size.noTurn) assert.equal(m.turn, null, 'no turn button without a touch screen');
    else {
      assert.ok(m.turn, 'a turn button');
      assert.ok(within(m.turn, room), 'the turn button is on the screen, clear of the safe areas');
      assert.ok(!overlap(m.turn, c), 'and off the picture');
      assert.ok(m.turn.width >= 44 && m.turn.height >= 44, 'a thumb-sized button');
      if (size.turnBelow) assert.ok(m.turn.top >= c.bottom - 0.01, 'below the strip');
      if (size.turnBeside) assert.ok(m.turn.left >= c.right - 0.01, 'beside the game');
    }
    assert.ok(!overlap(m.fullscreen, c), 'the full-screen button is off the picture');
    assert.deepEqual(errors, []);
  });
}

// A CDP touch screen: one or two fingers, as a phone sends them.
async function touchScreen(browser, page) {
  const cdp = await browser.context.newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const point = async (x, y, id = 0) => ({ ...(await at(page, x, y)), id });
  return {
    down: async (x, y) => send('touchStart', [await point(x, y)]),
    move: async (x, y) => send('touchMove', [await point(x, y)]),
    up: async () => send('touchEnd', []),
    tapFor: async (x, y, ms) => { await send('touchStart', [await point(x, y)]); await page.waitForTimeout(ms); await send('touchEnd', []); },
    // A page point (CSS pixels), for the page's own buttons.
    tapPage: async (x, y) => { await send('touchStart', [{ x, y, id: 0 }]); await page.waitForTimeout(40); await send('touchEnd', []); },
    // The first finger stays at (x, y) in back-buffer pixels; a second taps the page point (px, py).
    withButton: async (x, y, px, py) => {
      const a = await point(x, y), b = { x: px, y: py, id: 1 };
      await send('touchStart', [a, b]);
      await page.waitForTimeout(40);
      await send('touchEnd', [a]);
    },
    twoFingers: async (x, y) => {
      const a = await point(x, y), b = await point(x + 40, y, 1);
      await send('touchStart', [a]);
      await send('touchStart', [a, b]);
      await page.waitForTimeout(40);
      await send('touchEnd', [a]);
      await send('touchEnd', []);
    },
  };
}

async function frameRgba(page) {
  return page.evaluate(() => Array.from(window.zentile.frameCanvas.getContext('2d').getImageData(0, 0, 240, 320).data));
}

test('a touch game on a phone: take, carry, place and turn with the turn button; no browser gesture', async (t) => {
  const browser = await launch(phone(390, 844, 3));
  t.after(() => browser.close());
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.addInitScript(() => {
    window.vibrated = [];
    navigator.vibrate = (pattern) => { window.vibrated.push(pattern); return true; };
    window.gestures = { menus: 0, menusLet: 0, selections: 0 };
    window.addEventListener('contextmenu', (e) => { ++window.gestures.menus; if (!e.defaultPrevented) ++window.gestures.menusLet; });
    document.addEventListener('selectionchange', () => { if (String(getSelection())) ++window.gestures.selections; });
  });
  await page.goto(server.url);
  await waitRunning(page);
  const touch = await touchScreen(browser, page);
  await touch.tapFor(...Skip, 40);
  await page.waitForTimeout(700);
  await waitDump(page, (d) => d.screenName === ScreenTitle, 'the title');
  await touch.tapFor(...Play, 40);
  await page.waitForTimeout(700);
  await touch.tapFor(...Easy, 40);
  await waitDump(page, (d) => d.screenName === ScreenInGame && d.dispensers[2].present === 1, 'a dealt game');
  await page.waitForTimeout(400);
  const board = await frameRgba(page);

  // Take: the finger goes down on the dispenser and carries the shape up over the board.
  await touch.down(...Dispenser);
  await waitDump(page, (d) => d.held.present === 1, 'the shape taken on touch');
  for (let y = 280; y >= 200; y -= 20) { await touch.move(120, y); await page.waitForTimeout(30); }
  await page.waitForTimeout(300);
  // Carry: the shape is drawn by the finger, over the board.
  const carried = await frameRgba(page);
  let top = 320, bottom = -1, changed = 0;
  for (let y = 40; y < 270; ++y)
    for (let x = 0; x < 240; ++x) {
      const i = 4 * (240 * y + x);
      if (Math.abs(carried[i] - board[i]) + Math.abs(carried[i + 1] - board[i + 1]) + Math.abs(carried[i + 2] - board[i + 2]) > 60) {
        ++changed; top = Math.min(top, y); bottom = Math.max(bottom, y);
      }
    }
  assert.ok(changed > 200, `the carried shape is drawn over the board (${changed} pixels)`);
  assert.ok((top + bottom) / 2 < 200 - 18, `the shape is drawn lifted above the finger (row 200): rows ${top}..${bottom}`);

  // Turn with the turn button, a second finger on it while the first still carries the shape.
  const before = await dump(page);
  assert.equal(before.turnedOnce, false, 'a shape taken by a held touch is not turned');
  const turn = (await measure(page)).turn;
  await touch.withButton(120, 200, turn.left + turn.width / 2, turn.top + turn.height / 2);
  const turned = await waitDump(page, (d) => d.turnedOnce, 'the turn button turned the shape');
  assert.equal(turned.held.present, 1, 'the button turns, it does not drop');
  await page.waitForTimeout(200);
  await touch.up();  // the release at y 200 places the shape (held long enough)
  const placed = await waitDump(page, (d) => d.shapesPlaced === 1 && d.pendingPoints === 0, 'the shape placed on release');
  await page.waitForTimeout(300);
  assert.equal(placed.held.present, 0);
  assert.notDeepEqual(placed.board, before.board);
  // Two fingers on the screen turn a carried shape too.
  await touch.tapFor(...dispenserWithShape(placed, true), 40);
  const second = await waitDump(page, (d) => d.held.present === 1, 'a second shape taken');
  await page.waitForTimeout(300);
  if (!turnable(second.held)) t.diagnostic('no shape dealt that a turn changes: the two-finger turn not seen');
  else {
    await touch.twoFingers(120, 100);
    await waitDump(page, (d) => normal(d.held.cells) === turnedCells(second.held.cells), 'two fingers turned the shape');
  }

  // A long press on the picture: no menu, no selection.
  await touch.down(200, 30);
  await page.waitForTimeout(1200);
  await touch.up();
  await page.waitForTimeout(200);
  const gestures = await page.evaluate(() => window.gestures);
  assert.equal(gestures.menusLet, 0, 'no long-press menu');
  assert.equal(gestures.selections, 0, 'no text selected');
  assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]), [0, 0, 1],
    'neither scrolled nor zoomed');
  // The placement was felt.
  assert.ok((await page.evaluate(() => window.vibrated.length)) >= 1, 'a vibration on placing');
  assert.deepEqual(errors, []);
});

test('vibration: a placement, a refusal; the button turns it off and the choice is kept', async (t) => {
  const browser = await launch(phone(390, 844, 3));
  t.after(() => browser.close());
  const page = await browser.context.newPage();
  await page.addInitScript(() => { navigator.vibrate = () => true; });
  await page.goto(server.url);
  await waitRunning(page);
  const touch = await touchScreen(browser, page);
  await touch.tapFor(...Skip, 40);
  await page.waitForTimeout(700);
  await touch.tapFor(...Play, 40);
  await page.waitForTimeout(700);
  await touch.tapFor(...Easy, 40);
  await waitDump(page, (d) => d.screenName === ScreenInGame && d.dispensers[2].present === 1, 'a dealt game');
  await page.waitForTimeout(300);
  await touch.tapFor(...Dispenser, 40);
  await waitDump(page, (d) => d.held.present === 1, 'the shape taken');
  await touch.tapFor(...Cell, 300);
  const placed = await waitDump(page, (d) => d.shapesPlaced === 1 && d.pendingPoints === 0, 'placed');
  await page.waitForTimeout(300);
  // The same cell again: the shape does not fit there.
  await touch.tapFor(...dispenserWithShape(placed), 40);
  await waitDump(page, (d) => d.held.present === 1, 'a second shape taken');
  await touch.tapFor(...Cell, 300);
  await page.waitForTimeout(300);
  const felt = await page.evaluate(() => window.zentile.vibrations);
  assert.ok(felt.includes(1) || felt.includes(2), `placing is felt: ${felt}`);
  assert.ok(felt.includes(3), `the refusal is felt: ${felt}`);

  const button = await page.locator('#vibration').boundingBox();
  await touch.tapPage(button.x + button.width / 2, button.y + button.height / 2);
  assert.equal(await page.locator('#vibration').getAttribute('aria-pressed'), 'false');
  const count = felt.length;
  await touch.tapFor(...Cell, 300);
  await touch.tapFor(200, 159, 300);
  await page.waitForTimeout(300);
  assert.equal((await page.evaluate(() => window.zentile.vibrations)).length, count, 'off: nothing felt');
  await page.reload();
  await waitRunning(page);
  assert.equal(await page.locator('#vibration').getAttribute('aria-pressed'), 'false', 'kept over a reload');
});

test('a game pad of the Gamepad API plays: a placement by pad, then it is pulled out', async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  // A stub pad in the standard mapping, driven by the test.
  await page.addInitScript(() => {
    const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                  buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
                  axes: [0, 0, 0, 0] };
    let plugged = false;
    navigator.getGamepads = () => [plugged ? pad : null, null, null, null];
    window.testPad = {
      plug: () => { plugged = true; const e = new Event('gamepadconnected'); e.gamepad = pad; window.dispatchEvent(e); },
      unplug: () => { plugged = false; pad.connected = false; const e = new Event('gamepaddisconnected'); e.gamepad = pad; window.dispatchEvent(e); },
      press: async (b) => {
        pad.buttons[b].pressed = true; pad.buttons[b].value = 1;
        await new Promise((r) => setTimeout(r, 120));
        pad.buttons[b].pressed = false; pad.buttons[b].value = 0;
        await new Promise((r) => setTimeout(r, 120));
      },
    };
  });
  await page.goto(server.url);
  await waitRunning(page);
  // To a game by mouse; the pad comes in the game.
  await tap(page, ...Skip);
  await page.waitForTimeout(700);
  await waitDump(page, (d) => d.screenName === ScreenTitle, 'the title');
  await tap(page, ...Play);
  await page.waitForTimeout(700);
  await tap(page, ...Easy);
  await waitDump(page, (d) => d.screenName === ScreenInGame && d.dispensers[2].present === 1, 'a game');
  await page.waitForTimeout(400);
  await page.evaluate(() => window.testPad.plug());
  const A = 0;
  // A shows the cursor on the middle dispenser, A takes its shape, A sets it on the grid.
  await page.evaluate(async (a) => { await window.testPad.press(a); await window.testPad.press(a); }, A);
  await waitDump(page, (d) => d.held.present === 1, 'the shape taken by pad');
  await page.waitForTimeout(800);
  await page.evaluate(async (a) => { await window.testPad.press(a); }, A);
  const placed = await waitDump(page, (d) => d.shapesPlaced === 1, 'the shape placed by pad');
  assert.ok(placed.board.join('').replace(/0/g, '').length > 0);
  // Pulled out in a game: the game pauses, as on the desktop.
  await page.evaluate(() => window.testPad.unplug());
  await waitDump(page, (d) => d.screenName === ScreenPaused, 'paused when the pad went');
  assert.deepEqual(errors, []);
});
