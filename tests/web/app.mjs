// The browser build as an app on a phone: what the page around the game does (app.js, sw.js,
// the manifest), and what the render size holds. Run from run.mjs with its helpers:
//  - a landscape phone plays a level through full screen left and asked again, a hidden page,
//    the Back button, the screen's wake lock, a lost WebGL context and the console typed in its
//    text field, then goes back to the title, where the options' full screen toggle asks, Back
//    leaves the page and Quit is not offered;
//  - installability by Chromium's rules, the service worker's offline start, the first start
//    against a warm one, and a new build that waits for the next start;
//  - a level's frame rate on phones' and a tablet's screens against a 1280x720 window (measured
//    and printed, not checked), the render size's cap and 3D scale, and no
//    WebGL warning at the lowest and highest quality levels.
import fs from 'node:fs';
import { threeFingers as threeFingersOn } from './browser.mjs';

// Full screen as a phone's browser has it, without headless Chromium's emulated one (which
// loses touches): every request is counted and granted, and the test can leave it.
function fakeFullscreen() {
  let element = null;
  const changed = () => document.dispatchEvent(new Event('fullscreenchange'));
  Object.defineProperty(Document.prototype, 'fullscreenElement', { get: () => element, configurable: true });
  window.wattleTestAsks = 0;
  Element.prototype.requestFullscreen = function () {
    window.wattleTestAsks++;
    element = this;
    changed();
    return Promise.resolve();
  };
  Document.prototype.exitFullscreen = function () {
    element = null;
    changed();
    return Promise.resolve();
  };
  window.wattleTestLeaveFullscreen = () => {
    element = null;
    changed();
  };
}

// The page hidden or shown as a tab switch does it, without a blur.
async function setHidden(game, hidden) {
  await game.page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { get: () => (h ? 'hidden' : 'visible'), configurable: true });
    Object.defineProperty(document, 'hidden', { get: () => h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const appState = (game) => game.page.evaluate(() => {
  const a = Module.wattleApp ?? {};
  return { asks: window.wattleTestAsks, audio: Module.SDL2?.audioContext?.state, backs: a.backs,
    wakeLock: !!(a.wakeLock && a.wakeLock !== 'asking' && !a.wakeLock.released), history: history.length,
    inLevelEntry: !!history.state?.wattleLevel };
});

// Polls `fn` in the page until it returns true, across the page's own reloads; false after
// `seconds`.
async function pollPage(game, fn, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await game.page.evaluate(fn).catch(() => false)) return true;
    await new Promise((r) => setTimeout(r, 500));
  }
  return false;
}

async function tapPath(t, game, path) {
  const rect = await game.rect(path);
  if (!rect) return false;
  await t.tapAt(game, rect);
  return true;
}

