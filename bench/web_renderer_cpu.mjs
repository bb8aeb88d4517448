// What the page costs the browser's renderer in headless Chromium, state by
// state: the processor time of the page's renderer processes (all their
// threads, from schedstat) in percent of one core, over S seconds of the
// title, and of a game standing still (a new Easy game left alone).
//
// usage: node bench/web_renderer_cpu.mjs [SECONDS]   (after scripts/web)
import { readdirSync, readFileSync } from 'node:fs';
import { serve, launch, waitRunning, waitDump, tap } from '../tests/web/support.mjs';

const seconds = Number(process.argv[2] || 10);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function readProc(pid, file) {
  try {
    return readFileSync(`/proc/${pid}/${file}`, 'utf8');
  } catch {
    return '';
  }
}
const parentOf = (pid) => Number((readProc(pid, 'stat').split(') ')[1] || '').split(' ')[1]);

// The renderer processes below the browser started with this profile.
function renderers(profile) {
  const pids = readdirSync('/proc').filter((n) => /^\d+$/.test(n)).map(Number);
  const browser = pids.filter((p) => readProc(p, 'cmdline').includes(profile));
  const mine = (p) => {
    for (let q = p, i = 0; q > 1 && i < 16; q = parentOf(q), ++i) if (browser.includes(q)) return true;
    return false;
  };
  return pids.filter((p) => readProc(p, 'cmdline').includes('--type=renderer') && mine(p));
}

// Run time of every thread of the processes, in nanoseconds.
function cpuNs(pids) {
  let sum = 0;
  for (const p of pids) {
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${p}/task`);
    } catch {
      continue;
    }
    for (const t of tasks) sum += Number(readProc(p, `task/${t}/schedstat`).split(' ')[0] || 0);
  }
  return sum;
}

async function measure(profile) {
  const pids = renderers(profile);
  const t0 = cpuNs(pids), w0 = performance.now();
  await sleep(seconds * 1000);
  const t1 = cpuNs(pids), w1 = performance.now();
  return { percent: (100 * (t1 - t0)) / 1e6 / (w1 - w0), processes: pids.length };
}

const server = await serve();
const b = await launch();
const page = await b.context.newPage();
await page.goto(server.url);
await waitRunning(page);
// The browser is the one started with launch()'s own profile folder.
const own = b.profile;
await sleep(3000);
const title = await measure(own);
console.log(`title: renderer ${title.percent.toFixed(2)} % of a core (${title.processes} processes, ${seconds} s)`);
await tap(page, 120, 185);
await sleep(800);
await tap(page, 120, 124);
await sleep(800);
await tap(page, 120, 62);
await waitDump(page, (d) => d.screenName === 'In Game', 'a game in play');
await sleep(3000);
const game = await measure(own);
console.log(`still game: renderer ${game.percent.toFixed(2)} % of a core (${game.processes} processes, ${seconds} s)`);
await b.close();
await server.close?.();
process.exit(0);
