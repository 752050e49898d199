// Every screen sized for fingers: one table of phones and tablets (touch, each at its density,
// with the cut-outs of a phone) by screen (title, options, more options, weapon selection, a
// level, the pause panel). On each: every control at least 48 CSS pixels on its short side,
// inside the safe area and clear of every other control; every text at least 14 CSS pixels and
// on the screen. In a level, also: no touch control (nor the stick's resting ring) over the weapon
// in hand or within a few pixels of a plate of the heads-up display. In portrait a level asks for
// the phone to be turned, over the paused game.
// The game is read through Module.wattleLayout() (the interface as laid out, CSS pixels, and the
// cells the weapon in hand covers as the game draws it). Screenshots go to the output folder as
// layout-<viewport>-<screen>.png, and layout-<viewport>-level-measured.png: the level with what
// was measured drawn over it (the weapon's cells in magenta, the controls in cyan, the plates in
// yellow).
//
// Also the touch layout editor, by touch and across a reload, and aiming by tilting the phone.
//
// Run with the rest (run.mjs), or alone: node phone-layout.mjs [SITE_FOLDER] [OUTPUT_FOLDER]
// (WATTLE_LAYOUT_ONLY=phone-portrait, =editor or =tilt, for one part).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const phoneAgent =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';

// The screens tried. The phones stand in for a phone with a notch and a home bar.
export const viewports = [
  { name: 'phone-portrait', width: 390, height: 844, deviceScaleFactor: 3, insets: { left: 0, top: 47, right: 0, bottom: 34 } },
  { name: 'phone-landscape', width: 844, height: 390, deviceScaleFactor: 3, insets: { left: 47, top: 0, right: 47, bottom: 21 } },
  { name: 'tablet-portrait', width: 800, height: 1280, deviceScaleFactor: 2, insets: { left: 0, top: 24, right: 0, bottom: 0 } },
  { name: 'tablet-landscape', width: 1280, height: 800, deviceScaleFactor: 2, insets: { left: 0, top: 24, right: 0, bottom: 0 } },
  { name: 'small-phone-portrait', width: 360, height: 800, deviceScaleFactor: 2, insets: { left: 0, top: 24, right: 0, bottom: 0 } },
];

const kTarget = 48;
const kText = 14;
const slack = 0.5; // CSS pixels of rounding

function overlapArea(a, b) {
  const w = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x);
  const h = Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}
function inside(r, area) {
  return r.x >= area.x - slack && r.y >= area.y - slack &&
    r.x + r.w <= area.x + area.w + slack && r.y + r.h <= area.y + area.h + slack;
}
const box = (r) => `${r.x.toFixed(0)},${r.y.toFixed(0)} ${r.w.toFixed(0)}x${r.h.toFixed(0)}`;

// What is wrong with one laid-out screen: a list of lines, empty when all holds. `extra` are
// further rectangles a finger presses (the touch controls, which are not menu widgets); one
// marked `area` is a zone to land in, not a control drawn.
export function layoutFaults(layout, extra = []) {
  const faults = [];
  const safe = layout.safe;
  const controls = layout.controls.filter((c) => c.enabled !== false).concat(extra);
  for (const c of controls) {
    if (Math.min(c.w, c.h) < kTarget - slack) faults.push(`${c.path} is ${box(c)}, under ${kTarget} on a side`);
    if (!inside(c, safe)) faults.push(`${c.path} at ${box(c)} is outside the safe area ${box(safe)}`);
  }
  // The stick's zone is the screen's left part, where a thumb may land: buttons on it come first.
  for (let i = 0; i < controls.length; ++i)
    for (let j = i + 1; j < controls.length; ++j)
      if (!controls[i].area && !controls[j].area && overlapArea(controls[i], controls[j]) > 1)
        faults.push(`${controls[i].path} ${box(controls[i])} covers ${controls[j].path} ${box(controls[j])}`);
  for (const t of layout.texts) {
    if (t.size < kText - 0.01) faults.push(`"${t.text}" (${t.path}) is ${t.size.toFixed(1)} px`);
    if (!inside(t, safe)) faults.push(`"${t.text}" (${t.path}) at ${box(t)} is off the safe area`);
  }
  return faults;
}

// The plates of the heads-up display, which no touch control may touch.
const plates = ['HUD/Score Plate', 'HUD/Turkeys', 'HUD/Lives', 'HUD/Health', 'HUD/Weapon'];
const kPlateGap = 8; // CSS pixels kept between a control and a plate

