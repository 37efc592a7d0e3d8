// The browser test: serves build/web/charmwalk.html on 127.0.0.1, opens it in Debian's Chromium
// (headless, touch screen, phone-sized), and checks what a player would see and do:
//   1. the game starts and draws its first scene (a canvas that is not one flat colour);
//   2. touches reach the game as on a phone: the first finger is the primary pointer, a second
//      finger is counted (it freezes the walk) but does not move it, lifting releases it;
//   3. a preference written in the page is still there after a reload (IndexedDB);
//   4. the game's HTTP reaches the network: the location lookup (its service set in the page's
//      query) asks this server, whose 503 the game reports;
//   5. pictures for the sheet beside the desktop's: the start panel and play at fixed frames;
//   6. a round by touch: a tap starts Level1, one finger's drags steer her along the desktop bot's
//      route to a win, the result panel pays its coins, a tap on NEXT moves on a level, and after
//      a reload the start panel shows the next level and the store holds the coins.
//   node tests/web/browser-test.mjs [path/to/charmwalk.html]
// The route comes from build/release/charmwalk --headless --autoplay (or $CHARMWALK_DESKTOP).
// Screenshots and the game's log go to build/web/browser-test/.
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFile, mkdir, writeFile } from 'node:fs/promises';
import { existsSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const page_file = path.resolve(process.argv[2] || path.join(root, 'build/web/charmwalk.html'));
const out = path.join(path.dirname(page_file), 'browser-test');
const desktop = path.resolve(process.env.CHARMWALK_DESKTOP || path.join(root, 'build/release/charmwalk'));
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
const VIEW = { width: 540, height: 960 };
const PAGE_LIMIT = 2 * 1024 * 1024;

function fail(message) {
  throw new Error(message);
}

const asked = [];
// Set once the browser runs: from then on its console is written out, whatever happens.
let consoleStarted = false;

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
      } else if (req.url.startsWith('/sandboxed.html')) {
        // The page inside a sandboxed frame, as ad containers hold it: scripts run, but the
        // frame has no origin of its own, so IndexedDB refuses.
        const inner = '/charmwalk.html' + req.url.slice('/sandboxed.html'.length);
        res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
        res.end('<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1"></head>' +
                '<body style="margin:0">' +
                `<iframe sandbox="allow-scripts" src="${inner}" style="border:0;width:${VIEW.width}px;height:${VIEW.height}px"></iframe>` +
                '</body></html>');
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
  await gameStarts(page);
}

// The game in a page or a frame has drawn 30 frames (or has said why it cannot).
async function gameStarts(page) {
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

function resultLine(page) {
  return page.evaluate(() => window.charmwalkLog.find((l) => l.startsWith('result {')) || null);
}

// The level is 1 until the store has one, as the game reads it.
const prefInt = (page, key) => page.evaluate((k) => Module.ccall('charmwalk_prefs_get_int', 'number', ['string', 'number'], [k, 1]), key);
const prefString = (page, key) => page.evaluate((k) => Module.ccall('charmwalk_prefs_get_string', 'string', ['string'], [k]), key);

// The store's copies to IndexedDB have all landed: at least one finished since `since`, none
// running and none waiting.
async function waitSynced(page, since) {
  await page.waitForFunction((n) => {
    const s = Module.charmwalkSync;
    return s && s.done > n && !s.running && !s.again;
  }, since, { timeout: 20000 });
}
const syncedCount = (page) => page.evaluate(() => (Module.charmwalkSync ? Module.charmwalkSync.done : 0));

// A point of the game's screen (pixels, y up) on the page.
function onPage(page, point) {
  return page.evaluate((p) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const s = Module.charmwalkUi.screen;
    return { x: r.left + p.x * r.width / s.width, y: r.top + (s.height - p.y) * r.height / s.height };
  }, point);
}

async function startPanel(page) {
  await page.waitForFunction(() => Module.charmwalkUi && Module.charmwalkUi.panel === 'UIStartPanel' && Module.charmwalkUi.levelText,
    null, { timeout: 60000 }).catch(() => fail('no start panel with its level text'));
  return page.evaluate(() => Module.charmwalkUi.levelText);
}

