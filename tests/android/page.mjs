// The page inside the Android package, as extracted from build/android/wattle.apk, opened from a
// file:// address in headless Chromium with a phone's landscape screen and touch (the activity
// holds the screen in landscape). The activity's side is what check_package.py read from its
// dex (OUTPUT_FOLDER/activity.json): Back runs the activity's own script in the page, and the
// object the activity gives the page is stood in for by a recorder with the same name and
// methods, so the page's calls to it are seen. Screenshots go to the output folder. Exits 1
// when a check fails.
//
//   node page.mjs PAGE_FOLDER OUTPUT_FOLDER [WEB_FOLDER]
// With WEB_FOLDER (the browser build, build/web), the files the page holds are set against the
// ones the browser's data package lists.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { checks, launchChromium, sleep } from '../web/browser.mjs';
import { pictureOf } from '../web/picture.mjs';

const pageDir = path.resolve(process.argv[2] ?? 'build/android/apk-test/page');
const out = path.resolve(process.argv[3] ?? 'build/android/apk-test');
fs.mkdirSync(out, { recursive: true });
const url = pathToFileURL(path.join(pageDir, 'index.html')).href;
const activity = JSON.parse(fs.readFileSync(path.join(out, 'activity.json'), 'utf8'));
const web = process.argv[4] ? path.resolve(process.argv[4]) : null;

// The files of the browser build's data package, path -> bytes, from the list in its wattle.js.
function webPackageFiles() {
  const script = fs.readFileSync(path.join(web, 'wattle.js'), 'utf8');
  const start = script.indexOf('loadPackage({"files":');
  if (start < 0) return null;
  const files = {};
  // The numbers as the minifier wrote them: 840000 is 84e4.
  for (const m of script.slice(start).matchAll(/\{"filename":"([^"]*)","start":([0-9.e+]+),"end":([0-9.e+]+)/g)) {
    files[m[1]] = Number(m[3]) - Number(m[2]);
    if (m.index > 1 << 20) break;
  }
  return files;
}

const { check, failures } = checks();

const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const agent =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8; wv) AppleWebKit/537.36 (KHTML, like Gecko) Version/4.0 Chrome/156.0 Mobile Safari/537.36';

async function openGame(browser, name) {
  const page = await browser.newPage();
  const errors = [];
  const lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
  // Every request the page makes: from the package it may read only its own files.
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  await page.emulate({ viewport: phone, userAgent: agent });
  await page.evaluateOnNewDocument((activity) => {
    // The activity's object, as addJavascriptInterface gives it to the page: its methods record
    // their calls and answer true.
    window.wattleAndroidCalls = [];
    const bridge = {};
    for (const name of activity.methods)
      bridge[name] = (...args) => (window.wattleAndroidCalls.push([name, ...args]), true);
    window[activity.bridge] = bridge;
    // The activity is full screen already; headless Chromium's emulated full screen would turn
    // later touches into scroll gestures (tests/web/run.mjs says more).
    Element.prototype.requestFullscreen = () => Promise.reject(new Error('full screen already'));
  }, activity);
  const game = {
    page, errors, lines, requests,
    dump: () => page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun ? Module.wattleDump() : null)),
    rect: (p) => page.evaluate((p) => Module.wattleRect(p), p),
    calls: () => page.evaluate(() => window.wattleAndroidCalls),
    // What the activity's onBackPressed() runs in the page.
    back: () => page.evaluate(activity.back),
    shot: async (file) => pictureOf(page, await page.screenshot({ path: path.join(out, file) })),
    until: async (test, seconds) => {
      const end = Date.now() + seconds * 1000;
      while (Date.now() < end) {
        const d = await game.dump().catch(() => null);
        if (d && test(d)) return d;
        await sleep(100);
      }
      return null;
    },
    // Waits until `p` is laid out (shown) or not; true when it came to that.
    laidOut: async (p, shown, seconds) => {
      const end = Date.now() + seconds * 1000;
      while (Date.now() < end) {
        if ((await game.rect(p)) !== null === shown) return true;
        await sleep(100);
      }
      return false;
    },
  };
  return game;
}

async function tap(game, p) {
  const r = await game.rect(p);
  if (!r) return false;
  await game.page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
  return true;
}

const quitButton = 'Title Screen/Quit Dialog/Card/Quit';