// The gap between two shapes, each a rectangle or (round) the circle within it; below 0 they
// overlap.
function gapBetween(a, b) {
  const centre = (r) => [r.x + r.w / 2, r.y + r.h / 2];
  if (a.round && b.round) {
    const [ax, ay] = centre(a), [bx, by] = centre(b);
    return Math.hypot(ax - bx, ay - by) - a.w / 2 - b.w / 2;
  }
  if (b.round) [a, b] = [b, a];
  if (a.round) {
    const [cx, cy] = centre(a);
    const dx = Math.max(b.x - cx, 0, cx - (b.x + b.w)), dy = Math.max(b.y - cy, 0, cy - (b.y + b.h));
    const inside = dx === 0 && dy === 0;
    return inside ? -a.w / 2 : Math.hypot(dx, dy) - a.w / 2;
  }
  return Math.max(b.x - (a.x + a.w), a.x - (b.x + b.w), b.y - (a.y + a.h), a.y - (b.y + b.h));
}

// Cells of the weapon in hand (the layout's runs along each row, 2 CSS pixels high) whose centres
// lie in a control: its rectangle, or the circle of a round one.
function weaponCellsIn(runs, c) {
  let n = 0;
  for (const [x, y, w, h] of runs) {
    const cy = y + h / 2;
    if (cy < c.y || cy > c.y + c.h) continue;
    for (let cx = x + h / 2; cx < x + w; cx += h) {
      if (cx < c.x || cx > c.x + c.w) continue;
      if (c.round && Math.hypot(cx - (c.x + c.w / 2), cy - (c.y + c.h / 2)) > c.w / 2) continue;
      ++n;
    }
  }
  return n;
}

// What is wrong in a level beyond the menus' rules: a control over the weapon in hand, or at a
// plate of the heads-up display.
export function levelFaults(layout, controls, hudPlates) {
  const faults = [];
  const runs = layout.inHand ?? [];
  if (runs.length === 0) faults.push('no weapon in hand measured');
  for (const c of controls.filter((c) => !c.area)) {
    const cells = weaponCellsIn(runs, c);
    if (cells > 0) faults.push(`${c.path} ${box(c)} covers ${cells} cells of the weapon in hand`);
    for (const p of hudPlates) {
      const gap = gapBetween(c, p);
      if (gap < kPlateGap) faults.push(`${c.path} ${box(c)} is ${gap.toFixed(1)} px from ${p.path} ${box(p)}`);
    }
  }
  return faults;
}

// The measured shapes drawn over the page for a picture: the weapon's cells, the controls, the
// plates; taken away again after.
async function drawMeasured(page, layout, controls, hudPlates) {
  await page.evaluate((runs, controls, hudPlates) => {
    const c = document.createElement('canvas');
    c.id = 'wattle-measured';
    c.width = innerWidth;
    c.height = innerHeight;
    c.style.cssText = 'position:fixed;inset:0;pointer-events:none;z-index:9';
    const g = c.getContext('2d');
    g.fillStyle = 'rgba(255,0,255,0.45)';
    for (const [x, y, w, h] of runs) g.fillRect(x, y, w, h);
    g.lineWidth = 2;
    const shape = (r, colour) => {
      g.strokeStyle = colour;
      g.beginPath();
      if (r.round) g.ellipse(r.x + r.w / 2, r.y + r.h / 2, r.w / 2, r.h / 2, 0, 0, 2 * Math.PI);
      else g.rect(r.x, r.y, r.w, r.h);
      g.stroke();
    };
    for (const r of controls) if (!r.area) shape(r, 'cyan');
    for (const r of hudPlates) shape(r, 'yellow');
    document.body.appendChild(c);
  }, layout.inHand ?? [], controls, hudPlates);
}

async function openPhone(browser, viewport) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.evaluateOnNewDocument((insets) => {
    window.wattleTestInsets = insets;
    // Out of full screen: headless Chromium's emulated one loses later touches (run.mjs).
    Element.prototype.requestFullscreen = function () {
      return Promise.reject(new Error('kept out of full screen by the test'));
    };
  }, viewport.insets);
  await page.setUserAgent(phoneAgent);
  const { name, insets, ...size } = viewport;
  await page.emulate({ viewport: { ...size, isMobile: true, hasTouch: true, isLandscape: size.width > size.height }, userAgent: phoneAgent });
  const game = {
    page, errors,
    dump: () => page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun ? Module.wattleDump() : null)),
    layout: () => page.evaluate(() => Module.wattleLayout()),
    rect: (p) => page.evaluate((p) => Module.wattleRect(p), p),
    until: async (test, seconds) => {
      const end = Date.now() + seconds * 1000;
      while (Date.now() < end) {
        const d = await game.dump().catch(() => null);
        if (d && test(d)) return d;
        await sleep(100);
      }
      return null;
    },
    tap: async (p) => {
      const r = await game.rect(p);
      if (!r) return false;
      await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
      return true;
    },
  };
  return game;
}

