// Puts the browser build together as an installable app, once emscripten has written wattle.js,
// wattle.wasm and wattle.data into the site folder: the icons (drawn from the game's own turkey,
// web-icon.mjs), the web app manifest, the page with the files' sizes for its loading bar, and
// the service worker with the build's name and its list of files.
//
//   node scripts/web-site.mjs SITE_FOLDER
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { renderIcon } from './web-icon.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.resolve(process.argv[2] ?? path.join(root, 'build/web'));
const pageSource = path.join(root, 'src/platform/web');
const loaded = ['wattle.js', 'wattle.wasm', 'wattle.data'];

for (const f of loaded) {
  if (!fs.existsSync(path.join(site, f))) {
    console.error(`web-site: ${path.join(site, f)} is missing: build the page first`);
    process.exit(1);
  }
}

for (const size of [192, 512]) fs.writeFileSync(path.join(site, `icon-${size}.png`), renderIcon(path.join(root, 'assets'), size));

// Installed, the game opens full screen and in landscape; in a tab the browser's rules hold
// (the menus work in portrait too). The colours are the title screen's.
const manifest = {
  name: 'Wattle',
  short_name: 'Wattle',
  description: 'A first-person shooter on a farm overrun by turkeys',
  start_url: './',
  scope: './',
  id: './',
  display: 'fullscreen',
  orientation: 'landscape',
  background_color: '#1c1b22',
  theme_color: '#1c1b22',
  icons: [192, 512].flatMap((s) => ['any', 'maskable'].map((purpose) => ({
    src: `icon-${s}.png`, sizes: `${s}x${s}`, type: 'image/png', purpose }))),
};
fs.writeFileSync(path.join(site, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

const sizes = Object.fromEntries(loaded.map((f) => [f, fs.statSync(path.join(site, f)).size]));
const page = fs.readFileSync(path.join(pageSource, 'index.html'), 'utf8')
  .replace(/\/\*@FILES@\*\/.*?\/\*@FILES@\*\//, `/*@FILES@*/${JSON.stringify(sizes)}/*@FILES@*/`);
fs.writeFileSync(path.join(site, 'index.html'), page);

// The worker's name is the build's: any changed byte makes a new worker, which the browser
// installs beside the running one.
const kept = ['./', 'index.html', ...loaded, 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
const hash = crypto.createHash('sha256');
for (const f of kept.slice(1)) hash.update(fs.readFileSync(path.join(site, f)));
const build = hash.digest('hex').slice(0, 16);
const worker = fs.readFileSync(path.join(pageSource, 'sw.js'), 'utf8')
  .replace('@BUILD@', build)
  .replace('@FILES@', JSON.stringify(kept));
fs.writeFileSync(path.join(site, 'sw.js'), worker);
console.log(`web-site: build ${build}: icons, manifest, page and service worker in ${site}`);