async function levelPlay(browser, url, t) {
  const { check, sleep } = t;
  console.log('== the app: a landscape phone in a level');
  const game = await t.openGame(browser, t.phoneLandscape, 'app');
  await game.page.evaluateOnNewDocument(fakeFullscreen);
  const origin = new URL(url).origin;
  const cdp = await game.page.createCDPSession();
  await cdp.send('Browser.grantPermissions', { origin, permissions: ['wakeLockScreen'] }).catch(() => {});
  game.cdp = cdp;
  await game.page.goto(url, { waitUntil: 'load' });
  const title = await game.until((d) => d.scene === 'Title', 40);
  check('the app reaches the title', title !== null);
  if (!title) return game;
  await sleep(500);
  check('Quit is not offered in a browser', (await game.rect('Title Screen/Quit')) === null);
  await game.page.keyboard.press('Escape');
  await sleep(800);
  check('Escape on the title asks nothing', (await game.rect('Title Screen/Quit Dialog/Card/Quit')) === null);
  const historyAtTitle = (await appState(game)).history;

  // Installable by Chromium's rules (a page of a browser's own profile: a private one never is).
  const manifest = await game.cdp.send('Page.getAppManifest').catch((e) => ({ errors: [{ message: e.message }] }));
  check('the page has a web app manifest', manifest.url?.endsWith('manifest.webmanifest') && (manifest.errors ?? []).length === 0,
    `${manifest.url} ${JSON.stringify(manifest.errors)}`);
  const parsed = JSON.parse(manifest.data || '{}');
  check('the manifest opens full screen, in landscape, with 192 and 512 px maskable icons',
    parsed.display === 'fullscreen' && parsed.orientation === 'landscape' &&
    ['192x192', '512x512'].every((s) => parsed.icons?.some((i) => i.sizes === s && i.purpose.includes('maskable'))));
  const installable = await game.cdp.send('Page.getInstallabilityErrors').catch((e) => ({ installabilityErrors: [{ errorId: e.message }] }));
  check('Chromium finds the page installable', installable.installabilityErrors?.length === 0,
    JSON.stringify(installable.installabilityErrors));


  await tapPath(t, game, 'Title Screen/Play');
  await sleep(300);
  let s = await appState(game);
  check('the first tap asks for full screen', s.asks === 1, `${s.asks} requests`);
  await game.until((d) => d.scene === 'WeaponSelect', 15);
  await sleep(1000);
  await tapPath(t, game, 'Weapon Select/View Button');
  const level = await game.until((d) => d.scene.startsWith('Level') && d.player, 30);
  check('the app reaches a level', level !== null, level?.scene);
  if (!level) return game;
  await sleep(1500);
  s = await appState(game);
  check('a level has a history entry of its own', s.inLevelEntry && s.history === historyAtTitle + 1, `${historyAtTitle} to ${s.history}`);
  check('the screen is kept awake while a level is played', s.wakeLock === true);

  // Full screen left (a tab switch does it): the next tap in the level asks again; a tap while
  // it holds asks nothing.
  const look = { x: t.phoneLandscape.width * 0.55, y: t.phoneLandscape.height * 0.3, w: 10, h: 10 };
  await t.tapAt(game, look);
  await sleep(300);
  const before = (await appState(game)).asks;
  await game.page.evaluate(() => window.wattleTestLeaveFullscreen());
  await t.tapAt(game, look);
  await sleep(500);
  s = await appState(game);
  check('full screen, once left, is asked again on the next tap in a level', s.asks === before + 1, `${before} to ${s.asks}`);

  // A hidden page: the level pauses (the panel up), the sound stops, the wake lock goes; shown
  // again, the panel is still up; hidden again while paused, the pause is not undone.
  await game.page.evaluate(() => Module.SDL2?.audioContext?.resume());
  await setHidden(game, true);
  const hidden = await game.until((d) => d.globals.Paused === true, 5);
  s = await appState(game);
  check('a hidden page pauses the level', hidden !== null);
  check('a hidden page suspends the sound', s.audio === 'suspended', s.audio);
  check('a hidden page lets the wake lock go', s.wakeLock === false);
  await setHidden(game, false);
  await sleep(1500);
  s = await appState(game);
  const shown = await game.dump();
  check('shown again, the game is still paused with its panel', shown.globals.Paused === true && (await game.rect('PauseMenu/Resume')) !== null);
  check('shown again, the sound goes on', s.audio === 'running', s.audio);
  await setHidden(game, true);
  await sleep(1000);
  await setHidden(game, false);
  await sleep(800);
  check('hidden again while paused, the game stays paused', (await game.dump()).globals.Paused === true);
  await game.shot('app-hidden-paused.png');

  // Back: the pause action, on the panel too (it resumes), and the level keeps its entry.
  await tapPath(t, game, 'PauseMenu/Resume');
  await game.until((d) => d.globals.Paused === false, 5);
  await game.page.goBack({ timeout: 5000 }).catch(() => {});
  const backPaused = await game.until((d) => d.globals.Paused === true, 5);
  check('Back in a level pauses it', backPaused !== null && game.page.url() === url, game.page.url());
  await sleep(500);
  await game.page.goBack({ timeout: 5000 }).catch(() => {});
  const backResumed = await game.until((d) => d.globals.Paused === false, 5);
  check('Back on the pause panel resumes', backResumed !== null);
  await sleep(800);
  s = await appState(game);
  check('the level keeps its history entry after Back', s.inLevelEntry && game.page.url() === url);
  check('the screen is kept awake again once playing', s.wakeLock === true);

  // A lost WebGL context, given back after a while: every GL object is made again and the level
  // is drawn again within a second.
  await game.page.evaluate(() => {
    window.wattleTestLose = Module.ctx.getExtension('WEBGL_lose_context');
    window.wattleTestLose.loseContext();
  });
  await sleep(1000);
  const lostFrame = (await game.dump()).frame;
  await game.page.evaluate(() => window.wattleTestLose.restoreContext());
  const restored = await game.page.waitForFunction(() => Module.wattleApp?.contextRestores === 1, { timeout: 5000 })
    .then(() => true, () => false);
  check('a lost WebGL context is given back', restored);
  await sleep(1000);
  const after = await game.shot('app-context-restored.png');
  check('the level is drawn again within a second of the context\'s return',
    after.top[2] > after.top[0] && after.top[2] > 100 && Math.abs(after.bottom[2] - after.top[2]) + Math.abs(after.bottom[1] - after.top[1]) > 40,
    `top ${after.top}, bottom ${after.bottom}`);
  const running = await game.dump();
  check('play goes on after the context\'s return', running.frame > lostFrame && running.player && running.globals.Paused === false,
    `frame ${lostFrame} to ${running.frame}`);
  const remade = game.lines.find((l) => l.includes('every GL object was made again'));
  check('the game says it made its GL objects again', remade !== undefined);

  // The console on a phone: three fingers open it with a text field that has the focus (the
  // screen's keyboard comes with it), in the interface's size; a line typed there runs.
  const threeFingers = () => threeFingersOn(game.page);
  await threeFingers();
  const field = await game.page.evaluate(() => {
    const f = document.getElementById('console-line');
    return f && { focused: document.activeElement === f, type: f.type, size: parseFloat(getComputedStyle(f).fontSize) };
  });
  check('three fingers open the console with a text field that has the focus',
    field?.focused === true && field.type === 'text' && field.size >= 14, JSON.stringify(field));
  await game.page.keyboard.type('set Lives 9');
  await sleep(300);
  await game.shot('app-console.png');
  await game.page.keyboard.press('Enter');
  const ran = await game.until((d) => d.globals.Lives === 9, 5);
  check('a line typed in the field runs in the console', ran !== null);
  await threeFingers();
  check('closing the console takes the field away', await game.page.evaluate(() => !document.getElementById('console-line')));

  // Quit from the pause panel: the title again, the level's entry gone, and Back leaves.
  await tapPath(t, game, 'Pause Zone');
  await game.until((d) => d.globals.Paused === true, 5);
  await sleep(800);
  await tapPath(t, game, 'PauseMenu/Quit');
  const back = await game.until((d) => d.scene === 'Title', 20);
  await sleep(800);
  s = await appState(game);
  check('leaving the level takes its history entry away', back !== null && !s.inLevelEntry, `history ${s.history}`);

  // The options' full screen toggle asks on its own tap (on the title, where a tap alone does
  // not ask).
  await game.page.evaluate(() => window.wattleTestLeaveFullscreen());
  const panel = 'Title Screen/Options Panel';
  await tapPath(t, game, 'Title Screen/Options');
  await sleep(1200);
  await tapPath(t, game, `${panel}/More`);
  await sleep(1500);
  await game.shot('app-more-options.png');
  const asksBefore = (await appState(game)).asks;
  const toggled = await tapPath(t, game, `${panel}/More Options/Fullscreen`);
  await sleep(1200);
  s = await appState(game);
  check('the full screen toggle asks on its tap', toggled && s.asks === asksBefore + 1, `${asksBefore} to ${s.asks}`);
  await tapPath(t, game, `${panel}/More Options/Done`);
  await sleep(1200);
  await tapPath(t, game, `${panel}/Done`);
  await sleep(1200);
  check('no console error in the app run', game.errors.length === 0, game.errors.join(' | '));
  await game.page.goBack({ timeout: 10000 }).catch(() => {});
  await sleep(500);
  check('Back on the title leaves the page', !game.page.url().startsWith(url), game.page.url());
  return game;
}

