// The browser build (build/web) played in a real headless Chromium through puppeteer-core: a
// phone (390x844 CSS pixels at 3x, touch; its menus upright, the level sideways) and a desktop
// window. The
// game is read back through the hooks its page exposes (Module.wattleDump(), the state dump as
// JSON; Module.wattleRect(path), where a widget is laid out). Screenshots and the measured
// figures go to the output folder (default build/web-test). Exits 1 when a check fails.
//
//   node run.mjs [SITE_FOLDER] [OUTPUT_FOLDER]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { checks, launchChromium, sleep, threeFingers as threeFingersOn } from './browser.mjs';
import { serve } from './server.mjs';
import { pictureOf } from './picture.mjs';
import { appRuns } from './app.mjs';
import { gyroscopeRun, layoutEditorRun, phoneLayoutRun } from './phone-layout.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] ?? path.join(here, '../../build/web'));
const out = path.resolve(process.argv[3] ?? path.join(here, '../../build/web-test'));
fs.mkdirSync(out, { recursive: true });

const { check, failures } = checks();
const figures = {};

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const phoneLandscape = { ...phone, width: 844, height: 390, isLandscape: true };
const desktop = { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
const phoneAgent =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';

// A page of the game, with every console error and uncaught exception collected.
async function openGame(browser, viewport, name) {
  const page = await browser.newPage();
  const errors = [];
  const lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  // WATTLE_WEB_LOG=1: the game's log lines too.
  if (process.env.WATTLE_WEB_LOG) page.on('console', (m) => console.log(`     [${name}] ${m.text()}`));
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
  if (viewport.isMobile) await page.setUserAgent(phoneAgent);
  await page.emulate({ viewport, userAgent: viewport.isMobile ? phoneAgent : await browser.userAgent() });
  const game = {
    page, errors, lines, name,
    dump: () => page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun ? Module.wattleDump() : null)),
    rect: (p) => page.evaluate((p) => Module.wattleRect(p), p),
    shot: async (file) => {
      const png = await page.screenshot({ path: path.join(out, file) });
      return pictureOf(page, png);
    },
    // Waits until the dump passes `test`; returns the dump, or null after `seconds`.
    until: async (test, seconds) => {
      const end = Date.now() + seconds * 1000;
      while (Date.now() < end) {
        const d = await game.dump().catch(() => null);
        if (d && test(d)) return d;
        await sleep(100);
      }
      return null;
    },
  };
  return game;
}

// A drawing buffer of the screen's shape at the device's pixel ratio, or below it at about
// 1.5 million pixels where the ratio would give more.
function fillsCapped([w, h], viewport) {
  const ratio = Math.min(viewport.deviceScaleFactor, Math.sqrt(1.5e6 / (viewport.width * viewport.height)));
  return Math.abs(w - viewport.width * ratio) <= 1 && Math.abs(h - viewport.height * ratio) <= 1;
}

async function tapAt(game, rect) {
  await game.page.touchscreen.tap(rect.x + rect.w / 2, rect.y + rect.h / 2);
}

// Holds a touch at the centre of `rect` and drags it by (dx, dy) CSS pixels over `ms`.
async function drag(game, rect, dx, dy, ms) {
  const t = game.page.touchscreen;
  const x = rect.x + rect.w / 2;
  const y = rect.y + rect.h / 2;
  await t.touchStart(x, y);
  const steps = 10;
  for (let i = 1; i <= steps; ++i) {
    await t.touchMove(x + (dx * i) / steps, y + (dy * i) / steps);
    await sleep(ms / steps);
  }
  await sleep(ms);
  await t.touchEnd();
}

// Frames per second of the running game over `seconds` of wall time, from the dump's frame count.
async function framesPerSecond(game, seconds) {
  const a = await game.dump();
  const t0 = Date.now();
  await sleep(seconds * 1000);
  const b = await game.dump();
  return (b.frame - a.frame) / ((Date.now() - t0) / 1000);
}

