// Plays the browser build in headless Chromium: level 1 through autoplay to a
// win, a screenshot that must show a board, then a reload that must start on
// level 2 from the progress kept in the browser's storage. The first load has
// sound; the reload runs in a page without Web Audio and must play on silently.
//   node tests/web/play_in_browser.mjs URL SCREENSHOT.png
// Needs playwright-core (NODE_PATH) and chromium on PATH or in $CHROMIUM.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');
const [url, shotPath] = process.argv.slice(2);
if (!url || !shotPath) {
  console.error('usage: play_in_browser.mjs URL SCREENSHOT.png');
  process.exit(2);
}
const executablePath = process.env.CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`); if (!ok) failures.push(what); };

const browser = await chromium.launch({
  executablePath,
  args: ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run'],
});
const context = await browser.newContext({ viewport: { width: 540, height: 1170 } });
const page = await context.newPage();
const lines = [];
page.on('console', (m) => { lines.push({ at: Date.now(), text: m.text() }); });
page.on('pageerror', (e) => { lines.push({ at: Date.now(), text: 'PAGE ERROR ' + e.message }); });
const waitForLine = async (pattern, seconds) => {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const hit = lines.find((l) => pattern.test(l.text));
    if (hit) return hit;
    if (Date.now() > deadline) return null;
    await page.waitForTimeout(100);
  }
};

try {
  const started = Date.now();
  await page.goto(url + '?--autoplay');
  const playing = await waitForLine(/^Playing level 1$/, 60);
  check(playing !== null, 'the page starts level 1');
  if (playing) console.log(`page load to the first level: ${playing.at - started} ms`);

  // Frame cost: main-loop time of the game (its own work) per frame, over two
  // seconds of play. Reported, not judged: the machine may be busy.
  const cost = await page.evaluate(() => new Promise((resolve) => {
    const spent = [];
    let begun = 0;
    Module.preMainLoop = () => { begun = performance.now(); };
    Module.postMainLoop = () => { spent.push(performance.now() - begun); };
    setTimeout(() => {
      Module.preMainLoop = Module.postMainLoop = undefined;
      spent.sort((a, b) => a - b);
      resolve({ frames: spent.length, median: spent[spent.length >> 1] || 0,
                p90: spent[Math.floor(spent.length * 0.9)] || 0 });
    }, 2000);
  }));
  console.log(`frame cost in the page: median ${cost.median.toFixed(2)} ms, ` +
              `90th percentile ${cost.p90.toFixed(2)} ms over ${cost.frames} frames`);
  const png = await page.screenshot({ path: shotPath });
  // A board has tiles, jellies and text: many colours. A blank or stuck page has few.
  const colours = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const canvas = new OffscreenCanvas(img.width, img.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const data = ctx.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4 * 7) seen.add((data[i] >> 3) << 10 | (data[i + 1] >> 3) << 5 | (data[i + 2] >> 3));
    return seen.size;
  }, png.toString('base64'));
  check(colours > 40, `the screenshot shows a board (${colours} colours)`);

  const win = await waitForLine(/^(\[warning\] )?Level Win$/, 180);
  check(win !== null, 'autoplay wins level 1');
  check((await waitForLine(/^Playing level 2$/, 30)) !== null, 'level 2 starts after the win');
  // The save after the win is copied to browser storage asynchronously.
  await page.waitForTimeout(2000);

  check(!lines.some((l) => /No sound/.test(l.text)), 'the page opens its sound output');

  lines.length = 0;
  await page.addInitScript(() => { delete window.AudioContext; delete window.webkitAudioContext; });
  await page.goto(url);
  const record = await waitForLine(/^Player record: level \d+/, 60);
  check(record !== null && /level 2\b/.test(record.text),
        `after a reload the saved progress is read back (${record ? record.text : 'no record line'})`);
  check((await waitForLine(/^Playing level 2$/, 30)) !== null, 'the reloaded page starts on level 2');
  const silent = lines.filter((l) => /^(\[warning\] )?No sound: /.test(l.text)).length;
  check(silent === 1, `without Web Audio the page says so once and plays on (${silent} lines)`);
} finally {
  const errors = lines.filter((l) => l.text.startsWith('PAGE ERROR'));
  for (const e of errors) console.log(e.text);
  if (errors.length) failures.push('errors in the page');
  await browser.close();
}
writeFileSync(1, failures.length ? `${failures.length} failed\n` : 'all browser checks passed\n');
process.exit(failures.length ? 1 : 0);
