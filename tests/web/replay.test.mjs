// Replays in the web build: a replay made by the headless program checks out in the page to the
// same final score as `zentile --verify-replay` gives, and a damaged one is refused in both.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, cpSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve, launch, open, waitRunning, waitDump, tap } from './support.mjs';

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

// Plays the scripts one after the other on the headless host in a new program folder (the
// shipped data, none of the player's files) and gives that folder, its last.rpl and the score
// `--verify-replay` prints for it; null when there is no headless program to run.
function headlessReplay(t, scripts) {
  const zentile = process.env.ZENTILE, data = process.env.ZK_DATA_DIR;
  if (!zentile || !data) { t.skip('ZENTILE and ZK_DATA_DIR not set: no headless program to make the replay'); return null; }
  const work = mkdtempSync(join(tmpdir(), 'zentile-replay-'));
  cpSync(data, join(work, 'data'), { recursive: true });
  for (const f of ['config.xml', 'scores.khs', 'zentback.dat']) rmSync(join(work, 'data', f), { force: true });
  scripts.forEach((script, i) => {
    writeFileSync(join(work, `play${i}.txt`), script);
    execFileSync(zentile, ['--headless', '--nosound', '--program-dir', work, '--script', join(work, `play${i}.txt`)]);
  });
  const replayPath = join(work, 'data', 'last.rpl');
  const native = Number(execFileSync(zentile, ['--verify-replay', replayPath]).toString().trim());
  assert.ok(native > 0, `the headless game scored ${native}`);
  return { zentile, work, bytes: readFileSync(replayPath), native };
}

// What the page's verifyReplay gives for each replay (null: refused), with the page's errors.
async function verifiedInPage(...replays) {
  const browser = await launch();
  try {
    const { page, errors } = await open(browser.context, server.url);
    await waitRunning(page);
    const scores = [];
    for (const bytes of replays)
      scores.push(await page.evaluate((b) => window.zentile.verifyReplay(new Uint8Array(b)), [...bytes]));
    // Checking a replay leaves the page's own game where it was.
    const after = await page.evaluate(() => window.zentile.dump());
    return { scores, screenName: after.screenName, errors };
  } finally {
    await browser.close();
  }
}

// A game played on the headless host: skip the example, a new Easy game, two shapes placed
// (one turned), a pause, a shape asked for, then quit from the menu; it leaves last.rpl.
const Script = `800 tap 120 185
1600 tap 120 124
2400 tap 120 62
5100 tap 120 293
5600 move 120 159
5600 down 120 159
5900 up 120 159
9000 tap 38 293
9300 tap 120 293
9600 key Up
10000 move 60 80
10000 down 60 80
10300 up 60 80
11000 key P
13000 tap 100 100
14000 tap 202 293
20000 key Escape
20500 tap 120 216
23500 close
`;

test('a replay checks out alike on the headless host and in the page', async (t) => {
  const made = headlessReplay(t, [Script]);
  if (!made) return;
  try {
    const damaged = Buffer.from(made.bytes);
    damaged[damaged.length >> 1] ^= 0x10;
    writeFileSync(join(made.work, 'damaged.rpl'), damaged);
    assert.equal(spawnSync(made.zentile, ['--verify-replay', join(made.work, 'damaged.rpl')]).status, 1);

    const { scores, screenName, errors } = await verifiedInPage(made.bytes, damaged);
    assert.equal(scores[0], made.native, 'the page ends the replay with the headless score');
    assert.equal(scores[1], null, 'the page refuses the damaged replay');
    assert.equal(screenName, 'Title');
    assert.deepEqual(errors, []);
  } finally {
    rmSync(made.work, { recursive: true, force: true });
  }
});

const SaveScript = `800 tap 120 185
1600 tap 120 124
2400 tap 120 62
5100 tap 120 293
5600 move 120 159
5600 down 120 159
5900 up 120 159
7200 key Escape
7600 tap 120 144
10500 close
`;
const ContinueScript = `800 tap 120 185
1600 tap 120 124
2400 tap 120 52
3500 tap 120 293
3800 move 60 116
3800 down 60 116
4100 up 60 116
5000 key Escape
5500 tap 120 216
9000 close
`;

test('a saved and continued game\'s replay checks out alike on the headless host and in the page', async (t) => {
  const made = headlessReplay(t, [SaveScript, ContinueScript]);
  if (!made) return;
  try {
    assert.equal(made.bytes[4], 2, 'the replay is of a continued game');
    const { scores, errors } = await verifiedInPage(made.bytes);
    assert.equal(scores[0], made.native, 'the page ends the replay with the headless score');
    assert.deepEqual(errors, []);
  } finally {
    rmSync(made.work, { recursive: true, force: true });
  }
});

test('a game code pasted into the page reaches Play a Code', async () => {
  const browser = await launch();
  try {
    const { page, errors } = await open(browser.context, server.url);
    await waitRunning(page);
    await tap(page, 120, 185);  // the first start's "Skip Example"
    await waitDump(page, (d) => d.screenName === 'Title', 'the title');
    await page.waitForTimeout(400);  // the cross-fade takes no taps
    await tap(page, 120, 124);  // "Play Game"
    await waitDump(page, (d) => d.screenName === 'Choose Level', 'the level choice');
    await page.waitForTimeout(400);
    await tap(page, 176, 270);  // "Play a Code", right of "Daily Game"
    await waitDump(page, (d) => d.screenName === 'Play a Code', 'Play a Code');
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', ' h-sax2-zp7m\n');
      document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
    });
    await page.waitForFunction(() => window.zentile.typedCode().length > 0, null, { timeout: 5000 });
    assert.equal(await page.evaluate(() => window.zentile.typedCode()), 'H-SAX2-ZP7M');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
