// The browser test: serves build/web/charmwalk.html on 127.0.0.1, opens it in Debian's Chromium
// (headless, touch screen, phone-sized), and checks what a player would see and do:
//   1. the game starts and draws its first scene (a canvas that is not one flat colour);
//   2. touches reach the game as on a phone: the first finger is the primary pointer, a second
//      finger is counted (it freezes the walk) but does not move it, lifting releases it;
//   3. a preference written in the page is still there after a reload (IndexedDB);
//   4. the game's HTTP reaches the network: the location lookup (its service set in the page's
//      query) asks this server, whose 503 the game reports.
//   5. the level plays: a tap starts her walk, a drag steers her, and the level ends with its
//      result line (the result panel comes with the panels).
//   node tests/web/browser-test.mjs [path/to/charmwalk.html]
// Screenshots and the game's log go to build/web/browser-test/.
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFile, mkdir, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const page_file = path.resolve(process.argv[2] || path.join(root, 'build/web/charmwalk.html'));
const out = path.join(path.dirname(page_file), 'browser-test');
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
const VIEW = { width: 540, height: 960 };

function fail(message) {
  throw new Error(message);
}

const asked = [];

function serve(file) {
  return new Promise((resolve) => {
    const server = createServer(async (req, res) => {
      if (req.url.startsWith('/location/ip')) {
        asked.push(req.url);
        res.writeHead(503, { 'Content-Type': 'text/plain' });
        res.end('busy');
      } else if (req.url === '/' || req.url.startsWith('/charmwalk.html')) {
        res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
        res.end(await readFile(file));
      } else if (req.url === '/favicon.ico') {
        res.writeHead(204);
        res.end();
      } else {
        res.writeHead(404);
        res.end();
      }
    });
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

// Frames the game has finished; waits for `more` beyond the current count.
async function waitFrames(page, more, timeout = 60000) {
  const now = await page.evaluate(() => Module.charmwalkFrames || 0);
  await page.waitForFunction((n) => (Module.charmwalkFrames || 0) >= n, now + more, { timeout });
}

async function loadGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => (Module.charmwalkFrames || 0) > 0 || window.charmwalkLog.some((l) => /abort|page error/i.test(l)),
    null, { timeout: 120000 });
  const broken = await page.evaluate(() => window.charmwalkLog.filter((l) => /abort|page error/i.test(l)));
  if (broken.length) fail('the game did not start: ' + broken.join(' | '));
  await waitFrames(page, 30);
}

// How many distinct colours (in 4-bit steps) and how much of the picture is not the commonest one.
async function pictureStats(page, png) {
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const key = (px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const top = Math.max(...counts.values());
    return { colours: counts.size, otherThanCommonest: 1 - top / (px.length / 4), width: c.width, height: c.height };
  }, png.toString('base64'));
}

async function checkRenders(page) {
  const scene = await page.evaluate(() => Module.charmwalkScene);
  const png = await page.locator('#canvas').screenshot();
  await writeFile(path.join(out, 'first-scene.png'), png);
  const stats = await pictureStats(page, png);
  console.log(`scene "${scene}": ${stats.width}x${stats.height}, ${stats.colours} colours, ` +
              `${(stats.otherThanCommonest * 100).toFixed(1)}% not the commonest`);
  if (!scene) fail('no active scene');
  if (stats.colours < 16 || stats.otherThanCommonest < 0.05) fail('the canvas is blank');
  return scene;
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id })) });
}

const pointer = (page) => page.evaluate(() => Module.charmwalkPointer);

async function checkTouches(page, cdp) {
  const a = { id: 1, x: 120, y: 600 };
  await touch(cdp, 'touchStart', [a]);
  await waitFrames(page, 3);
  const down = await pointer(page);
  if (!down.held || down.touches !== 1) fail('a finger down is not a held primary pointer: ' + JSON.stringify(down));
  // Drag it to the right, as a swipe.
  for (let x = 140; x <= 360; x += 20) {
    await touch(cdp, 'touchMove', [{ ...a, x }]);
    await waitFrames(page, 1);
  }
  const dragged = await pointer(page);
  if (!(dragged.x > down.x + 100)) fail(`the drag did not move the pointer: ${down.x} -> ${dragged.x}`);
  // A second finger joins and moves: it is counted as a touch, and the first stays the primary
  // pointer.
  const b = { id: 2, x: 200, y: 300 };
  await touch(cdp, 'touchStart', [{ ...a, x: 360 }, b]);
  await waitFrames(page, 2);
  await touch(cdp, 'touchMove', [{ ...a, x: 360 }, { ...b, x: 60, y: 100 }]);
  await waitFrames(page, 2);
  const two = await pointer(page);
  if (!two.held || two.touches !== 2) fail('the second finger is not counted as a touch: ' + JSON.stringify(two));
  if (Math.abs(two.x - dragged.x) > 2 || Math.abs(two.y - dragged.y) > 2) {
    fail(`the second finger moved the primary pointer: ${JSON.stringify(dragged)} -> ${JSON.stringify(two)}`);
  }
  await touch(cdp, 'touchEnd', []);
  await waitFrames(page, 3);
  const up = await pointer(page);
  if (up.held || up.touches !== 0) fail('lifting the fingers did not release the pointer: ' + JSON.stringify(up));
  // A tap, as on a phone.
  await page.touchscreen.tap(270, 480);
  await waitFrames(page, 3);
  console.log(`touch: down at (${down.x.toFixed(0)}, ${down.y.toFixed(0)}), dragged to x ${dragged.x.toFixed(0)}, ` +
              'second finger counted, released, tapped');
}

