// What the browser suites share (tests/web/run.mjs, tests/android/page.mjs): the check that
// prints one line and keeps what failed, a pause, and headless Chromium started the same way.
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

// A check prints "ok" or "FAIL" with what it checked, and returns whether it held; `failures`
// collects what did not.
export function checks() {
  const failures = [];
  const check = (what, ok, detail = '') => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
    if (!ok) failures.push(what);
    return ok;
  };
  return { check, failures };
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Three fingers down at once and up again, the gesture that drops the console down or puts it
// away; then the time its slide takes.
export async function threeFingers(page) {
  const fingers = [];
  for (const x of [300, 420, 540]) fingers.push(await page.touchscreen.touchStart(x, 120));
  for (const f of fingers) await f.end();
  await sleep(1200);
}

// Chromium from the CHROMIUM setting, else the first on PATH; `setUp` says how to install one.
export function findChromium(setUp) {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // not this one
    }
  }
  throw new Error(`no Chromium on PATH: run ${setUp}, or set CHROMIUM`);
}

// WebGL 2 drawn in software (SwiftShader through ANGLE) on any machine, and nothing fetched on
// the side while the tests run.
export const chromiumArgs = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic',
];
// Chromium will not start as root inside its sandbox; a user's run keeps the sandbox.
if (process.getuid?.() === 0) chromiumArgs.push('--no-sandbox');

// Headless Chromium with those flags; puppeteer gives it a profile folder of its own.
export function launchChromium(setUp) {
  return puppeteer.launch({ executablePath: findChromium(setUp), headless: true, args: chromiumArgs });
}