// The touch controls of a level that show, as rectangles a finger presses (the buttons are drawn
// round), and the stick's ring where it rests.
async function touchControls(game) {
  const names = ['Move Stick Zone', 'Fire Zone', 'Reload Zone', 'Grenade Zone', 'Swap Weapon Zone', 'Pause Zone',
    'Move Stick Zone/Ring'];
  const found = [];
  for (const n of names) {
    const r = await game.rect(`Overlay/Touch Controls/${n}`);
    if (r) found.push({ ...r, path: n, area: n === 'Move Stick Zone', round: n !== 'Move Stick Zone' });
  }
  return found;
}

async function hudPlatesOf(game) {
  const found = [];
  for (const p of plates) {
    const r = await game.rect(p);
    if (r) found.push({ ...r, path: p });
  }
  return found;
}

// One viewport through every screen; `look(screen)` checks and photographs what is shown.
async function walk(game, viewport, look, check) {
  const title = await game.until((d) => d.scene === 'Title', 60);
  if (!check(`${viewport.name}: the title comes`, title !== null)) return;
  await sleep(600);
  await look('title');
  await game.tap('Title Screen/Options');
  await sleep(600);
  await look('options');
  await game.tap('Title Screen/Options Panel/More');
  await sleep(600);
  await look('more-options');
  await game.tap('Title Screen/Options Panel/More Options/Done');
  await sleep(400);
  await game.tap('Title Screen/Options Panel/Done');
  await sleep(400);
  await game.tap('Title Screen/Play');
  const select = await game.until((d) => d.scene === 'WeaponSelect', 20);
  if (!check(`${viewport.name}: Play reaches the weapon selection`, select !== null)) return;
  await sleep(1000);
  await look('weapon-select');
  await game.tap('Weapon Select/View Button');
  const level = await game.until((d) => d.scene.startsWith('Level') && d.player, 40);
  if (!check(`${viewport.name}: Continue loads a level`, level !== null)) return;
  await sleep(2500);
  await look('level');
  if (viewport.height > viewport.width) return;
  await game.tap('Overlay/Touch Controls/Pause Zone');
  const paused = await game.until((d) => d.globals.Paused === true, 5);
  check(`${viewport.name}: the pause button pauses`, paused !== null);
  await sleep(500);
  await look('pause');
}

export async function phoneLayoutRun(browser, url, { check, out }) {
  console.log('== every screen at every size, by touch');
  // WATTLE_LAYOUT_ONLY=phone-portrait: that one viewport.
  const only = process.env.WATTLE_LAYOUT_ONLY;
  for (const viewport of viewports.filter((v) => !only || v.name === only)) {
    const game = await openPhone(browser, viewport);
    await game.page.goto(url, { waitUntil: 'load' });
    const portrait = viewport.height > viewport.width;
    const look = async (screen) => {
      await game.page.screenshot({ path: path.join(out, `layout-${viewport.name}-${screen}.png`) });
      const layout = await game.layout();
      const inLevel = screen === 'level' || screen === 'pause';
      const extra = inLevel && !portrait ? await touchControls(game) : [];
      const faults = layoutFaults(layout, screen === 'level' ? extra : []);
      const list = (f) => f.slice(0, 6).join('; ') + (f.length > 6 ? `; and ${f.length - 6} more` : '');
      check(`${viewport.name} ${screen}: controls >= ${kTarget} px inside the safe area, none covering another, text >= ${kText} px`,
        faults.length === 0, list(faults));
      if (screen === 'level' && !portrait) {
        const hudPlates = await hudPlatesOf(game);
        const weapon = levelFaults(layout, extra, hudPlates);
        check(`${viewport.name} level: no touch control over the weapon in hand or at a plate of the heads-up display`,
          weapon.length === 0 && hudPlates.length === plates.length,
          list(weapon) || `${(layout.inHand ?? []).length} rows of the weapon, ${hudPlates.length} plates`);
        await drawMeasured(game.page, layout, extra, hudPlates);
        await game.page.screenshot({ path: path.join(out, `layout-${viewport.name}-level-measured.png`) });
        await game.page.evaluate(() => document.getElementById('wattle-measured').remove());
      }
      if (screen === 'level' && portrait) {
        const d = await game.dump();
        const prompt = layout.texts.find((t) => t.text === 'Turn your phone sideways');
        check(`${viewport.name}: in portrait a level asks for the phone to be turned, paused beneath`,
          prompt !== undefined && d.globals.Paused === true, `prompt ${prompt ? 'shown' : 'missing'}, Paused ${d.globals.Paused}`);
      }
    };
    await walk(game, viewport, look, check);
    check(`${viewport.name}: no console error`, game.errors.length === 0, game.errors.join(' | '));
    await game.page.close();
  }
}