// A page in a browser context of its own: no worker and no cache of an earlier run.
async function freshPage(browser, t, name) {
  const context = await browser.createBrowserContext();
  const game = await t.openGame(context, t.phoneLandscape, name);
  return { context, game };
}

async function installAndOffline(browser, url, t, server) {
  const { check, sleep } = t;
  console.log('== the app: installable, offline, updated safely');
  const { context, game } = await freshPage(browser, t, 'offline');
  const cdp = await game.page.createCDPSession();
  const start = Date.now();
  await game.page.goto(url, { waitUntil: 'load' });
  const firstFrame = await game.until(() => true, 30);
  const firstFrameSeconds = (Date.now() - start) / 1000;
  const title = await game.until((d) => d.scene === 'Title', 40);
  const firstTitle = (Date.now() - start) / 1000;
  check('the first start reaches the title', firstFrame !== null && title !== null);
  const bar = await game.page.evaluate(() => Module.wattleLoaded);
  check('the loading bar counted every byte of the script, the WebAssembly and the data',
    bar && bar.total > 0 && bar.done === bar.total && bar.total === ['wattle.js', 'wattle.wasm', 'wattle.data']
      .reduce((n, f) => n + fs.statSync(`${server.root}/${f}`).size, 0), JSON.stringify(bar));

  const kept = await pollPage(game, async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    if (!reg?.active) return false;
    const names = await caches.keys();
    if (names.length !== 1) return false;
    return (await (await caches.open(names[0])).keys()).length >= 8;
  }, 30);
  check('the service worker keeps the build', kept);

  for (const size of [192, 512]) {
    const icon = await game.page.evaluate(async (s) => {
      const img = new Image();
      img.src = `icon-${s}.png`;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = c.height = s;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, s, s).data;
      const seen = new Set();
      for (let i = 0; i < d.length; i += 4 * 7) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | d[i + 2] >> 4);
      return { w: img.width, colours: seen.size };
    }, size);
    check(`the ${size} px icon is drawn`, icon.w === size && icon.colours > 40, `${icon.colours} colours`);
  }

  // Offline: a reload plays from the worker's cache alone.
  await game.page.setOfflineMode(true);
  game.errors.length = 0;
  const warm = Date.now();
  await game.page.reload({ waitUntil: 'load' });
  const warmFrame = await game.until(() => true, 30);
  const warmFrameSeconds = (Date.now() - warm) / 1000;
  const warmTitle = await game.until((d) => d.scene === 'Title', 40);
  const warmTitleSeconds = (Date.now() - warm) / 1000;
  check('an offline reload reaches the title', warmFrame !== null && warmTitle !== null);
  check('no console error offline', game.errors.length === 0, game.errors.join(' | '));
  t.figures.firstStartFirstFrameSeconds = firstFrameSeconds;
  t.figures.firstStartTitleSeconds = firstTitle;
  t.figures.warmStartFirstFrameSeconds = warmFrameSeconds;
  t.figures.warmStartTitleSeconds = warmTitleSeconds;
  console.log(`     first start: first frame ${firstFrameSeconds.toFixed(2)} s, title ${firstTitle.toFixed(1)} s; ` +
    `warm (offline) start: first frame ${warmFrameSeconds.toFixed(2)} s, title ${warmTitleSeconds.toFixed(1)} s`);
  await game.page.setOfflineMode(false);

  // A new build on the server: fetched in the background while this start plays on the old
  // one, it takes over only at the next start, and the saves stay.
  // The saved files (all but the log, which every start writes) with their contents.
  const saves = async () => game.page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/libsdl');
    open.onsuccess = () => {
      const files = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
      const keys = files.getAllKeys();
      const values = files.getAll();
      values.onsuccess = () => resolve(Object.fromEntries(keys.result.map((k, i) => [String(k), values.result[i]])
        .filter(([k, v]) => !k.includes('.log') && v.contents)
        .map(([k, v]) => [k, Array.from(v.contents).join(',')])));
    };
    open.onerror = () => resolve({});
  }));
  const savedBefore = await saves();
  server.setBuild('next');
  await game.page.reload({ waitUntil: 'load' });
  await game.until((d) => d.scene === 'Splash', 30);
  const waiting = await pollPage(game, async () => !!(await navigator.serviceWorker.getRegistration())?.waiting, 30);
  const frameThen = (await game.dump()).frame;
  await sleep(2000);
  const still = await game.dump();
  const cachesNow = await game.page.evaluate(() => caches.keys());
  check('a new build is fetched in the background and waits, the running game untouched',
    waiting && still.frame > frameThen && cachesNow.length === 2, `${cachesNow.join(', ')}`);
  game.errors.length = 0;
  await game.page.reload({ waitUntil: 'load' });
  // The page starts again by itself once the new build has taken over.
  const taken = await pollPage(game, async () => {
    const names = await caches.keys();
    return names.length === 1 && names[0].startsWith('wattle-next') &&
      navigator.serviceWorker.controller !== null && Module.calledRun && Module.wattleDump().scene === 'Splash';
  }, 40);
  check('the new build takes over at the next start', taken, JSON.stringify(await game.page.evaluate(() => caches.keys())));
  const savedAfter = await saves();
  const lost = Object.keys(savedBefore).filter((k) => savedAfter[k] !== savedBefore[k]);
  check('the saves in IndexedDB are untouched by the update', Object.keys(savedBefore).length > 0 && lost.length === 0,
    `${Object.keys(savedBefore).length} files kept, changed or gone: ${lost.join(', ')}`);
  // The page's own restart on the new build cuts its first requests short.
  const errors = game.errors.filter((e) => !/request failed: .*wattle\.(js|wasm|data)$/.test(e));
  check('no console error across the update', errors.length === 0, errors.join(' | '));
  server.setBuild('');
  await game.page.close();
  await context.close();
}

