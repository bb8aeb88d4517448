// The page's own words speak the game's language: the browser's, unless the
// game's Language option names another.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, open, waitRunning } from './support.mjs';

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

// The page's words as the page script left them, before the game runs.
async function wordsAtStart(context) {
  await context.addInitScript(() => {
    window.addEventListener('DOMContentLoaded', () => {
      const full = document.getElementById('fullscreen');
      window.wordsAtStart = {
        lang: document.documentElement.lang,
        loading: document.getElementById('loading-text').textContent,
        fullScreen: full.getAttribute('aria-label'),
        manifest: document.querySelector('link[rel="manifest"]').getAttribute('href'),
        description: document.querySelector('meta[name="description"]').content,
      };
    });
  });
}

// The page's words now, once the game has said its language.
const wordsNow = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  loading: document.getElementById('loading-text').textContent,
  fullScreen: document.getElementById('fullscreen').getAttribute('aria-label'),
  turn: document.getElementById('turn').getAttribute('aria-label'),
  language: window.zentile.language,
}));

// The settings file the game reads, with its Language option set, put into the page's store.
async function storeLanguageOption(page, value) {
  await page.evaluate((v) => new Promise((resolve) => {
    const text = '<?xml version="1.0" encoding="UTF-8" ?>\n<KorvexXML>\n\t<Plays>9</Plays>\n' +
                 `\t<Language>${v}</Language>\n</KorvexXML>\n`;
    // The running game must not write its own settings over these before the reload, nor close.
    window.Module.zkFrameDone = () => {};
    window.Module._zk_web_page_event = () => {};
    const r = indexedDB.open('zentile', 1);
    r.onsuccess = () => {
      const tx = r.result.transaction('files', 'readwrite');
      tx.objectStore('files').put(new TextEncoder().encode(text), 'config.xml');
      tx.oncomplete = () => { r.result.close(); resolve(); };
    };
  }), value);
}

test('a German browser gets the page in German; the game\'s Language option then rules the page, from the next start on', async (t) => {
  const browser = await launch({ locale: 'de-DE' });
  t.after(() => browser.close());
  await wordsAtStart(browser.context);
  const { page, errors } = await open(browser.context, server.url);
  assert.deepEqual(await page.evaluate(() => navigator.languages), ['de-DE']);
  const start = await page.evaluate(() => window.wordsAtStart);
  assert.equal(start.lang, 'de');
  assert.equal(start.loading, 'ZeNtIlE wird geladen…');
  assert.equal(start.fullScreen, 'Vollbild');
  assert.equal(start.manifest, 'manifest-de.webmanifest');
  assert.match(start.description, /^ZeNtIlE: Nimm Formen/);
  const manifest = await (await page.request.get(server.url + start.manifest)).json();
  assert.equal(manifest.lang, 'de');
  assert.match(manifest.description, /9-mal-9-Feld/);
  assert.equal(manifest.name, 'ZeNtIlE');

  // The game chose German too (the Automatic choice), and says so.
  await waitRunning(page);
  await page.waitForFunction(() => window.zentile.gameLanguage === 'de');
  assert.equal((await wordsNow(page)).turn, 'Form drehen');

  // The option names French: the game speaks French, so does the page, and the next
  // start's page speaks French before the game runs.
  await storeLanguageOption(page, 'fr');
  await page.reload();
  await waitRunning(page);
  await page.waitForFunction(() => window.zentile.gameLanguage === 'fr');
  assert.deepEqual(await wordsNow(page), {
    lang: 'fr', loading: 'Chargement de ZeNtIlE…', fullScreen: 'Plein écran', turn: 'Tourner la forme', language: 'fr',
  });
  await page.reload();
  const again = await page.evaluate(() => window.wordsAtStart);
  assert.equal(again.loading, 'Chargement de ZeNtIlE…');
  assert.equal(again.manifest, 'manifest-fr.webmanifest');
  await waitRunning(page);

  // Back to Automatic: the browser's German again.
  await storeLanguageOption(page, 'Automatic');
  await page.reload();
  await waitRunning(page);
  await page.waitForFunction(() => window.zentile.gameLanguage === 'de');
  assert.equal((await wordsNow(page)).fullScreen, 'Vollbild');
  await page.reload();
  assert.equal((await page.evaluate(() => window.wordsAtStart)).lang, 'de');
  assert.deepEqual(errors, []);
});

test('the browser\'s languages in order: the first the game speaks wins, a region falls back to its language', async (t) => {
  for (const [languages, expected] of [
    [['xx-YY', 'pt-PT', 'de'], 'pt_BR'],
    [['en-GB', 'ru'], 'en'],
    [['sv-FI'], 'sv'],
    [['ja'], 'en'],
  ]) {
    const browser = await launch();
    t.after(() => browser.close());
    await browser.context.addInitScript((list) => {
      Object.defineProperty(Navigator.prototype, 'languages', { get: () => list });
    }, languages);
    await wordsAtStart(browser.context);
    const { page, errors } = await open(browser.context, server.url);
    assert.equal((await page.evaluate(() => window.wordsAtStart)).lang, expected.replace('_', '-'), languages.join());
    await waitRunning(page);
    // The game chooses alike.
    await page.waitForFunction((code) => window.zentile.gameLanguage === code, expected);
    assert.deepEqual(errors, []);
  }
});