async function phoneRun(browser, url) {
  console.log('== phone, 390x844 at 3x, touch');
  const game = await openGame(browser, phone, 'phone');
  // Headless Chromium's emulated full screen turns every later touch into an uncancelable
  // scroll gesture whose moves and lifts often never reach the page (a phone's browser keeps
  // them: the page forbids scrolling). So this run notes the page's request and stays as it is;
  // the reload run below goes to full screen for real.
  await game.page.evaluateOnNewDocument(() => {
    Element.prototype.requestFullscreen = function () {
      window.wattleTestFullscreenAsked = this.tagName;
      return Promise.reject(new Error('kept out of full screen by the test'));
    };
  });
  const loadStart = Date.now();
  await game.page.goto(url, { waitUntil: 'load' });
  const first = await game.until(() => true, 30);
  check('the game runs in the page', first !== null);
  if (!first) return null;
  figures.firstFrameSeconds = (Date.now() - loadStart) / 1000;
  const size = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check('the canvas fills the screen, its drawing buffer capped at 1.5 million pixels',
    fillsCapped(size, phone), size.join('x'));

  // The picture is taken once the first logo stands (from 1 s into the splash to 3 s): the
  // splash fades from black, so earlier there is little on screen to see.
  const splashBegan = await game.until((d) => d.scene === 'Splash', 30);
  const splash = splashBegan &&
    (await game.until((d) => d.scene === 'Splash' && d.time > splashBegan.time + 2, 30));
  const pack = game.lines.find((l) => l.includes('downloading file:///expansion/main.1.org.wattle.game.obb'));
  check('the data-pack check finds the packed assets and goes on to the splash', pack && splash !== null, pack);
  const splashPicture = await game.shot('phone-splash.png');
  check('the splash is drawn', splashPicture.colours > 8, `${splashPicture.colours} colours`);

  const title = await game.until((d) => d.scene === 'Title', 30);
  figures.titleSeconds = (Date.now() - loadStart) / 1000;
  check('the title comes', title !== null, `${figures.titleSeconds.toFixed(1)} s after the page load began`);
  await sleep(500);
  const titlePicture = await game.shot('phone-title.png');
  check('the title is drawn', titlePicture.colours > 8, `${titlePicture.colours} colours`);
  // Headless Chromium lets a page's audio run before any gesture; a phone's browser does not.
  // The context is put back to where a phone has it, so the tap must start it.
  const suspended = await game.page.evaluate(async () => {
    await Module.SDL2?.audioContext?.suspend();
    return Module.SDL2?.audioContext?.state;
  });

  const play = await game.rect('Title Screen/Play');
  check('Play is laid out on the screen', play && play.w > 20 && play.y + play.h < phone.height, JSON.stringify(play));
  await tapAt(game, play);
  await sleep(300);
  const audio = await game.page.evaluate(() => Module.SDL2?.audioContext?.state);
  check('sound starts on the first tap', audio === 'running', `${suspended} before the tap, ${audio} after`);
  const full = await game.page.evaluate(() => window.wattleTestFullscreenAsked ?? null);
  check('the first tap asks for full screen', full !== null, `${full}`);
  const select = await game.until((d) => d.scene === 'WeaponSelect', 15);
  check('a tap on Play reaches the weapon selection', select !== null);
  await sleep(1000);
  const selectPicture = await game.shot('phone-weapon-select.png');
  check('the weapon selection is drawn', selectPicture.colours > 8, `${selectPicture.colours} colours`);

  // Levels are played sideways: the phone is turned before the level (upright, a level waits
  // paused for it, below).
  await game.page.setViewport(phoneLandscape);
  await sleep(1000);
  await tapAt(game, await game.rect('Weapon Select/View Button'));
  const level = await game.until((d) => d.scene.startsWith('Level') && d.player, 30);
  check('Continue loads a level', level !== null, level?.scene);
  if (!level) return game;
  await sleep(2000);
  const levelPicture = await game.shot('phone-level.png');
  const sky = levelPicture.top;
  const ground = levelPicture.bottom;
  check('the level is drawn: sky above', sky[2] > sky[0] && sky[2] > 100, `top ${sky}`);
  check('the level is drawn: ground below, unlike the sky', Math.abs(ground[2] - sky[2]) + Math.abs(ground[1] - sky[1]) > 40, `bottom ${ground}`);
  const stick = await game.rect('Move Stick Zone');
  const fire = await game.rect('Fire Zone');
  const pause = await game.rect('Pause Zone');
  check('the heads-up display has its touch stick, Fire and pause', stick && fire && pause);
  if (!(stick && fire && pause)) return game;

  figures.phoneLevelFps = await framesPerSecond(game, 5);
  console.log(`     ${figures.phoneLevelFps.toFixed(1)} frames per second in ${level.scene} at ${(await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height])).join('x')} (software WebGL)`);

  // The finger lands on the stick and pushes it full over (an eighth of the screen's height)
  // for a second and a half. While the level's opening moments hold the player (slow here, at a
  // few frames a second) the interface keeps the touch, so the player tries again, as one would.
  const before = await game.dump();
  const t = game.page.touchscreen;
  const sx = stick.x + stick.w / 2;
  const sy = stick.y + stick.h / 2;
  const away = (d) => Math.hypot(d.player.position[0] - before.player.position[0],
    d.player.position[2] - before.player.position[2]);
  let moved = before;
  for (let attempt = 0; attempt < 8 && away(moved) <= 0.5; ++attempt) {
    await t.touchStart(sx, sy);
    for (let i = 1; i <= 5; ++i) await t.touchMove(sx, sy - (phoneLandscape.height * 0.15 * i) / 5);
    moved = (await game.until((d) => away(d) > 0.5, 1.5)) ?? (await game.dump());
    await t.touchEnd();
  }
  const distance = away(moved);
  check('the touch stick moves the player', distance > 0.5, `${distance.toFixed(2)} m`);

  const look = { x: phoneLandscape.width * 0.55, y: phoneLandscape.height * 0.35, w: 10, h: 10 };
  const turnedFrom = (await game.dump()).player.yaw;
  await drag(game, look, 80, 0, 400);
  const turnedTo = (await game.dump()).player.yaw;
  const turn = Math.abs(((turnedTo - turnedFrom + 540) % 360) - 180);
  check('a drag turns the view', turn > 5, `${turn.toFixed(1)} degrees`);

  const ammoBefore = await game.dump();
  await tapAt(game, fire);
  await sleep(700);
  const ammoAfter = await game.dump();
  const shots = ammoBefore.globals.Ammo - ammoAfter.globals.Ammo;
  check('a tap on Fire fires and the ammunition drops', shots > 0, `${ammoBefore.globals.Ammo} to ${ammoAfter.globals.Ammo}`);

  await tapAt(game, pause);
  const paused = await game.until((d) => d.globals.Paused === true, 5);
  check('the pause button pauses', paused !== null);
  await sleep(500);

  // Turned upright and back: the canvas follows the new shape each time.
  await game.page.setViewport(phone);
  await sleep(1500);
  const upright = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check('the canvas keeps up with rotation', fillsCapped(upright, phone), upright.join('x'));
  await game.shot('phone-paused.png');
  await game.page.setViewport(phoneLandscape);
  await sleep(1500);
  const turned = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check('and back', fillsCapped(turned, phoneLandscape), turned.join('x'));
  const landscape = await game.shot('phone-landscape-paused.png');
  check('the turned screen is drawn', landscape.colours > 8, `${landscape.colours} colours`);
  const resume = await game.rect('PauseMenu/Resume');
  check('the pause menu fits the landscape screen', resume && resume.y + resume.h <= phoneLandscape.height, JSON.stringify(resume));
  if (resume) {
    await tapAt(game, resume);
    const running = await game.until((d) => d.globals.Paused === false, 5);
    check('Resume goes on playing', running !== null);
    await sleep(1500);
    const landscapeLevel = await game.shot('phone-landscape-level.png');
    check('the level is drawn in landscape', landscapeLevel.colours > 8, `${landscapeLevel.colours} colours`);
    // Three fingers at once drop the console down over the top of the screen; three again
    // put it away.
    const threeFingers = () => threeFingersOn(game.page);
    await threeFingers();
    const withConsole = await game.shot('phone-landscape-console.png');
    const darker = landscapeLevel.top.reduce((a, b) => a + b) - withConsole.top.reduce((a, b) => a + b);
    check('a three-finger tap opens the console', darker > 90, `top ${landscapeLevel.top} to ${withConsole.top}`);
    await threeFingers();
    const closed = await game.shot('phone-landscape-console-closed.png');
    const back = closed.top.reduce((a, b) => a + b) - withConsole.top.reduce((a, b) => a + b);
    check('three fingers again close it', back > 90, `top ${closed.top}`);
  }
  check('no console error on the phone', game.errors.length === 0, game.errors.join(' | '));
  return game;
}