// The touch layout editor by touch, sideways: Fire dragged and made larger, the stick's resting
// ring dragged and made smaller, and both still so after the page is loaded again.
export async function layoutEditorRun(browser, url, { check, out }) {
  console.log('== the touch layout editor by touch, across a reload');
  const viewport = viewports.find((v) => v.name === 'phone-landscape');
  const game = await openPhone(browser, viewport);
  const editor = 'Title Screen/Options Panel/Touch Layout';
  const fireAt = () => game.rect(`${editor}/Preview/Fire Zone`);
  const stickAt = () => game.rect(`${editor}/Preview/Move Stick Zone/Ring`);
  const dragBy = async (r, dx, dy) => {
    const t = game.page.touchscreen;
    const x = r.x + r.w / 2, y = r.y + r.h / 2;
    await t.touchStart(x, y);
    for (let i = 1; i <= 8; ++i) {
      await t.touchMove(x + (dx * i) / 8, y + (dy * i) / 8);
      await sleep(60);
    }
    await sleep(200);
    await t.touchEnd();
    await sleep(300);
  };
  const openEditor = async () => {
    if (!(await game.until((d) => d.scene === 'Title', 60))) return false;
    await sleep(600);
    await game.tap('Title Screen/Options');
    await sleep(500);
    await game.tap('Title Screen/Options Panel/More');
    await sleep(500);
    await game.tap('Title Screen/Options Panel/More Options/Touch Controls');
    await sleep(800);
    return (await fireAt()) !== null;
  };
  await game.page.goto(url, { waitUntil: 'load' });
  if (!check('More Options opens the touch layout editor', await openEditor())) return;
  const before = await fireAt();
  await game.page.screenshot({ path: path.join(out, 'layout-editor-before.png') });
  await dragBy(before, -200, -40);
  const moved = await fireAt();
  check('a drag moves Fire', Math.abs(moved.x - (before.x - 200)) < 4 && Math.abs(moved.y - (before.y - 40)) < 4,
    `${box(before)} to ${box(moved)}`);
  const size = await game.rect(`${editor}/Panel/Size`);
  await game.page.touchscreen.tap(size.x + size.w - 1, size.y + size.h / 2);
  await sleep(500);
  const larger = await fireAt();
  check('the size slider makes Fire larger, up to 150 percent', Math.abs(larger.w - before.w * 1.5) < 3, `${box(larger)}`);
  // The stick by its ring: dragged where it rests, then the size slider at its lowest.
  const ring = await stickAt();
  if (!check('the editor shows the stick\'s resting ring', ring !== null)) return;
  await dragBy(ring, 60, -30);
  const ringMoved = await stickAt();
  check('a drag moves the stick\'s ring', Math.abs(ringMoved.x - (ring.x + 60)) < 4 && Math.abs(ringMoved.y - (ring.y - 30)) < 4,
    `${box(ring)} to ${box(ringMoved)}`);
  await game.page.touchscreen.tap(size.x + 1, size.y + size.h / 2);
  await sleep(500);
  const ringSmaller = await stickAt();
  check('the size slider makes the stick smaller, down to 75 percent', Math.abs(ringSmaller.w - ring.w * 0.75) < 3,
    `${box(ringSmaller)}`);
  await game.page.screenshot({ path: path.join(out, 'layout-editor-after.png') });
  const writes = await game.page.evaluate(() => Module.wattleStore.writes);
  await game.tap(`${editor}/Panel/Done`);
  const stored = await game.page.waitForFunction(
    (before) => Module.wattleStore.writes > before && Module.wattleStore.synced === Module.wattleStore.writes && !Module.wattleStore.busy,
    { timeout: 10000 }, writes).then(() => true, () => false);
  check('Done writes the layout through to the browser\'s store', stored);
  await game.page.reload({ waitUntil: 'load' });
  if (!check('the editor opens again after a reload', await openEditor())) return;
  const again = await fireAt();
  const ringAgain = await stickAt();
  check('the layout is kept across the reload, the stick\'s too',
    Math.abs(again.x - larger.x) < 2 && Math.abs(again.w - larger.w) < 2 &&
    Math.abs(ringAgain.x - ringSmaller.x) < 2 && Math.abs(ringAgain.w - ringSmaller.w) < 2,
    `Fire ${box(again)}, the stick ${box(ringAgain)}`);
  check('no console error in the editor', game.errors.length === 0, game.errors.join(' | '));
  await game.page.close();
}

