// The page around the game: canvas and scaling, the controls beside it,
// pointer, key and game-pad events, vibration, Web Audio, the loading bar, the
// player's files in IndexedDB, the one-tab lock and the offline copy (the
// service worker, zentile-sw.js). The web host (web_host.cpp) calls the zk*
// functions on Module; events go to it as the window messages of the desktop
// (zk_web_post).
'use strict';

(function () {
  const Width = 240, Height = 320;
  const DataFolder = '/data/';
  // The player's files: written by the game, kept by the browser. A new player
  // file of the game's is named here; the copies the game keeps aside of a
  // damaged one (NAME.damaged, NAME.damaged.2 ...) are kept with it. The
  // replays of the high-score entries are named by entry and score
  // (replay-ID-SCORE.rpl).
  const PlayerFiles = ['config.xml', 'scores.khs', 'zentback.dat', 'stats.dat', 'last.rpl'];
  // The replays of the daily games that counted for their day, one file a day.
  const DailyReplay = /^daily-[0-9]{4}-[0-9]{2}-[0-9]{2}\.rpl$/;
  const KeptCopy = /^\.damaged(\.[0-9]+)?$/;
  const EntryReplay = /^replay-[0-9]{1,5}-[0-9]{1,10}\.rpl$/;
  function isPlayerFile(name) {
    return DailyReplay.test(name) || EntryReplay.test(name) ||
      PlayerFiles.some((base) => name === base || (name.startsWith(base) && KeptCopy.test(name.slice(base.length))));
  }
  const StoredFileLimit = 1 << 20;  // no player file comes near this; a bigger record is not the game's
  const Msg = {
    SetFocus: 0x0007, KillFocus: 0x0008, KeyDown: 0x0100, KeyUp: 0x0101, Char: 0x0102,
    MouseMove: 0x0200, LButtonDown: 0x0201, LButtonUp: 0x0202, PointerDown: 0x0401, PointerUp: 0x0402,
  };
  // In the button messages' wParam: the press came from a mouse (not a finger, pen or stylus).
  const FromMouse = 0x100;
  // The game's right button: its release turns the carried shape.
  const TurnButton = 1;

  // The page's own words, in every language the game speaks (zentile-words.js,
  // written by the build from the game's catalogues). The page speaks the game's
  // language: the one the game's Language option names, as the game last said
  // (remembered here for the next start), else the browser's, chosen from
  // navigator.languages as the game chooses its Automatic language.
  const AllWords = window.ZentileWords || {};
  const LanguageKey = 'zentile-language';
  function browserLanguage() {
    const codes = Object.keys(AllWords);
    const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
    for (const tag of list) {
      const code = String(tag).split(/[.@]/)[0].replace(/-/g, '_').toLowerCase();
      const exact = codes.find((c) => c.toLowerCase() === code);
      if (exact) return exact;
      const ll = code.split('_')[0];
      const near = ll && codes.find((c) => c.split('_')[0].toLowerCase() === ll);
      if (near) return near;
    }
    return 'en';
  }
  function rememberedLanguage() {
    try {
      const code = localStorage.getItem(LanguageKey);
      return code && Object.prototype.hasOwnProperty.call(AllWords, code) ? code : null;
    } catch (err) {
      return null;  // no localStorage here: the browser's language until the game says
    }
  }
  let language = '', Words = {};
  const canvas = document.getElementById('screen');
  const screenContext = canvas.getContext('2d', { alpha: false });
  // The game's frame at its own size: the web host's pixels land here and are
  // copied, enlarged, onto the screen canvas.
  const frameCanvas = document.createElement('canvas');
  frameCanvas.width = Width;
  frameCanvas.height = Height;
  const frameContext = frameCanvas.getContext('2d', { alpha: false });
  let frameImage = null, frameAddress = 0;  // an ImageData over the game's frame in its memory
  const loading = document.getElementById('loading');
  const loadingBar = document.getElementById('loading-bar');
  const loadingText = document.getElementById('loading-text');
  const notice = document.getElementById('notice');
  const controls = document.getElementById('controls');
  const turnButton = document.getElementById('turn');
  const vibrationButton = document.getElementById('vibration');
  const fullscreenButton = document.getElementById('fullscreen');
  // Puts the words of a language on the page; English for any word it lacks.
  function useLanguage(code) {
    if (!Object.prototype.hasOwnProperty.call(AllWords, code)) code = 'en';
    language = code;
    Words = Object.assign({}, AllWords.en, AllWords[code]);
    document.documentElement.lang = code.replace('_', '-');
    loadingText.textContent = Words.loading || '';
    for (const [button, word] of [[turnButton, Words.turn], [vibrationButton, Words.vibration],
                                  [fullscreenButton, Words.fullScreen]]) {
      button.title = word || '';
      button.setAttribute('aria-label', word || '');
    }
    const description = document.querySelector('meta[name="description"]');
    if (description && Words.description) description.content = Words.description;
    const manifest = document.querySelector('link[rel="manifest"]');
    if (manifest) manifest.setAttribute('href', code === 'en' ? 'manifest.webmanifest' : 'manifest-' + code + '.webmanifest');
    if (window.zentile) window.zentile.language = code;
  }
  useLanguage(rememberedLanguage() || browserLanguage());

  // What the browser tests read: frames drawn, the time of the first, frame
  // costs, the layout chosen, vibrations asked for, what the page said.
  const probe = window.zentile = {
    state: 'loading', frames: 0, firstFrameAt: 0, frameCosts: [], onFrame: null, storage: 'pending', sounds: 0,
    storeRefusals: 0, musicFiles: 0, musicBlocks: 0, copied: null,
    layout: null, vibrations: [], notices: [], offline: 'pending', frameCanvas,
    language, gameLanguage: null,  // the page's language, and the game's once it has said
    // The game state as one object (the headless runner's dump), or null.
    dump: () => {
      const path = Module.UTF8ToString(Module._zk_web_dump_state());
      return path ? JSON.parse(Module.FS.readFile(path, { encoding: 'utf8' })) : null;
    },
    // A replay's bytes checked as --verify-replay does: the final score, minus the first
    // move out of step, or null when the replay is refused.
    typedCode: () => Module.UTF8ToString(Module._zk_web_typed_code()),
    verifyReplay: (bytes) => {
      Module.FS.writeFile('/tmp/zentile-check.rpl', bytes);
      const result = Module._zk_web_verify_replay();
      return result === -2147483647 ? null : result;
    },
  };

  // A centred notice stays (the game cannot go on); a line at the top says
  // something the player should know, once, and goes after a while. Taps
  // pass through it to the game.
  const said = new Set();
  let noticeTimer = 0;
  function say(text, centre) {
    if (!centre && said.has(text)) return;
    probe.notices.push(text);
    if (centre) {
      clearTimeout(noticeTimer);
      notice.replaceChildren();
      notice.classList.add('centre');
    } else {
      if (notice.classList.contains('centre') && !notice.hidden) return;
      clearTimeout(noticeTimer);
      noticeTimer = setTimeout(() => { notice.hidden = true; notice.replaceChildren(); }, 12000);
    }
    said.add(text);
    const line = document.createElement('p');
    line.textContent = text;
    notice.append(line);
    notice.hidden = false;
  }
  function unsay() {
    clearTimeout(noticeTimer);
    notice.hidden = true;
    notice.classList.remove('centre');
    notice.replaceChildren();
  }

  // --- Layout: the game as large as the room allows -------------------------
  // The picture is drawn at the largest whole factor of device pixels that
  // is not larger than the room. Where that factor covers 90 % of the room
  // (along the side that binds) it is shown as it is, sharp; otherwise the
  // browser scales it up smoothly to fill the room. Safe areas (notches,
  // rounded corners, the home bar) stay clear. The outer three columns of
  // the picture are plain margin on every screen, so where the width binds
  // and no safe area lies at the sides they may fall outside the screen:
  // that is what makes a 390-pixel-wide phone's cells 40 pixels.
  const EdgeColumns = 3;
  const ControlRoom = 80;       // CSS pixels beside or below the picture for the controls
  const SharpCoverage = 0.9;
  const touchScreen = (window.matchMedia && matchMedia('(any-pointer: coarse)').matches) || navigator.maxTouchPoints > 0;
  const safeProbe = document.getElementById('safe');
  let backingFactor = 0;

  function insets() {
    const style = getComputedStyle(safeProbe);
    return { top: parseFloat(style.paddingTop) || 0, right: parseFloat(style.paddingRight) || 0,
             bottom: parseFloat(style.paddingBottom) || 0, left: parseFloat(style.paddingLeft) || 0 };
  }

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const view = document.documentElement;
    const inset = insets();
    const room = { x: inset.left, y: inset.top, w: Math.max(1, view.clientWidth - inset.left - inset.right),
                   h: Math.max(1, view.clientHeight - inset.top - inset.bottom) };
    const spare = inset.left === 0 && inset.right === 0 ? EdgeColumns : 0;
    const scaleIn = (w, h) => Math.max(0.1, Math.min(w / (Width - 2 * spare), h / Height));
    // The controls go below or beside the picture where that costs it little.
    let scale = scaleIn(room.w, room.h), place = 'over';
    const below = scaleIn(room.w, room.h - ControlRoom), beside = scaleIn(room.w - ControlRoom, room.h);
    if (Math.max(below, beside) >= scale * SharpCoverage) {
      place = below >= beside ? 'below' : 'beside';
      scale = Math.max(below, beside);
    }
    const device = scale * ratio;
    const factor = Math.max(1, Math.floor(device));
    const sharp = factor / device >= SharpCoverage;
    if (sharp) scale = factor / ratio;
    const w = Width * scale, h = Height * scale;
    // The picture and its controls, centred in the room; edges on whole device pixels.
    const groupW = w + (place === 'beside' ? ControlRoom : 0), groupH = h + (place === 'below' ? ControlRoom : 0);
    const snap = (v) => Math.round(v * ratio) / ratio;
    const left = snap(room.x + (room.w - groupW) / 2), top = snap(room.y + (room.h - groupH) / 2);
    Object.assign(canvas.style, { left: left + 'px', top: top + 'px', width: w + 'px', height: h + 'px', visibility: 'visible' });
    canvas.classList.toggle('sharp', sharp);
    const backing = sharp ? 1 : factor;
    if (backing !== backingFactor) {
      backingFactor = backing;
      canvas.width = Width * backing;
      canvas.height = Height * backing;
      screenContext.imageSmoothingEnabled = false;
      copyBox(0, 0, Width, Height);
    }
    // Controls: a row under the picture, a column beside it, or the corner of the screen.
    controls.hidden = false;
    controls.classList.toggle('column', place === 'beside');
    turnButton.hidden = !touchScreen || place === 'over';
    const c = controls.style;
    c.left = c.top = c.right = c.width = c.height = '';
    if (place === 'below') Object.assign(c, { left: left + 'px', top: (top + h) + 'px', width: w + 'px', height: ControlRoom + 'px' });
    else if (place === 'beside') Object.assign(c, { left: (left + w) + 'px', top: top + 'px', width: ControlRoom + 'px', height: h + 'px' });
    else Object.assign(c, { right: (inset.right + 8) + 'px', top: (inset.top + 8) + 'px' });
    probe.layout = { place, sharp, factor, scale, left, top, width: w, height: h, cell: 24 * scale, inset };
  }

  // Copies the box x0..x1, y0..y1 of the game's frame onto the screen canvas,
  // each pixel a square of whole device pixels.
  function copyBox(x0, y0, x1, y1) {
    const f = backingFactor || 1;
    screenContext.drawImage(frameCanvas, x0, y0, x1 - x0, y1 - y0, x0 * f, y0 * f, (x1 - x0) * f, (y1 - y0) * f);
  }

  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  document.addEventListener('fullscreenchange', layout);
  layout();

  // --- Messages to the game ---------------------------------------------------
  let started = false;
  function post(message, wParam, lParam) {
    if (started && Module._zk_web_post) Module._zk_web_post(message, wParam >>> 0, lParam | 0);
  }
  function pack(x, y) { return ((y & 0xFFFF) << 16) | (x & 0xFFFF); }

  // --- Pointer: mouse, touch and pen alike ------------------------------------
  let pointerAt = 0;
  function toBack(e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.min(Width - 1, Math.max(0, Math.floor((e.clientX - r.left) * Width / r.width)));
    const y = Math.min(Height - 1, Math.max(0, Math.floor((e.clientY - r.top) * Height / r.height)));
    pointerAt = pack(x, y);
    return pointerAt;
  }
  const buttonOf = { 0: 0, 1: 2, 2: 1 };  // DOM button to the game's pointer button
  const QuickTapMs = 150;  // a touch shorter than this is a tap to the game
  let primaryDownAt = 0, turnOwed = false;
  const downButtons = new Set();
  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    startAudio();
    canvas.focus({ preventScroll: true });
    // A second finger on the screen turns the carried shape, as the turn button
    // does. A first finger that only just came down is itself a quick tap,
    // which turns by the game's own rule when it lifts: the turn is owed to
    // it, and given only if it stays down longer (and so would place).
    if (!e.isPrimary && e.pointerType === 'touch') {
      if (performance.now() - primaryDownAt >= QuickTapMs) turnShape(); else turnOwed = true;
      return;
    }
    if (!e.isPrimary || !(e.button in buttonOf)) return;
    primaryDownAt = performance.now();
    turnOwed = false;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable: fine */ }
    const at = toBack(e), button = buttonOf[e.button], kind = e.pointerType === 'mouse' ? FromMouse : 0;
    downButtons.add(button);
    post(Msg.MouseMove, 0, at);
    if (button === 0) post(Msg.LButtonDown, kind, at); else post(Msg.PointerDown, button | kind, at);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!e.isPrimary) return;
    post(Msg.MouseMove, 0, toBack(e));
  });
  function release(e) {
    if (!e.isPrimary) return;
    const button = e.type === 'pointercancel' ? 0 : buttonOf[e.button];
    if (!downButtons.has(button)) return;
    downButtons.delete(button);
    const at = toBack(e), kind = e.pointerType === 'mouse' ? FromMouse : 0;
    if (turnOwed && performance.now() - primaryDownAt >= QuickTapMs) turnShape();
    turnOwed = false;
    if (button === 0) post(Msg.LButtonUp, kind, at); else post(Msg.PointerUp, button | kind, at);
  }
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    if (e.deltaY === 0) return;
    const button = (e.deltaY < 0 ? 5 : 6) | FromMouse;  // wheel up, wheel down: a click each
    post(Msg.PointerDown, button, pointerAt);
    post(Msg.PointerUp, button, pointerAt);
  }, { passive: false });
  // Touch gestures over the page never scroll or zoom it, a long press opens
  // no menu and selects nothing.
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault());
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('selectstart', (e) => e.preventDefault());

  // --- The turn button: a phone player has no wheel or right button ---------
  function turnShape() {
    post(Msg.PointerDown, TurnButton, pointerAt);
    post(Msg.PointerUp, TurnButton, pointerAt);
  }
  // Pressed on touch, not on the click after it, so it answers at once.
  turnButton.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    startAudio();
    turnButton.classList.add('pressed');
    turnShape();
  });
  for (const type of ['pointerup', 'pointercancel', 'pointerleave'])
    turnButton.addEventListener(type, () => turnButton.classList.remove('pressed'));
  // A click from the keyboard (Return or Space on the focused button).
  turnButton.addEventListener('click', (e) => { if (e.detail === 0) turnShape(); });

  // --- Keys: the virtual-key codes of the game's key map ----------------------
  const keyCodes = {
    Backspace: 0x08, Tab: 0x09, Enter: 0x0D, NumpadEnter: 0x0D, ShiftLeft: 0x10, ShiftRight: 0x10,
    ControlLeft: 0x11, ControlRight: 0x11, AltLeft: 0x12, AltRight: 0x12, Pause: 0x13, CapsLock: 0x14,
    Escape: 0x1B, Space: 0x20, PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: 0x25,
    ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, Insert: 0x2D, Delete: 0x2E, Help: 0x2F,
    MetaLeft: 0x5B, MetaRight: 0x5C, ContextMenu: 0x5D, NumpadMultiply: 0x6A, NumpadAdd: 0x6B,
    NumpadSubtract: 0x6D, NumpadDecimal: 0x6E, NumpadDivide: 0x6F, NumLock: 0x90, ScrollLock: 0x91,
    Semicolon: 0xBA, Equal: 0xBB, Comma: 0xBC, Minus: 0xBD, Period: 0xBE, Slash: 0xBF, Backquote: 0xC0,
    BracketLeft: 0xDB, Backslash: 0xDC, BracketRight: 0xDD, Quote: 0xDE,
  };
  for (let i = 0; i < 26; ++i) keyCodes['Key' + String.fromCharCode(65 + i)] = 0x41 + i;
  for (let i = 0; i < 10; ++i) { keyCodes['Digit' + i] = 0x30 + i; keyCodes['Numpad' + i] = 0x60 + i; }
  for (let i = 1; i <= 24; ++i) keyCodes['F' + i] = 0x6F + i;
  // The browser keeps these: reload, full screen, developer tools.
  const browserKeys = new Set(['F5', 'F11', 'F12']);
  // Keys whose browser default (scrolling, leaving the page) would fight the game.
  const gameKeys = new Set(['Space', 'Backspace', 'Tab', 'ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown',
                            'PageUp', 'PageDown', 'Home', 'End', 'Enter', 'NumpadEnter', 'Quote', 'Slash']);

  // Ctrl+C and Ctrl+V are the browser's: a copy takes the game code on show, a paste gives
  // its text to the game (a code on the Play a Code screen).
  document.addEventListener('copy', (e) => {
    const code = started && Module._zk_web_code_on_show ? Module.UTF8ToString(Module._zk_web_code_on_show()) : '';
    if (!code || !e.clipboardData) return;
    e.clipboardData.setData('text/plain', code);
    e.preventDefault();
  });
  document.addEventListener('paste', (e) => {
    const text = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
    if (!started || !text || !Module._zk_web_paste) return;
    Module.FS.writeFile('/tmp/zentile-paste.txt', text.slice(0, 256));
    Module._zk_web_paste();
    e.preventDefault();
  });

  window.addEventListener('keydown', (e) => {
    if (e.target instanceof HTMLButtonElement || browserKeys.has(e.code) || e.ctrlKey || e.metaKey) return;
    startAudio();
    const vk = keyCodes[e.code];
    if (vk) post(Msg.KeyDown, vk, 0);
    if (e.code === 'Enter' || e.code === 'NumpadEnter') post(Msg.Char, 13, 0);
    else if (e.code === 'Backspace') post(Msg.Char, 8, 0);
    else if ([...e.key].length === 1) {
      // One character, whatever its script: the game keeps UTF-8 names.
      const c = e.key.codePointAt(0);
      if (c >= 0x20 && c !== 0x7F && !(c >= 0x80 && c < 0xA0)) post(Msg.Char, c, 0);
    }
    if (gameKeys.has(e.code)) e.preventDefault();
  });
  window.addEventListener('keyup', (e) => {
    if (browserKeys.has(e.code)) return;
    const vk = keyCodes[e.code];
    if (vk) post(Msg.KeyUp, vk, 0);
  });

  // --- Game pads: the Gamepad API, standard mapping ---------------------------
  // Polled once a display frame while a pad is there; each change goes to the
  // game renumbered as the desktop's pads are (A B X Y, Back, Guide, Start,
  // stick clicks, shoulders, d-pad; axes left x y, right x y, triggers), so a
  // pad does in the page what it does on the desktop.
  const PadSlots = 4;
  const StandardToPad = [0, 1, 2, 3, 9, 10, -1, -1, 4, 6, 7, 8, 11, 12, 13, 14, 5];
  const StandardTriggers = { 6: 4, 7: 5 };  // the triggers are buttons here, axes there
  const pads = new Map();  // slot -> { buttons: [], axes: [] } as last sent
  let padPolling = false;
  function padSend(slot, kind, index, value) {
    if (started && Module._zk_web_pad) Module._zk_web_pad(slot, kind, index, value);
  }
  const axisValue = (v) => Math.max(-32768, Math.min(32767, Math.round((Number(v) || 0) * 32767)));
  function pollPads() {
    const list = navigator.getGamepads ? Array.from(navigator.getGamepads() || []) : [];
    const seen = new Set();
    for (const pad of list) {
      if (!pad || !pad.connected || pad.index >= PadSlots || pad.mapping !== 'standard') continue;
      seen.add(pad.index);
      let last = pads.get(pad.index);
      if (!last) {
        last = { buttons: [], axes: [] };
        pads.set(pad.index, last);
        padSend(pad.index, 2, 0, 0);
      }
      pad.buttons.forEach((button, i) => {
        const trigger = StandardTriggers[i];
        const value = trigger !== undefined ? axisValue(button.value) : (button.pressed ? 1 : 0);
        if (last.buttons[i] === value || (last.buttons[i] === undefined && value === 0)) return;
        last.buttons[i] = value;
        if (trigger !== undefined) padSend(pad.index, 1, trigger, value);
        else if (StandardToPad[i] >= 0) padSend(pad.index, 0, StandardToPad[i], value);
      });
      pad.axes.slice(0, 4).forEach((v, i) => {
        const value = axisValue(v);
        if (last.axes[i] === value || (last.axes[i] === undefined && value === 0)) return;
        last.axes[i] = value;
        padSend(pad.index, 1, i, value);
      });
    }
    for (const slot of [...pads.keys()]) {
      if (seen.has(slot)) continue;
      pads.delete(slot);
      padSend(slot, 3, 0, 0);
    }
    padPolling = pads.size > 0 || list.some((p) => p && p.connected);
    if (padPolling) requestAnimationFrame(pollPads);
  }
  function startPadPolling() { if (!padPolling) { padPolling = true; requestAnimationFrame(pollPads); } }
  const saidPads = new Set();
  window.addEventListener('gamepadconnected', (e) => {
    if (e.gamepad && e.gamepad.mapping !== 'standard' && !saidPads.has(e.gamepad.id)) {
      saidPads.add(e.gamepad.id);
      console.info('zentile: the game pad "' + e.gamepad.id + '" has no standard mapping in this browser; it is not used');
    }
    startPadPolling();
  });
  window.addEventListener('gamepaddisconnected', startPadPolling);

  // --- Focus: a hidden page pauses the game, as a lost focus does -------------
  document.addEventListener('visibilitychange', () => {
    if (!started) return;
    if (document.hidden) {
      post(Msg.KillFocus, 0, 0);
      Module._zk_web_page_event(1);
    } else {
      post(Msg.SetFocus, 0, 0);
    }
  });
  window.addEventListener('pagehide', () => {
    if (started && probe.state === 'running') Module._zk_web_page_event(2);
  });
  // A page brought back from the browser's page cache has closed its game: start afresh.
  window.addEventListener('pageshow', (e) => { if (e.persisted) location.reload(); });

  // --- Full screen --------------------------------------------------------------
  if (!document.documentElement.requestFullscreen) fullscreenButton.hidden = true;
  fullscreenButton.addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
    canvas.focus({ preventScroll: true });
  });

  // --- Vibration: a short buzz on a placement, a clear and a refusal ---------
  // On by default where the screen is touched (a phone), off elsewhere; the
  // button beside the game turns it off and on, and the choice is kept.
  const VibrationKey = 'zentile-vibration';
  const VibrationPatterns = { 1: [12], 2: [20, 40, 30], 3: [8, 30, 8] };  // placed, cleared, refused
  const canVibrate = typeof navigator.vibrate === 'function';
  let vibrationOn = touchScreen;
  try {
    const kept = localStorage.getItem(VibrationKey);
    if (kept === 'on' || kept === 'off') vibrationOn = kept === 'on';
  } catch (err) { /* no localStorage: the default */ }
  function showVibration() { vibrationButton.setAttribute('aria-pressed', String(vibrationOn)); }
  vibrationButton.hidden = !canVibrate || !touchScreen;
  showVibration();
  vibrationButton.addEventListener('click', () => {
    vibrationOn = !vibrationOn;
    showVibration();
    try { localStorage.setItem(VibrationKey, vibrationOn ? 'on' : 'off'); } catch (err) { /* kept for this page only */ }
    if (vibrationOn) vibrate(1);
    canvas.focus({ preventScroll: true });
  });
  // A placement that clears is told twice in one frame: the clear is felt.
  const VibrationRank = { 1: 1, 3: 2, 2: 3 };
  let vibrationDue = 0;
  function vibrate(kind) {
    if (VibrationPatterns[kind] && (VibrationRank[kind] > (VibrationRank[vibrationDue] || 0))) vibrationDue = kind;
  }
  function vibrateNow() {
    const kind = vibrationDue;
    vibrationDue = 0;
    if (!kind || !vibrationOn || !canVibrate) return;
    probe.vibrations.push(kind);
    try { navigator.vibrate(VibrationPatterns[kind]); } catch (err) { /* refused: no matter */ }
  }

  // --- Sound: Web Audio, started by the first tap or key ------------------------
  // The effects and the music meet in a limiter before the speakers, so an
  // effect over the music is turned down for a moment, never clipped.
  let audio = null, audioRate = 22050, audioQueueEnd = 0, audioSources = [];
  let audioOut = null, musicQueueEnd = 0;
  function startAudio() {
    if (audio === false) return;
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) { audio = false; return; }
      try { audio = new Context(); } catch (err) { audio = false; return; }
      audioOut = audio.createDynamicsCompressor();
      audioOut.threshold.value = -2;
      audioOut.knee.value = 0;
      audioOut.ratio.value = 20;
      audioOut.attack.value = 0.002;
      audioOut.release.value = 0.06;
      audioOut.connect(audio.destination);
    }
    if (audio.state === 'suspended') audio.resume().catch(() => {});
  }

  // The music is not part of the start: once the title shows, its files are
  // fetched one after another and put into the game's data folder, where the
  // game looks for a piece when it wants it. A piece that cannot be fetched
  // stays silent.
  const musicFiles = ['music-title.ogg', 'music-calm.ogg', 'music-lively.ogg', 'music-scores.ogg'];
  async function fetchMusic() {
    for (const name of musicFiles) {
      try {
        const response = await fetch(name);
        if (!response.ok) continue;
        const bytes = new Uint8Array(await response.arrayBuffer());
        Module.FS.writeFile('/data/' + name, bytes);
        ++probe.musicFiles;
      } catch (err) { /* offline or refused: that piece stays silent */ }
    }
  }

  // --- The player's files in IndexedDB ----------------------------------------
  let db = null;
  // For each player file, by name, the 'mtime:size' stamp (null: no file) that
  // the store holds, that a write on its way will give it, and that the store
  // last refused. A refused write is tried again when the file changes, or
  // after RetryMs, so the files reach the store once it takes writes again.
  const storedStamp = {}, sentStamp = {}, refusedStamp = {};
  const RetryMs = 2000;
  let retryAt = 0, refusalSaid = false;
  let storageRefusedSaid = false;
  function storageRefused() {
    db = null;
    probe.storage = 'refused';
    if (storageRefusedSaid) return;
    storageRefusedSaid = true;
    say(Words.storageRefused);
    console.info('zentile: the browser refused storage; playing without keeping the player\'s files');
  }

  function openStore() {
    return new Promise((resolve, reject) => {
      let request;
      try { request = indexedDB.open('zentile', 1); } catch (err) { reject(err); return; }
      request.onupgradeneeded = () => request.result.createObjectStore('files');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('blocked'));
    });
  }

  // Every stored record whose name is a player file's (kept-aside copies too).
  function readStore(database) {
    return new Promise((resolve, reject) => {
      const found = {};
      const tx = database.transaction('files', 'readonly');
      const cursor = tx.objectStore('files').openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return;
        if (typeof at.key === 'string' && isPlayerFile(at.key)) found[at.key] = at.value;
        at.continue();
      };
      tx.oncomplete = () => resolve(found);
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error);
    });
  }

  function stampOf(name) {
    try {
      const st = Module.FS.stat(DataFolder + name);
      return st.mtime.getTime() + ':' + st.size;
    } catch (err) {
      return null;
    }
  }

  // The player files there are now, and those the store has held: a file the
  // game removed is removed from the store too.
  function playerFileNames() {
    const names = new Set(Object.keys(storedStamp));
    try {
      for (const name of Module.FS.readdir(DataFolder)) if (isPlayerFile(name)) names.add(name);
    } catch (err) { /* no folder yet */ }
    return names;
  }

  // A stored record is outside data, like a file on disk: only bytes of a
  // plausible size become a file; the game's own loaders then check them.
  function asBytes(value) {
    if (value instanceof Uint8Array) return value;
    if (value instanceof ArrayBuffer) return new Uint8Array(value);
    return null;
  }

  // The last write of a closing page. A page that is going away may lose an
  // IndexedDB transaction it starts, so the files it writes then also go,
  // synchronously, into a small journal in localStorage, which the next start
  // puts into IndexedDB. Outside data too: anything that does not decode is left out.
  const JournalKey = 'zentile-last-write';
  function journalWrite() {
    try {
      const files = {};
      for (const name of playerFileNames()) {
        if (stampOf(name) === null) { files[name] = null; continue; }
        let text = '';
        for (const byte of Module.FS.readFile(DataFolder + name)) text += String.fromCharCode(byte);
        files[name] = btoa(text);
      }
      localStorage.setItem(JournalKey, JSON.stringify(files));
    } catch (err) { /* no localStorage here: the transaction is all there is */ }
  }
  function journalRead() {
    try {
      const text = localStorage.getItem(JournalKey);
      if (!text || text.length > 4 * StoredFileLimit) return null;
      const files = JSON.parse(text), found = {};
      if (!files || typeof files !== 'object') return null;
      for (const name of Object.keys(files)) {
        if (!isPlayerFile(name)) continue;
        if (files[name] === null) { found[name] = null; continue; }
        if (typeof files[name] !== 'string') continue;
        const raw = atob(files[name]);
        const bytes = new Uint8Array(raw.length);
        for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
        found[name] = bytes;
      }
      return found;
    } catch (err) {
      return null;
    }
  }
  // Takes the journal over what IndexedDB held; the names it brought are
  // written through again after the first frame.
  function journalApply(found) {
    const journal = journalRead();
    try { localStorage.removeItem(JournalKey); } catch (err) { /* nothing to remove */ }
    if (!journal) return new Set();
    Object.assign(found, journal);
    return new Set(Object.keys(journal));
  }

  async function loadPlayerFiles() {
    try { Module.FS.mkdirTree(DataFolder); } catch (err) { /* made by the preloaded files */ }
    if (!window.indexedDB) { storageRefused(); return; }
    try {
      db = await openStore();
      const found = await readStore(db);
      const fromJournal = journalApply(found);
      for (const name of Object.keys(found)) {
        const bytes = asBytes(found[name]);
        if (bytes && bytes.length > 0 && bytes.length <= StoredFileLimit) Module.FS.writeFile(DataFolder + name, bytes);
        else if (found[name] !== undefined && found[name] !== null)
          console.info('zentile: ' + name + ' in the browser\'s storage is not a file; left out');
        storedStamp[name] = fromJournal.has(name) ? 'from the journal' : stampOf(name);
      }
      db.onclose = () => storageRefused();
      probe.storage = 'kept';
    } catch (err) {
      storageRefused();
    }
  }

  // A write the store refused (a full quota, a failing disk): its files stay
  // to be written, and the game's Save hears that its file was not kept.
  function writeRefused(batch, err) {
    for (const [name, stamp] of batch) {
      if (sentStamp[name] === stamp) delete sentStamp[name];
      refusedStamp[name] = stamp;
    }
    retryAt = performance.now() + RetryMs;
    ++probe.storeRefusals;
    if (!refusalSaid) {
      refusalSaid = true;
      console.info('zentile: the browser\'s storage refused a write (' + (err && err.name || 'unknown') +
                   '); it is tried again');
    }
  }

  // After every frame: the player's files that changed since they were last
  // stored are written through, so closing the tab loses nothing.
  function writeThrough() {
    if (!db) return;
    const now = performance.now(), batch = [];
    for (const name of playerFileNames()) {
      const stamp = stampOf(name);
      if (stamp === storedStamp[name] || (name in sentStamp && stamp === sentStamp[name])) continue;
      if (name in refusedStamp && stamp === refusedStamp[name] && now < retryAt) continue;
      batch.push([name, stamp]);
    }
    if (batch.length === 0) return;
    let tx = null;
    try {
      tx = db.transaction('files', 'readwrite');
      const files = tx.objectStore('files');
      for (const [name, stamp] of batch) {
        sentStamp[name] = stamp;
        if (stamp === null) files.delete(name);
        else files.put(Module.FS.readFile(DataFolder + name), name);
      }
    } catch (err) {
      try { if (tx) tx.abort(); } catch (e) { /* already over */ }
      writeRefused(batch, err);
      return;
    }
    tx.oncomplete = () => {
      for (const [name, stamp] of batch) {
        storedStamp[name] = stamp;
        if (sentStamp[name] === stamp) delete sentStamp[name];
        delete refusedStamp[name];
      }
    };
    tx.onabort = () => writeRefused(batch, tx.error);
  }

  // What the game asks after a save: 0 the store holds the file as it is now,
  // 1 it is on its way, 2 the store refused it. Without a store (refused at the
  // start, and said so) the page keeps what it can: 0.
  function keptState(path) {
    const name = path.slice(path.lastIndexOf('/') + 1);
    if (!db || !isPlayerFile(name)) return 0;
    const stamp = stampOf(name);
    if (stamp === storedStamp[name]) return 0;
    if (name in refusedStamp && stamp === refusedStamp[name]) return 2;
    return 1;
  }

  // --- The one-tab lock -----------------------------------------------------
  // Two tabs on the same files would overwrite each other's newer scores and
  // saved game, so a second tab waits, saying why, and starts when the first
  // closes. The Web Locks API holds the lock where the page is a secure
  // context (https, localhost); elsewhere (a phone reaching a computer on the
  // local network over plain http) the tabs agree over a BroadcastChannel.
  function waitingForOtherTab() {
    probe.state = 'already-open';
    loading.hidden = true;
    say(Words.alreadyOpen, true);
  }
  function otherTabGone(resolve) {
    unsay();
    loading.hidden = false;
    probe.state = 'loading';
    resolve();
  }

  function holdLock() {
    return new Promise((resolve) => {
      if (navigator.locks && navigator.locks.request) {
        const hold = () => new Promise(() => {});
        navigator.locks.request('zentile-player-files', { ifAvailable: true }, (lock) => {
          if (lock) { resolve(); return hold(); }
          waitingForOtherTab();
          navigator.locks.request('zentile-player-files', () => { otherTabGone(resolve); return hold(); });
          return undefined;
        }).catch(() => resolve());
        return;
      }
      if (!window.BroadcastChannel) { resolve(); return; }
      agreeOverChannel(resolve);
    });
  }

  // Each tab asks whether another holds the files; the holder answers. Two
  // tabs asking at once: the smaller number goes first. A holder says goodbye
  // when its page goes away, and the waiting tabs ask again.
  function agreeOverChannel(resolve) {
    const channel = new BroadcastChannel('zentile-player-files');
    const me = Math.random();
    let state = 'asking', timer = 0;
    const ask = () => {
      state = 'asking';
      channel.postMessage({ type: 'who', id: me });
      timer = setTimeout(() => {
        if (state !== 'asking') return;
        state = 'holding';
        if (probe.state === 'already-open') otherTabGone(resolve); else resolve();
      }, 300);
    };
    channel.onmessage = (e) => {
      const m = e.data || {};
      if (m.type === 'who' && (state === 'holding' || (state === 'asking' && me < m.id)))
        channel.postMessage({ type: 'here', id: me, holding: state === 'holding' });
      else if (m.type === 'here' && state === 'asking' && (m.holding || m.id < me)) {
        clearTimeout(timer);
        state = 'waiting';
        waitingForOtherTab();
      } else if (m.type === 'bye' && state === 'waiting') {
        setTimeout(ask, 50 + Math.random() * 100);
      }
    };
    window.addEventListener('pagehide', () => { if (state === 'holding') channel.postMessage({ type: 'bye' }); });
    ask();
  }

  // --- The offline copy: the service worker ---------------------------------
  // The worker (zentile-sw.js) keeps the whole site. A new version it finds
  // waits beside the running one; it is taken here, at the start, before the
  // game runs, by a reload — never in the middle of a game.
  const WorkerScript = 'zentile-sw.js';
  const workers = navigator.serviceWorker;
  function offlineFailed(why) {
    probe.offline = 'failed';
    console.info('zentile: no offline copy: ' + why);
    say(Words.offlineFailed);
  }

  function takeWaitingVersion() {
    if (!workers) return Promise.resolve();
    const taking = workers.getRegistration().then((registration) => {
      if (!registration || !registration.waiting || !workers.controller) return undefined;
      probe.offline = 'taking';
      return new Promise(() => {
        workers.addEventListener('controllerchange', () => { if (!started) location.reload(); });
        registration.waiting.postMessage({ type: 'take' });
      });
    }).catch(() => {});
    // A worker that does not answer does not hold the game back.
    return Promise.race([taking, new Promise((resolve) => setTimeout(resolve, 3000))]);
  }

  // Follows a worker being installed: ready, waiting as the next version, or failed.
  function follow(registration, worker) {
    const settle = () => {
      if (worker.state === 'installed' || worker.state === 'activated')
        probe.offline = registration.active && registration.active !== worker && workers.controller ? 'update-waiting' : 'ready';
      else if (worker.state === 'redundant' && probe.offline !== 'ready' && probe.offline !== 'update-waiting') {
        if (registration.active) console.info('zentile: a new version could not be kept; the last one stays');
        else offlineFailed('the service worker could not keep the site');
      }
    };
    worker.addEventListener('statechange', settle);
    settle();
  }

  // Registered once the game runs, so the first start's downloads come first.
  function keepOffline() {
    if (!workers) { probe.offline = 'none'; return; }
    workers.register(WorkerScript).then((registration) => {
      if (registration.installing) follow(registration, registration.installing);
      else if (registration.waiting) probe.offline = 'update-waiting';
      else if (registration.active) probe.offline = 'ready';
      registration.addEventListener('updatefound', () => follow(registration, registration.installing));
      // Each start asks for a new version, and a long session still hears of one.
      const update = () => { if (navigator.onLine !== false) registration.update().catch(() => {}); };
      if (registration.active) update();
      setInterval(update, 3600 * 1000);
    }, (err) => offlineFailed(String(err)));
  }

  // A cache cleared while the game runs (the browser's settings, low storage)
  // is said once and filled again while the network is there.
  function checkOfflineCopy() {
    if (!workers || !workers.controller || !window.caches) return Promise.resolve();
    return caches.keys().then((names) => {
      if (names.some((n) => n.startsWith('zentile-'))) return;
      probe.offline = 'cleared';
      say(Words.offlineCleared);
      workers.controller.postMessage({ type: 'keep' });
    }).catch(() => {});
  }
  probe.checkOfflineCopy = checkOfflineCopy;
  document.addEventListener('visibilitychange', () => { if (!document.hidden) checkOfflineCopy(); });
  setInterval(checkOfflineCopy, 60 * 1000);

  // The manifest and its icons, which make the page installable: a page
  // whose manifest or icons do not load still plays, and says so once.
  function checkInstallable() {
    const failed = () => say(Words.installFailed);
    fetch(document.querySelector('link[rel="manifest"]').getAttribute('href')).then((r) => (r.ok ? r.json() : Promise.reject(new Error('manifest ' + r.status))))
      .then((manifest) => Promise.all((manifest.icons || []).map((icon) =>
        fetch(icon.src).then((r) => { if (!r.ok) throw new Error(icon.src + ' ' + r.status); }))))
      .catch((err) => { console.info('zentile: ' + err.message); failed(); });
  }

  // --- The module -----------------------------------------------------------
  const Module = window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) loadingBar.value = Number(m[1]) / Math.max(1, Number(m[2]));
    },
    preRun: [() => {
      Module.addRunDependency('zentile-player-files');
      holdLock().then(takeWaitingVersion).then(loadPlayerFiles)
        .then(() => Module.removeRunDependency('zentile-player-files'));
    }],
    onRuntimeInitialized: () => { started = true; },
    onAbort: () => {
      probe.state = 'closed';
      say(Words.stopped, true);
    },

    // The frame's RGBA bytes stay in the game's memory; only the box that
    // changed is drawn.
    zkPresent: (memory, address, width, height, x0, y0, x1, y1) => {
      if (!frameImage || frameImage.data.buffer !== memory || frameAddress !== address) {
        frameImage = new ImageData(new Uint8ClampedArray(memory, address, width * height * 4), width, height);
        frameAddress = address;
      }
      frameContext.putImageData(frameImage, 0, 0, x0, y0, x1 - x0, y1 - y0);
      copyBox(x0, y0, x1, y1);
      if (probe.frames++ === 0) {
        probe.firstFrameAt = performance.now();
        probe.state = 'running';
        loading.hidden = true;
        fetchMusic();
        setTimeout(() => { keepOffline(); checkInstallable(); }, 0);
      }
    },

    zkSetTitle: () => {},  // the page's title is the game's name already
    // The game's language (its catalogue name), and whether its Language option
    // names it (else it is the Automatic choice, the browser's): the page follows,
    // and starts in it next time.
    zkLanguage: (code, chosen) => {
      try {
        if (chosen) localStorage.setItem(LanguageKey, code); else localStorage.removeItem(LanguageKey);
      } catch (err) { /* no localStorage: the next start follows the browser until the game says */ }
      probe.gameLanguage = code;
      if (code !== language) useLanguage(code);
    },
    zkKeptState: keptState,
    zkFeedback: (kind) => vibrate(kind),
    // The game's Share: the text goes to the clipboard where the browser lets the page
    // write it (a secure page, just after the player's tap). A refusal that comes later
    // is only noted: the game has already said "Copied!".
    zkClipboardSet: (text) => {
      if (!navigator.clipboard || !navigator.clipboard.writeText) return false;
      probe.copied = text;
      navigator.clipboard.writeText(text).catch((err) => console.info('zentile: the clipboard refused the text: ' + err));
      return true;
    },
    zkAudioOpen: (rate) => {
      audioRate = rate;
      return !!(window.AudioContext || window.webkitAudioContext);
    },
    zkAudioWrite: (samples, frames, channels) => {
      if (!audio || audio.state !== 'running') return;  // not started by a tap yet: unheard
      const buffer = audio.createBuffer(channels, frames, audioRate);
      for (let c = 0; c < channels; ++c) buffer.copyToChannel(samples.subarray(c * frames, (c + 1) * frames), c);
      const source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(audioOut);
      const at = Math.max(audio.currentTime, audioQueueEnd);
      source.start(at);
      audioQueueEnd = at + buffer.duration;
      audioSources.push(source);
      ++probe.sounds;
      source.onended = () => { audioSources = audioSources.filter((s) => s !== source); };
    },
    // The music's own queue: blocks played back to back beneath the effects.
    zkMusicAhead: () => {
      if (!audio || audio.state !== 'running') return -1;
      return Math.max(0, musicQueueEnd - audio.currentTime);
    },
    zkMusicWrite: (samples, frames) => {
      if (!audio || audio.state !== 'running') return;
      const buffer = audio.createBuffer(1, frames, audioRate);
      buffer.copyToChannel(samples, 0);
      const source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(audioOut);
      // After a gap (a hidden tab, the first block) start a moment ahead, so the block is whole.
      const at = Math.max(audio.currentTime + 0.03, musicQueueEnd);
      source.start(at);
      musicQueueEnd = at + buffer.duration;
      ++probe.musicBlocks;
    },
    zkAudioReset: () => {
      for (const source of audioSources) { try { source.stop(); } catch (err) { /* already ended */ } }
      audioSources = [];
      audioQueueEnd = 0;
    },
    zkFrameCost: (ms) => {
      if (probe.frameCosts.length < 100000) probe.frameCosts.push(ms);
    },
    // After each frame of the game (numbered from 1, presented or not).
    zkFrameDone: (number) => {
      vibrateNow();
      writeThrough();
      if (probe.onFrame) probe.onFrame(number);
    },
    zkGameClosed: (started) => {
      probe.state = 'closed';
      writeThrough();
      if (db) journalWrite();
      loading.hidden = true;
      say(started ? Words.closed : Words.notStarted, true);
    },
  };
})();