// Where the desktop's bot walks Level1: its plans, as its log gives them ("Autoplay: at z Z ...
// x@row end z: X@END ..."). Each plan holds from its z on; in it, her line is a row's x until she
// is past that row's end.
function botRoute(charmwalk) {
  const data = mkdtempSync(path.join(tmpdir(), 'charmwalk-route-'));
  try {
    const run = spawnSync(charmwalk, ['--headless', '--autoplay', '--levels', '1', '--data-dir', data], { encoding: 'utf8', timeout: 120000 });
    const plans = [];
    for (const line of (run.stdout + run.stderr).split('\n')) {
      const m = line.match(/Autoplay: at z (-?[\d.]+) .*: a win, .*; x@row end z: (.*)$/);
      if (!m) continue;
      const rows = m[2].trim().split(/\s+/).map((w) => {
        const [x, end] = w.replace('(by)', '').split('@').map(Number);
        return { x, end };
      });
      plans.push({ from: Number(m[1]), rows });
    }
    if (run.status !== 0 || !plans.length) fail(`the desktop bot gave no winning plan for Level1 (${charmwalk}, exit ${run.status})`);
    return plans;
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

// The line to hold at z: past a row's end by her own width (half a unit is plenty) she takes the next.
function routeX(plans, z) {
  const plan = [...plans].reverse().find((p) => p.from <= z) || plans[0];
  const row = plan.rows.find((r) => r.end + 0.5 >= z);
  return (row || plan.rows[plan.rows.length - 1]).x;
}

// One finger steers her along the route, as a player's would: down on the playfield, small drags
// sideways while she is off her line (slanted when close, for finer steps), still while on it,
// lifted and put down again in the middle when it nears the glass's edge. Runs until the level's
// result line.
async function steerAlong(page, cdp, plans) {
  const home = { id: 7, x: VIEW.width / 2, y: VIEW.height * 0.75 };
  let finger = null;
  let slant = 3;
  let drags = 0;
  const deadline = Date.now() + 300000;
  while (!(await resultLine(page))) {
    if (Date.now() > deadline) fail('the level did not end in five minutes of steering');
    const her = await page.evaluate(() => Module.charmwalkPlayer);
    if (her && her.walking) {
      const target = Math.min(her.maxX, Math.max(her.minX, routeX(plans, her.z)));
      const err = target - her.x;
      if (Math.abs(err) > 0.2) {
        if (!finger) {
          finger = { ...home };
          await touch(cdp, 'touchStart', [finger]);
          await waitFrames(page, 1);
        }
        const far = Math.abs(err) > 1;
        const dx = Math.sign(err) * (far ? 4 : 1);
        slant = -slant;
        const next = { ...finger, x: finger.x + dx, y: far ? finger.y : finger.y + slant };
        if (next.x < 20 || next.x > VIEW.width - 20) {
          await touch(cdp, 'touchEnd', []);
          finger = null;
        } else {
          await touch(cdp, 'touchMove', [next]);
          finger = next;
          ++drags;
        }
      }
    }
    await waitFrames(page, 1);
  }
  if (finger) await touch(cdp, 'touchEnd', []);
  return drags;
}

// A round played by touch: tap the playfield, steer along the bot's route, reach the result panel,
// take its coins and tap NEXT; then reload and find the level and the coins kept.
async function playsARound(page, cdp, url, plans, afterWin) {
  const levelText = await startPanel(page);
  const level = await prefInt(page, 'level');
  const coins = BigInt(await prefString(page, 'coinCount') || '0');
  if (levelText !== `LEVEL ${level}`) fail(`the start panel says "${levelText}" for level ${level}`);
  await page.touchscreen.tap(VIEW.width / 2, VIEW.height * 0.7);
  await page.waitForFunction(() => Module.charmwalkPlayer && Module.charmwalkPlayer.walking, null, { timeout: 20000 })
    .catch(() => fail('the tap on the start panel did not start her walk'));
  const started = Date.now();
  const drags = await steerAlong(page, cdp, plans);
  const line = await resultLine(page);
  const result = JSON.parse(line.slice('result '.length));
  console.log(`play: ${drags} drags in ${((Date.now() - started) / 1000).toFixed(0)} s; ${line}`);
  if (result.scene !== 'Level1' || result.outcome !== 'win' || !(result.payout > 0)) fail('the route did not win: ' + line);
  if (afterWin) await afterWin();

  await page.waitForFunction(() => Module.charmwalkUi.panel === 'UIResultPanel' && Module.charmwalkUi.settled, null, { timeout: 30000 })
    .catch(() => fail('no result panel after the win'));
  const paid = (coins + BigInt(result.payout)).toString();
  await page.waitForFunction((want) => Module.ccall('charmwalk_prefs_get_string', 'string', ['string'], ['coinCount']) === want,
    paid, { timeout: 20000 }).catch(() => fail(`the result panel did not pay ${result.payout} coins`));
  await waitFrames(page, 30);
  await writeFile(path.join(out, 'result-panel.png'), await page.locator('#canvas').screenshot());
  const next = await onPage(page, await page.evaluate(() => Module.charmwalkUi.button));
  const before = await syncedCount(page);
  await page.touchscreen.tap(next.x, next.y);
  await page.waitForFunction((want) => Module.ccall('charmwalk_prefs_get_int', 'number', ['string', 'number'], ['level', 1]) === want,
    level + 1, { timeout: 20000 }).catch(() => fail(`NEXT at (${next.x.toFixed(0)}, ${next.y.toFixed(0)}) did not move on a level`));
  await waitSynced(page, before);
  console.log(`play: NEXT tapped at (${next.x.toFixed(0)}, ${next.y.toFixed(0)}): level ${level} -> ${level + 1}, coins ${coins} -> ${paid}`);

  await loadGame(page, url);
  const keptText = await startPanel(page);
  const keptLevel = await prefInt(page, 'level');
  const keptCoins = await prefString(page, 'coinCount');
  await writeFile(path.join(out, 'start-after-reload.png'), await page.locator('#canvas').screenshot());
  if (keptLevel !== level + 1 || keptCoins !== paid || keptText !== `LEVEL ${level + 1}`) {
    fail(`after the reload: level ${keptLevel}, coins ${keptCoins}, "${keptText}" (wanted ${level + 1}, ${paid}, "LEVEL ${level + 1}")`);
  }
  console.log(`play: after a reload the start panel says "${keptText}" and the store holds ${keptCoins} coins`);
}

// A page without storage still plays, and says once, in words on the screen, that the progress
// will not be kept; its saves do not warn. `open` loads it (in its own browser context) and gives
// the page and the frame the game runs in.
async function playsWithoutStorage(name, open) {
  const { page, game, log } = await open();
  await gameStarts(game);
  const [storage, reason] = await game.evaluate(() => [Module.charmwalkStorage, Module.charmwalkStorageReason]);
  if (storage !== 'memory') fail(`${name}: the store is on "${storage}", not in memory`);
  const notice = await game.evaluate(() => {
    const n = document.getElementById('charmwalk-notice');
    if (!n) return null;
    const r = n.getBoundingClientRect();
    return { text: n.textContent, shown: r.width > 0 && r.height > 0 && getComputedStyle(n).opacity > 0.5 };
  });
  if (!notice || !notice.shown || !/progress will not be kept/i.test(notice.text)) {
    fail(`${name}: no notice on the screen that the progress will not be kept (${JSON.stringify(notice)})`);
  }
  await startPanel(game);
  await page.screenshot({ path: path.join(out, `no-storage-${name.replace(/\W+/g, '-')}.png`) });
  await page.touchscreen.tap(VIEW.width / 2, VIEW.height * 0.7);
  await game.waitForFunction(() => Module.charmwalkPlayer && Module.charmwalkPlayer.walking, null, { timeout: 20000 })
    .catch(() => fail(`${name}: the tap on the start panel did not start her walk`));
  // Saves go to memory without a word each.
  for (let i = 0; i < 3; ++i) {
    await game.evaluate((v) => Module.ccall('charmwalk_prefs_set_string', null, ['string', 'string'], ['WebTestToken', v]), 'memory-' + i);
    await waitFrames(game, 2);
  }
  const back = await game.evaluate(() => Module.ccall('charmwalk_prefs_get_string', 'string', ['string'], ['WebTestToken']));
  if (back !== 'memory-2') fail(`${name}: the store in memory lost a write ("${back}")`);
  const said = log.filter((l) => /no storage for the page/.test(l)).length;
  const saveWarnings = log.filter((l) => /saving the preferences|IndexedDB failed/i.test(l)).length;
  if (said !== 1 || saveWarnings !== 0) fail(`${name}: said ${said} times that there is no storage, warned ${saveWarnings} times on saving`);
  console.log(`storage, ${name} (${reason}): plays from memory; on screen: "${notice.text}"`);
  await page.context().close();
}

async function contextWithConsole(browser, init) {
  const context = await browser.newContext({ viewport: VIEW, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(`[${m.type()}] ${m.text()}`));
  return { page, log };
}

// What the page's console and requests showed over the whole run: game errors as errors, the
// rest as logs, nothing asked for that is not there, and no error per Java call.
function checkHonestConsole(log, missing) {
  if (missing.length) fail('the page asked for files that are not there: ' + missing.join(', '));
  const javaErrors = log.filter((l) => l.includes('AndroidBridge not exit'));
  if (javaErrors.length) fail(`${javaErrors.length} Java bridge errors in the console, as: ${javaErrors[0]}`);
  const mislevelled = log.filter((l) => /^\[(warning|error)\] \[info\]/.test(l) || /^\[(log|warning)\] \[error\]/.test(l) ||
                                        /^\[(log|error)\] \[warning\]/.test(l));
  if (mislevelled.length) fail(`${mislevelled.length} game log lines at the wrong level, as: ${mislevelled[0]}`);
  console.log('console: the game\'s lines at their own levels, no missing file, one line for the absent Java');
}

// What the page sends to the speakers: every node connected to a context's output is also
// connected to an analyser, sampled every 50 ms for its loudest RMS; the contexts' states are
// kept (the browser starts them suspended and the page's first touch resumes them).
function listensToAudio() {
  const probe = { analysers: [], contexts: [], peak: 0, firstState: null };
  window.charmwalkAudioProbe = probe;
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    const result = connect.call(this, target, ...rest);
    if (target instanceof AudioDestinationNode) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      probe.analysers.push(analyser);
      if (!probe.contexts.includes(this.context)) {
        probe.contexts.push(this.context);
        if (probe.firstState === null) probe.firstState = this.context.state;
      }
    }
    return result;
  };
  const samples = new Float32Array(2048);
  setInterval(() => {
    for (const analyser of probe.analysers) {
      analyser.getFloatTimeDomainData(samples);
      let sum = 0;
      for (const v of samples) sum += v * v;
      probe.peak = Math.max(probe.peak, Math.sqrt(sum / samples.length));
    }
  }, 50);
}

const audioState = (page) => page.evaluate(() => {
  const p = window.charmwalkAudioProbe;
  return { peak: p.peak, first: p.firstState, states: p.contexts.map((c) => c.state), outputs: p.analysers.length };
});

// The browser's pictures beside the desktop's at the same frames: the page steps 10 ms a frame (as
// the desktop's --screenshot runs) and holds at each frame to be taken; the start tap goes down in
// the frame after the first and lifts five frames later, as the desktop's script has it.
const SHEET = { startPanel: 300, play: 600, tap: { x: VIEW.width / 2, y: VIEW.height * 0.7 } };

async function takesSheetFrames(page, cdp, url) {
  await loadGame(page, `${url}&frame-time=0.01&hold=${SHEET.startPanel}`);
  const holdAt = async (n) => {
    await page.evaluate((f) => { Module.charmwalkHoldAt = f; }, n);
    await page.waitForFunction((f) => Module.charmwalkFrames === f, n, { timeout: 60000 });
    await page.waitForTimeout(200);  // the held frame reaches the screen
  };
  await holdAt(SHEET.startPanel);
  await writeFile(path.join(out, `browser-start-${SHEET.startPanel}.png`), await page.locator('#canvas').screenshot());
  await touch(cdp, 'touchStart', [{ id: 9, ...SHEET.tap }]);
  await holdAt(SHEET.startPanel + 5);
  await touch(cdp, 'touchEnd', []);
  await holdAt(SHEET.play);
  await writeFile(path.join(out, `browser-play-${SHEET.play}.png`), await page.locator('#canvas').screenshot());
  await page.evaluate(() => { Module.charmwalkHoldAt = 0; });
  const script = `${SHEET.startPanel + 1} down ${SHEET.tap.x} ${VIEW.height - SHEET.tap.y}\n` +
                 `${SHEET.startPanel + 6} up ${SHEET.tap.x} ${VIEW.height - SHEET.tap.y}\n`;
  await writeFile(path.join(out, 'desktop-tap.txt'), script);
  console.log(`sheet: the browser's frames ${SHEET.startPanel} and ${SHEET.play}; the desktop's tap script is desktop-tap.txt`);
}

async function main() {
  if (!existsSync(page_file)) fail(`${page_file} is missing: build it with scripts/build-web`);
  // The strictest playable-ad limit: the whole page, every level, sound and panel in it.
  const pageBytes = statSync(page_file).size;
  if (pageBytes > PAGE_LIMIT) fail(`${page_file} is ${pageBytes} bytes, over the ${PAGE_LIMIT} of 2 MB`);
  console.log(`page: ${pageBytes} bytes (the limit ${PAGE_LIMIT})`);
  if (!existsSync(desktop)) fail(`${desktop} is missing: the route comes from the desktop build's bot (scripts/web-test builds it)`);
  const plans = botRoute(desktop);
  await mkdir(out, { recursive: true });
  const server = await serve(page_file);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const url = `${origin}/charmwalk.html?CHARMWALK_LOCATION_SERVICE_URL=${encodeURIComponent(origin)}`;
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    // A phone's autoplay rule: sound may start only after a touch on the page (headless Chromium
    // lets some loads start it earlier, so the test reports the state before the first touch
    // but asks only for sound in the round).
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--autoplay-policy=user-gesture-required'],
  });
  const log = [];
  consoleStarted = true;
  try {
    const context = await browser.newContext({ viewport: VIEW, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
    await context.addInitScript(listensToAudio);
    const page = await context.newPage();
    const missing = [];
    page.on('console', (m) => log.push(`[${m.type()}] ${m.text()}`));
    page.on('pageerror', (e) => log.push(`[pageerror] ${e.message}`));
    page.on('response', (r) => { if (r.status() === 404) missing.push(r.url()); });
    const cdp = await context.newCDPSession(page);
    const started = Date.now();
    await loadGame(page, url);
    console.log(`started in ${((Date.now() - started) / 1000).toFixed(1)} s`);
    const before = await audioState(page);
    if (before.outputs === 0) fail('the page has no Web Audio output');
    console.log(`sound: Web Audio "${before.states.join(', ')}" before the first touch`);
    await checkRenders(page);
    await checkTouches(page, cdp);
    await checkPrefsKept(page, url);
    await checkHttp(page, origin);
    await takesSheetFrames(page, cdp, url);
    await loadGame(page, url);
    await page.evaluate(() => { window.charmwalkAudioProbe.peak = 0; });
    await playsARound(page, cdp, url, plans, async () => {
      const heard = await audioState(page);
      if (!heard.states.includes('running') || !(heard.peak > 0.001)) fail('the round was not heard: ' + JSON.stringify(heard));
      console.log(`sound: the round's loudest 50 ms at RMS ${heard.peak.toFixed(3)} (Web Audio ${heard.states.join(', ')})`);
    });
    const frameMs = await page.evaluate(() => Module.charmwalkFrameMs);
    if (!frameMs || !(frameMs.workAverage > 0) || !(frameMs.intervalAverage >= frameMs.workAverage * 0.5)) {
      fail('the page reports no frame time: ' + JSON.stringify(frameMs));
    }
    console.log(`frame time: ${frameMs.workAverage.toFixed(1)} ms of work a frame, one every ${frameMs.intervalAverage.toFixed(1)} ms`);
    checkHonestConsole(log, missing);
    await playsWithoutStorage('no IndexedDB', async () => {
      const { page: p, log: l } = await contextWithConsole(browser, () => {
        for (const name of ['indexedDB', 'webkitIndexedDB', 'mozIndexedDB', 'msIndexedDB']) {
          Object.defineProperty(window, name, { get: () => undefined, configurable: true });
        }
      });
      await p.goto(url);
      return { page: p, game: p, log: l };
    });
    await playsWithoutStorage('a sandboxed frame', async () => {
      const { page: p, log: l } = await contextWithConsole(browser);
      await p.goto(url.replace('/charmwalk.html', '/sandboxed.html'));
      const frame = await (await p.waitForSelector('iframe')).contentFrame();
      return { page: p, game: frame, log: l };
    });
    console.log('browser test passed');
  } finally {
    await writeFile(path.join(out, 'console.log'), log.join('\n') + '\n');
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error('browser test failed: ' + e.message);
  const consoleFile = path.join(out, 'console.log');
  if (consoleStarted && existsSync(consoleFile)) console.error(`(the page's console is in ${consoleFile})`);
  process.exit(1);
});