// Aim by tilting: the gyroscope fed through DevTools' sensor override turns the view in a level
// once the option is on, and holding still leaves it.
export async function gyroscopeRun(browser, url, { check, out }) {
  console.log('== aim by tilting the phone, through the sensor override');
  const viewport = viewports.find((v) => v.name === 'phone-landscape');
  await browser.defaultBrowserContext().overridePermissions(url, ['gyroscope', 'accelerometer']);
  const game = await openPhone(browser, viewport);
  const cdp = await game.page.createCDPSession();
  await cdp.send('Emulation.setSensorOverrideEnabled', { enabled: true, type: 'gyroscope' });
  const gyro = (x, y, z) => cdp.send('Emulation.setSensorOverrideReadings',
    { type: 'gyroscope', reading: { xyz: { x, y, z } } });
  await gyro(0, 0, 0);
  await game.page.goto(url, { waitUntil: 'load' });
  if (!check('the title comes (tilt)', (await game.until((d) => d.scene === 'Title', 60)) !== null)) return;
  await sleep(600);
  await game.tap('Title Screen/Options');
  await sleep(500);
  const toggle = await game.rect('Title Screen/Options Panel/Tilt Aim');
  check('the options offer "Aim by tilting the phone" on a touch screen', toggle !== null);
  if (!toggle) return;
  await game.tap('Title Screen/Options Panel/Tilt Aim');
  await sleep(300);
  await game.page.screenshot({ path: path.join(out, 'layout-tilt-option.png') });
  await game.tap('Title Screen/Options Panel/Done');
  await sleep(400);
  await game.tap('Title Screen/Play');
  if (!(await game.until((d) => d.scene === 'WeaponSelect', 20))) return;
  await sleep(800);
  await game.tap('Weapon Select/View Button');
  const level = await game.until((d) => d.scene.startsWith('Level') && d.player, 40);
  if (!check('a level, to tilt in', level !== null)) return;
  await game.until((d) => d.globals.Paused === false && d.time > 3, 20);
  // The rate about the screen's vertical axis, whichever way the emulated screen is turned.
  const angle = await game.page.evaluate(() => (screen.orientation ? screen.orientation.angle : 0));
  const a = (angle * Math.PI) / 180;
  const yawOf = (d) => d.player.yaw;
  const turned = (from, to) => Math.abs(((to - from + 540) % 360) - 180);
  const still = await game.dump();
  await sleep(1000);
  const stillAfter = await game.dump();
  check('held still, the view stays', turned(yawOf(still), yawOf(stillAfter)) < 1,
    `${turned(yawOf(still), yawOf(stillAfter)).toFixed(2)} degrees`);
  await gyro(0.8 * Math.sin(a), 0.8 * Math.cos(a), 0);
  const before = await game.dump();
  await sleep(1500);
  const after = await game.dump();
  await gyro(0, 0, 0);
  const turn = turned(yawOf(before), yawOf(after));
  check('turning the phone turns the view', turn > 10, `${turn.toFixed(1)} degrees in 1.5 s at 0.8 rad/s, screen at ${angle} degrees`);
  check('no console error while tilting', game.errors.length === 0, game.errors.join(' | '));
  await game.page.close();
}

// Alone: its own server and browser.
if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const { serve } = await import('./server.mjs');
  const { checks, launchChromium } = await import('./browser.mjs');
  const site = path.resolve(process.argv[2] ?? path.join(here, '../../build/web'));
  const out = path.resolve(process.argv[3] ?? path.join(here, '../../build/web-test'));
  fs.mkdirSync(out, { recursive: true });
  const { check, failures } = checks();
  const server = await serve(site);
  const browser = await launchChromium('scripts/install-deps --web');
  try {
    // In run.mjs's order: the editor's saved layout would move the table's controls.
    const only = process.env.WATTLE_LAYOUT_ONLY;
    if (only !== 'editor' && only !== 'tilt') await phoneLayoutRun(browser, server.url, { check, out });
    if (!only || only === 'editor') await layoutEditorRun(browser, server.url, { check, out });
    if (!only || only === 'tilt') await gyroscopeRun(browser, server.url, { check, out });
  } finally {
    await browser.close();
    server.close();
  }
  console.log(failures.length ? `${failures.length} check(s) failed` : 'all checks passed');
  process.exit(failures.length ? 1 : 0);
}