async function checkPrefsKept(page, url) {
  const token = 'kept-' + Date.now();
  const synced = await page.evaluate(() => Module.ccall('charmwalk_prefs_synced', 'number', [], []));
  await page.evaluate((t) => Module.ccall('charmwalk_prefs_set_string', null, ['string', 'string'], ['WebTestToken', t]), token);
  await page.waitForFunction((n) => Module.ccall('charmwalk_prefs_synced', 'number', [], []) > n, synced, { timeout: 20000 });
  await loadGame(page, url);
  const back = await page.evaluate(() => Module.ccall('charmwalk_prefs_get_string', 'string', ['string'], ['WebTestToken']));
  if (back !== token) fail(`the preference was not kept across the reload: "${back}" instead of "${token}"`);
  console.log('preferences: kept across a reload');
}

async function checkHttp(page, origin) {
  const line = 'LocalCityGet: the location request failed (HTTP 503)';
  await page.waitForFunction((l) => window.charmwalkLog.some((x) => x.includes(l)), line, { timeout: 20000 })
    .catch(() => fail('the game did not report the HTTP answer; its log: ' + JSON.stringify(asked)));
  if (!asked.some((u) => u.startsWith('/location/ip?ak='))) fail('the location request never reached the server');
  console.log(`http: the game asked ${origin}${asked[0].split('?')[0]} and saw its 503`);
}

// The playable level's steps: tap to start, play until a result shows. Beside its end panel, the
// level ends with the game's result line on the console.
function resultLine(page) {
  return page.evaluate(() => window.charmwalkLog.find((l) => l.startsWith('result {')) || null);
}

const PLAY_STEPS = [
  async function tapsToStart(page) {
    await page.touchscreen.tap(VIEW.width / 2, VIEW.height * 0.6);
    await waitFrames(page, 60);
    if (await resultLine(page)) fail('the level ended at the first tap');
    await writeFile(path.join(out, 'play-start.png'), await page.locator('#canvas').screenshot());
  },
  async function dragsToSteer(page, cdp) {
    // A finger drags her to the right and lifts, as a player steers.
    const f = { id: 3, x: 270, y: 700 };
    await touch(cdp, 'touchStart', [f]);
    await waitFrames(page, 2);
    for (let x = 280; x <= 330; x += 5) {
      await touch(cdp, 'touchMove', [{ ...f, x }]);
      await waitFrames(page, 1);
    }
    await touch(cdp, 'touchEnd', []);
    await waitFrames(page, 100);
    await writeFile(path.join(out, 'play.png'), await page.locator('#canvas').screenshot());
  },
  async function reachesAResult(page) {
    await page.waitForFunction(() => window.charmwalkLog.some((l) => l.startsWith('result {')), null, { timeout: 180000 });
    const line = await resultLine(page);
    const result = JSON.parse(line.slice('result '.length));
    if (result.scene !== 'Level1' || !['win', 'loss'].includes(result.outcome)) fail('an odd result: ' + line);
    console.log(`play: ${line}`);
  },
];

async function main() {
  if (!existsSync(page_file)) fail(`${page_file} is missing: build it with cmake --build --preset web`);
  await mkdir(out, { recursive: true });
  const server = await serve(page_file);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const url = `${origin}/charmwalk.html?CHARMWALK_LOCATION_SERVICE_URL=${encodeURIComponent(origin)}`;
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--autoplay-policy=no-user-gesture-required'],
  });
  const log = [];
  try {
    const context = await browser.newContext({ viewport: VIEW, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
    const page = await context.newPage();
    page.on('console', (m) => log.push(`[${m.type()}] ${m.text()}`));
    page.on('pageerror', (e) => log.push(`[pageerror] ${e.message}`));
    const cdp = await context.newCDPSession(page);
    const started = Date.now();
    await loadGame(page, url);
    console.log(`started in ${((Date.now() - started) / 1000).toFixed(1)} s`);
    await checkRenders(page);
    await checkTouches(page, cdp);
    await checkPrefsKept(page, url);
    await checkHttp(page, origin);
    for (const step of PLAY_STEPS) {
      await step(page, cdp);
      console.log(`play: ${step.name}`);
    }
    console.log('browser test passed');
  } finally {
    await writeFile(path.join(out, 'console.log'), log.join('\n') + '\n');
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error('browser test failed: ' + e.message);
  console.error(`(the page's console is in ${path.join(out, 'console.log')})`);
  process.exit(1);
});