async function playRun(browser) {
  console.log(`== the package's page from ${url}, phone landscape 844x390 at 3x, touch`);
  const game = await openGame(browser, 'play');
  await game.page.goto(url, { waitUntil: 'load' });
  const splash = await game.until((d) => d.scene === 'Splash', 60);
  check('the page runs from its file:// address', splash !== null);
  if (!splash) return;
  const pack = game.lines.find((l) => l.includes('downloading file:///expansion/main.1.org.wattle.game.obb'));
  check('the data-pack screen finds the embedded pack and reads it', pack !== undefined, pack);
  const waits = game.lines.filter((l) => l.includes('waiting mainPath'));
  check('it never waits for a download', waits.every((l) => l.includes('/expansion/main.')), waits.join(' | '));
  const title = await game.until((d) => d.scene === 'Title', 40);
  check('the title comes', title !== null);
  if (!title) return;
  if (web) {
    // Every file of the page's file system under the folders the data package fills.
    const held = await game.page.evaluate((roots) => {
      const files = {};
      const walk = (dir) => {
        for (const name of FS.readdir(dir)) {
          if (name === '.' || name === '..') continue;
          const p = `${dir}/${name}`;
          const st = FS.stat(p);
          if (FS.isDir(st.mode)) walk(p);
          else files[p] = st.size;
        }
      };
      for (const r of roots) if (FS.analyzePath(r).exists) walk(r);
      return files;
    }, ['/assets', '/expansion', '/usr']);
    const expected = webPackageFiles() ?? {};
    const names = Object.keys(expected);
    const differ = names.filter((n) => held[n] !== expected[n])
      .concat(Object.keys(held).filter((n) => !(n in expected)));
    check('the page holds the browser data package\'s files, byte for byte in size',
      names.length > 0 && differ.length === 0,
      `${Object.keys(held).length} files here, ${names.length} in the browser's package${differ.length ? `; differ: ${differ.slice(0, 5).join(' ')}` : ''}`);
  }
  await sleep(800);
  const titlePicture = await game.shot('page-title.png');
  check('the title is drawn', titlePicture.colours > 8, `${titlePicture.colours} colours`);

  // Back on the title leaves, as it leaves the page in a browser: the game offers no Quit here.
  await game.back();
  await sleep(500);
  check('Back on the title asks the activity to leave',
    (await game.calls()).some((c) => c[0] === 'leave'), JSON.stringify(await game.calls()));
  check('no quit question is offered', await game.laidOut(quitButton, false, 5));

  // More Games goes to the system (the activity's open()), and the game stays on its title.
  const frameBefore = (await game.dump()).frame;
  check('More Games is on the title', await tap(game, 'Title Screen/More Games'));
  await sleep(1000);
  const opened = (await game.calls()).filter((c) => c[0] === 'open');
  check('More Games hands its store address to the activity',
    opened.length === 1 && opened[0][1].startsWith('https://play.google.com/store/'), JSON.stringify(opened));
  const still = await game.dump();
  check('the game keeps running on its title', still.scene === 'Title' && still.frame > frameBefore,
    `${still.scene}, frame ${frameBefore} to ${still.frame}`);

  check('Play is on the title', await tap(game, 'Title Screen/Play'));
  const select = await game.until((d) => d.scene === 'WeaponSelect', 15);
  check('a tap on Play reaches the weapon selection', select !== null);
  if (!select) return;
  await sleep(1000);
  await tap(game, 'Weapon Select/View Button');
  const level = await game.until((d) => d.scene.startsWith('Level') && d.player, 40);
  check('a tap on Continue starts a level', level !== null, level?.scene);
  if (!level) return;
  await sleep(2000);
  const levelPicture = await game.shot('page-level.png');
  check('the level is drawn', levelPicture.colours > 8, `${levelPicture.colours} colours`);

  await game.back();
  const paused = await game.until((d) => d.globals.Paused === true, 5);
  check('Back in a level opens the pause panel', paused !== null);
  await sleep(500);
  await game.shot('page-level-back.png');
  await game.back();
  const resumed = await game.until((d) => d.globals.Paused === false, 5);
  check('Back again goes on playing', resumed !== null);

  const local = game.requests.filter((r) => !r.startsWith('file://') && !r.startsWith('data:'));
  check('the page asks for nothing but its own files', local.length === 0, local.join(' '));
  check('no console error', game.errors.length === 0, game.errors.join(' | '));
  await game.page.close();
}

// A setting kept across a reload, in IndexedDB on the file:// origin; then Back leaves.
async function reloadRun(browser) {
  console.log('== a setting across a reload, and Quit');
  const game = await openGame(browser, 'reload');
  await game.page.goto(url, { waitUntil: 'load' });
  const title = await game.until((d) => d.scene === 'Title', 60);
  check('the title comes again', title !== null);
  if (!title) return;
  const before = title.globals.InvertY;
  await tap(game, 'Title Screen/Options');
  await sleep(800);
  check('the options show Invert Look', await tap(game, 'Invert Look'));
  await sleep(500);
  check('the options show Done', await tap(game, 'Done'));
  const changed = await game.until((d) => d.globals.InvertY !== before, 5);
  check('Invert Look, then Done, changes the setting', changed !== null);
  if (!changed) return;
  const stored = await game.page.waitForFunction(
    () => Module.wattleStore.writes > 0 && Module.wattleStore.synced === Module.wattleStore.writes && !Module.wattleStore.busy,
    { timeout: 10000 }).then(() => true, () => false);
  check('the change is written to IndexedDB on the file:// origin', stored,
    await game.page.evaluate(() => location.origin));
  await game.page.reload({ waitUntil: 'load' });
  const again = await game.until((d) => d.scene === 'Title', 60);
  check('the changed setting survives the reload', again?.globals.InvertY === changed.globals.InvertY,
    `InvertY ${before} set to ${changed.globals.InvertY}, ${again?.globals.InvertY} after the reload`);
  if (!again) return;

  await game.back();
  await sleep(1000);
  const calls = await game.calls();
  check('Back on the title after the reload asks the activity to leave',
    calls.some((c) => c[0] === 'leave'), JSON.stringify(calls));
  check('no console error across the reload', game.errors.length === 0, game.errors.join(' | '));
  await game.page.close();
}

const browser = await launchChromium('scripts/install-deps --android');
try {
  await playRun(browser);
  await reloadRun(browser);
} catch (e) {
  check('the run finished', false, e.stack);
} finally {
  await browser.close();
}
console.log(failures.length ? `${failures.length} check(s) failed` : 'all page checks passed');
process.exit(failures.length ? 1 : 0);