// A preference changed in the options is still there after the page is loaded again.
async function reloadRun(browser, url) {
  console.log('== phone, a preference across a reload');
  const game = await openGame(browser, phone, 'reload');
  await game.page.goto(url, { waitUntil: 'load' });
  const title = await game.until((d) => d.scene === 'Title', 40);
  check('the title comes again', title !== null);
  if (!title) return;
  const before = title.globals.InvertY;
  await tapAt(game, await game.rect('Title Screen/Options'));
  await sleep(800);
  const full = await game.page.evaluate(() => document.fullscreenElement?.tagName ?? null);
  check('the first tap takes the page to full screen', full !== null, `${full}`);
  const toggle = await game.rect('Invert Look');
  check('the options show Invert Look', toggle !== null);
  if (!toggle) return;
  await tapAt(game, toggle);
  await sleep(500);
  await game.shot('phone-options.png');
  const done = await game.rect('Done');
  check('the options show Done', done !== null);
  if (!done) return;
  await tapAt(game, done);
  const changed = await game.until((d) => d.globals.InvertY !== before, 5);
  check('Invert Look, then Done, changes the preference', changed !== null, `${before} to ${changed?.globals.InvertY}`);
  if (!changed) return;
  const stored = await game.page.waitForFunction(
    () => Module.wattleStore.writes > 0 && Module.wattleStore.synced === Module.wattleStore.writes && !Module.wattleStore.busy,
    { timeout: 10000 }).then(() => true, () => false);
  check('the change is written through to IndexedDB', stored);
  await game.page.reload({ waitUntil: 'load' });
  const again = await game.until((d) => d.scene === 'Splash' && d.time > 0.5, 30);
  check('the changed preference survives the reload', again && again.globals.InvertY === changed.globals.InvertY,
    `${again?.globals.InvertY} after the reload`);

  // A damaged file in the store: the game starts on the defaults and keeps the damaged file
  // aside, as on a desktop. It is damaged where it lives, in IndexedDB's record of the file.
  const prefs = '/libsdl/Wattle/Wattle/prefs.json';
  const damaged = await game.page.evaluate((key) => new Promise((resolve) => {
    const open = indexedDB.open('/libsdl');
    open.onsuccess = () => {
      const files = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const get = files.get(key);
      get.onsuccess = () => {
        if (!get.result) return resolve(false);
        const record = { ...get.result, contents: new TextEncoder().encode('{"InvertY": 1, "Hig') };
        files.put(record, key).onsuccess = () => resolve(true);
      };
    };
    open.onerror = () => resolve(false);
  }), prefs);
  check('the saved preferences are in IndexedDB', damaged);
  game.lines.length = 0;
  await game.page.reload({ waitUntil: 'load' });
  const fresh = await game.until((d) => d.scene === 'Splash' && d.time > 0.5, 30);
  check('a damaged preferences file starts the game on its defaults', fresh && fresh.globals.InvertY === 0,
    `InvertY ${fresh?.globals.InvertY}`);
  const aside = game.lines.find((l) => l.includes(`${prefs} `) && l.includes('kept as'));
  check('the damaged file is kept aside, as on a desktop', aside !== undefined, aside);
  check('no console error across the reloads', game.errors.length === 0, game.errors.join(' | '));
  await game.page.close();
}