export async function appRuns(browser, url, t, server) {
  const game = await levelPlay(browser, url, t);
  await game?.page.close();
  await installAndOffline(browser, url, t, server);
  await renderSize(browser, url, t);
  await everyQuality(browser, url, t);
}

// What the browser says of the game's WebGL (warnings it writes to the console, not the game's).
const glWarning = (line) => /WebGL|GL_INVALID|glBlitFramebuffer|texParameter/.test(line) && !line.includes('loseContext');

// Into a level by the Play and Continue buttons, by touch or by mouse.
async function intoLevel(game, viewport) {
  const press = async (path) => {
    const r = await game.rect(path);
    if (!r) return;
    if (viewport.hasTouch) await game.page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
    else await game.page.mouse.click(r.x + r.w / 2, r.y + r.h / 2);
  };
  if (!(await game.until((d) => d.scene === 'Title', 40))) return null;
  await new Promise((r) => setTimeout(r, 500));
  await press('Title Screen/Play');
  if (!(await game.until((d) => d.scene === 'WeaponSelect', 15))) return null;
  await new Promise((r) => setTimeout(r, 1000));
  await press('Weapon Select/View Button');
  return game.until((d) => d.scene.startsWith('Level') && d.player, 30);
}

// The frame rate a level holds on a phone's and a tablet's screen against a 1280x720 window on
// the same machine: the drawing buffer capped, the 3D picture shrunk as frames come late. Each
// screen plays a fresh level, measured at the same time into it (turkeys that have found the
// player cost more than a calm start). The rates are measured and printed, never checked: how
// fast a frame is depends on the machine and its load; what is checked is what the render size
// does about it (the buffer's cap, the 3D picture shrunk when frames are late, the quality level
// left alone, no WebGL warning).
async function renderSize(browser, url, t) {
  const { check, sleep } = t;
  console.log('== the app: the frame rate held by the render size');
  const desktop = { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
  const screens = [
    ['phone 390x844 at 3x', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
    ['phone 844x390 at 3x', { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true }],
    ['tablet 1280x800 at 2x', { width: 1280, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true }],
  ];
  // The governor's rule: frames are late when their mean is over 1.2 sixtieths of a second.
  const lateBelowFps = 60 / 1.2;
  // Frames per second over six seconds, once the 3D picture's size has settled.
  const measure = async (game, name, settle) => {
    await sleep(settle);
    const a = await game.dump();
    const t0 = Date.now();
    await sleep(6000);
    const b = await game.dump();
    const fps = (b.frame - a.frame) / ((Date.now() - t0) / 1000);
    const buffer = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    const scaleLine = game.lines.filter((l) => l.startsWith('Renderer: the 3D picture at')).pop();
    const percent = scaleLine ? Number(/at (\d+) %/.exec(scaleLine)?.[1]) : 100;
    console.log(`     ${name}: ${fps.toFixed(1)} frames per second, drawing buffer ${buffer.join('x')} ` +
      `(${(buffer[0] * buffer[1] / 1e6).toFixed(2)} MP), ${scaleLine ? scaleLine.replace('Renderer: ', '') : 'the 3D picture at full size'}`);
    check(`the ${name}'s drawing buffer is at most 1.5 million pixels`, buffer[0] * buffer[1] <= 1.5e6 + 4000, buffer.join('x'));
    if (fps < lateBelowFps)
      check(`the 3D picture is shrunk while frames come late on the ${name}`, percent < 100,
        `${fps.toFixed(1)} frames per second, ${scaleLine ?? 'no change of the 3D picture\'s size'}`);
    const warnings = game.lines.filter(glWarning);
    check(`no WebGL warning on the ${name}`, warnings.length === 0, warnings.slice(0, 3).join(' | '));
    await game.shot(`render-${name.replace(/[^a-z0-9]+/gi, '-')}.png`);
    return { fps, quality: b.globals.GraphicsQuality };
  };
  const open = async (viewport, name) => {
    const game = await t.openGame(browser, viewport, name);
    await game.page.evaluateOnNewDocument(fakeFullscreen);
    await game.page.goto(url, { waitUntil: 'load' });
    const level = await intoLevel(game, viewport);
    check(`a level starts on the ${name}`, level !== null);
    return level ? { game, level } : (await game.page.close(), null);
  };
  const run = async (viewport, name) => {
    const opened = await open(viewport, name);
    if (!opened) return undefined;
    const { fps, quality } = await measure(opened.game, name, 6000);
    if (viewport !== desktop)
      check(`the render size leaves the quality level alone on the ${name}`, quality === opened.level.globals.GraphicsQuality,
        `${opened.level.globals.GraphicsQuality} to ${quality}`);
    await opened.game.page.close();
    return fps;
  };

  // Three rounds, each the window and then every screen, each screen's rate taken against its
  // round's window; the median of the three ratios counts: a load from elsewhere on this shared
  // machine slows a round, and the window measured beside it, not the comparison.
  const rounds = 3;
  const rates = { 'desktop 1280x720': [] };
  const ratios = {};
  for (const [name] of screens) (rates[name] = []), (ratios[name] = []);
  for (let round = 1; round <= rounds; round++) {
    const suffix = round === 1 ? '' : `, round ${round}`;
    const base = await run(desktop, `desktop 1280x720${suffix}`);
    if (base !== undefined) rates['desktop 1280x720'].push(base);
    for (const [name, viewport] of screens) {
      const fps = await run(viewport, `${name}${suffix}`);
      if (fps === undefined) continue;
      rates[name].push(fps);
      if (base) ratios[name].push(fps / base);
    }
  }
  const median = (xs) => {
    const s = [...xs].sort((x, y) => x - y);
    return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : undefined;
  };
  const figures = {};
  console.log(`     frames per second in a level, ${rounds} rounds (median; each round's values), and each screen's ratio to the window (goal: at least 1.00)`);
  for (const [name, list] of Object.entries(rates)) {
    const fps = median(list);
    if (fps === undefined) continue;
    const ratio = ratios[name] ? median(ratios[name]) : undefined;
    figures[name] = { fps: Number(fps.toFixed(2)) };
    let row = `     ${name.padEnd(22)} ${fps.toFixed(1).padStart(5)} (${list.map((v) => v.toFixed(1)).join(', ')})`;
    if (ratio !== undefined) {
      figures[name].ratio = Number(ratio.toFixed(3));
      row += `  ratio ${ratio.toFixed(2)} (${ratios[name].map((v) => v.toFixed(2)).join(', ')}), goal: at least 1.00` +
        (ratio >= 1 ? '' : ' (short of it)');
    }
    console.log(row);
  }
  t.figures.levelFps = figures;
}

// The title at the lowest and the highest quality level (a saved setting), with no warning from
// WebGL at either.
async function everyQuality(browser, url, t) {
  const { check, sleep } = t;
  console.log('== the app: WebGL at every quality level');
  const viewport = { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
  const game = await t.openGame(browser, viewport, 'quality');
  await game.page.goto(url, { waitUntil: 'load' });
  await game.until((d) => d.scene === 'Title', 40);
  for (const level of [0, 5]) {
    // Written from a page of the site without the game, which would write its own over it.
    await game.page.goto(new URL('manifest.webmanifest', url).href);
    const saved = await game.page.evaluate((q) => new Promise((resolve) => {
      const open = indexedDB.open('/libsdl');
      open.onsuccess = () => {
        const files = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
        const key = '/libsdl/Wattle/Wattle/prefs.json';
        const get = files.get(key);
        get.onsuccess = () => {
          if (!get.result) return resolve(false);
          const prefs = JSON.parse(new TextDecoder().decode(get.result.contents));
          prefs.GraphicsQuality = q;
          files.put({ ...get.result, contents: new TextEncoder().encode(JSON.stringify(prefs)) }, key).onsuccess = () => resolve(true);
        };
      };
      open.onerror = () => resolve(false);
    }), level);
    game.lines.length = 0;
    await game.page.goto(url, { waitUntil: 'load' });
    const level0 = await intoLevel(game, viewport);
    await sleep(3000);
    const warnings = game.lines.filter(glWarning);
    check(`quality ${level}: a level is drawn with no WebGL warning`,
      saved && level0?.globals.GraphicsQuality === level && warnings.length === 0,
      `${level0?.globals.GraphicsQuality}; ${warnings.length} warnings: ${warnings.slice(0, 2).join(' | ')}`);
    await game.shot(`quality-${level}.png`);
  }
  await game.page.close();
}