async function desktopRun(browser, url) {
  console.log('== desktop window, 1280x720, mouse and keyboard');
  const game = await openGame(browser, desktop, 'desktop');
  await game.page.goto(url, { waitUntil: 'load' });
  const title = await game.until((d) => d.scene === 'Title', 40);
  check('the title comes on the desktop', title !== null);
  if (!title) return;
  await sleep(500);
  const picture = await game.shot('desktop-title.png');
  check('the desktop title is drawn', picture.colours > 8, `${picture.colours} colours`);
  const size = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check('the canvas fills the window', size[0] === 1280 && size[1] === 720, size.join('x'));
  const play = await game.rect('Title Screen/Play');
  await game.page.mouse.click(play.x + play.w / 2, play.y + play.h / 2);
  const select = await game.until((d) => d.scene === 'WeaponSelect', 15);
  check('a click on Play reaches the weapon selection', select !== null);
  await sleep(800);
  const cont = await game.rect('Weapon Select/View Button');
  await game.page.mouse.click(cont.x + cont.w / 2, cont.y + cont.h / 2);
  const level = await game.until((d) => d.scene.startsWith('Level') && d.player, 30);
  check('a click on Continue loads a level', level !== null);
  if (!level) return;
  await sleep(1500);
  const levelPicture = await game.shot('desktop-level.png');
  check('the desktop level is drawn', levelPicture.colours > 8, `${levelPicture.colours} colours`);
  figures.desktopLevelFps = await framesPerSecond(game, 3);
  await game.page.mouse.click(desktop.width / 2, desktop.height / 2);
  const locked = await game.page
    .waitForFunction(() => document.pointerLockElement !== null, { timeout: 5000 })
    .then(() => true, () => false);
  check('a click in the level locks the pointer for the look', locked);
  const before = await game.dump();
  await game.page.keyboard.down('KeyW');
  await sleep(1000);
  await game.page.keyboard.up('KeyW');
  const after = await game.dump();
  const walked = Math.hypot(after.player.position[0] - before.player.position[0],
    after.player.position[2] - before.player.position[2]);
  check('W held walks the player', walked > 0.5, `${walked.toFixed(2)} m`);
  check('no console error on the desktop', game.errors.length === 0, game.errors.join(' | '));
  await game.page.close();
}

const server = await serve(site);
const browser = await launchChromium('scripts/install-deps --web');
try {
  const phoneGame = await phoneRun(browser, server.url);
  await phoneGame?.page.close();
  await reloadRun(browser, server.url);
  await desktopRun(browser, server.url);
  await appRuns(browser, server.url, { openGame, check, sleep, tapAt, figures, phoneLandscape }, server);
  await phoneLayoutRun(browser, server.url, { check, out });
  await layoutEditorRun(browser, server.url, { check, out });
  await gyroscopeRun(browser, server.url, { check, out });
} catch (e) {
  check('the browser run finished', false, e.stack);
} finally {
  await browser.close();
  server.close();
}
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log('figures:', JSON.stringify(figures));
console.log(failures.length ? `${failures.length} check(s) failed` : 'all checks passed');
process.exit(failures.length ? 1 : 0);
