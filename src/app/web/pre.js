// Runs before main: where the game finds its package (embedded in the page, at /package) and keeps
// the player's data (an IndexedDB-backed folder, read back in before the game starts).
Module['arguments'] = (Module['arguments'] || []).concat(['--package', '/package', '--data-dir', '/persist/charmwalk']);
// The package, inflated by the page (shell.html): a u32 index length, the JSON index
// [[path, size], ...], then the files' bytes (scripts/web/assemble-page.py).
function charmwalkUnpack() {
  var blob = Module['charmwalkPackage'];
  if (!blob) return;
  Module['charmwalkPackage'] = null;
  var indexLength = new DataView(blob.buffer, blob.byteOffset, blob.byteLength).getUint32(0, true);
  var index = JSON.parse(new TextDecoder().decode(blob.subarray(4, 4 + indexLength)));
  var at = 4 + indexLength;
  index.forEach(function (entry) {
    var path = '/package/' + entry[0];
    FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
    FS.writeFile(path, blob.subarray(at, at + entry[1]));
    at += entry[1];
  });
}

// The settings' CHARMWALK_* overrides (docs/settings.md) come from the page's query, as they come
// from the environment on the desktop: charmwalk.html?CHARMWALK_LOCATION_SERVICE_URL=...
function charmwalkSettingsFromQuery() {
  if (typeof location === 'undefined' || !location.search) return;
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (/^CHARMWALK_[A-Z0-9_]+$/.test(name)) ENV[name] = value;
  });
}

// charmwalk.html?frame-time=0.01 steps the game by that many seconds a frame, however long the
// browser's frames take, as the desktop's --screenshot runs do: frame N is then the same moment of
// the game in both (the browser test compares them). &hold=N stops it after frame N, until the page
// moves Module.charmwalkHoldAt on.
function charmwalkClockFromQuery() {
  if (typeof location === 'undefined' || !location.search) return;
  var query = new URLSearchParams(location.search);
  var frameTime = parseFloat(query.get('frame-time'));
  if (frameTime > 0 && frameTime < 1) Module['charmwalkFrameTime'] = frameTime;
  var hold = parseInt(query.get('hold'), 10);
  if (hold > 0) Module['charmwalkHoldAt'] = hold;
}

// Where the player's data lives: a folder on IndexedDB (IDBFS) when the browser gives the page
// storage; a folder in memory when it has none (no IndexedDB) or refuses it (a sandboxed frame, a
// private window's policy). Then the game plays as ever, the page says once on screen that the
// progress will not be kept, and the store's writes copy nothing (StoreSyncWeb.cpp).
function charmwalkIndexedDb() {
  try {
    if (typeof indexedDB !== 'undefined' && indexedDB) return indexedDB;
    if (typeof window === 'object') return window.indexedDB || window.mozIndexedDB || window.webkitIndexedDB || window.msIndexedDB || null;
  } catch (e) { /* the getter itself refused */ }
  return null;
}

function charmwalkWithoutStorage(reason) {
  Module['charmwalkStorage'] = 'memory';
  Module['charmwalkStorageReason'] = reason;
  console.warn('charmwalk: no storage for the page (' + reason + '): progress is kept in memory only');
  if (typeof document === 'undefined' || !document.body) return;
  var notice = document.createElement('div');
  notice.id = 'charmwalk-notice';
  notice.textContent = 'Your progress will not be kept: this browser gives the page no storage.';
  notice.setAttribute('role', 'status');
  // At the foot of the screen, clear of the counters and the start button.
  notice.style.cssText = 'position:fixed;left:8px;right:8px;bottom:8px;padding:10px 12px;border-radius:8px;' +
    'background:rgba(0,0,0,0.72);color:#fff;font:15px sans-serif;text-align:center;pointer-events:none;' +
    'transition:opacity 1s;z-index:10';
  document.body.appendChild(notice);
  // It lets taps through to the game, and stays until the player has read it and played on: it
  // fades five seconds after the first touch (however long the game took to start).
  var fade = function () {
    window.removeEventListener('pointerdown', fade, true);
    setTimeout(function () { notice.style.opacity = '0'; }, 5000);
    setTimeout(function () { notice.remove(); }, 6000);
  };
  window.addEventListener('pointerdown', fade, true);
}

Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
  charmwalkUnpack();
  charmwalkSettingsFromQuery();
  charmwalkClockFromQuery();
  FS.mkdir('/persist');
  var memory = function (reason) {
    charmwalkWithoutStorage(reason);
    try { FS.unmount('/persist'); } catch (e) { /* not mounted */ }
    FS.mount(MEMFS, {}, '/persist');
    try { FS.mkdir('/persist/charmwalk'); } catch (e) { /* there already */ }
  };
  if (!charmwalkIndexedDb()) {
    memory('no IndexedDB');
    return;
  }
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('charmwalk-persist');
  FS.syncfs(true, function (error) {
    if (error) {
      memory('IndexedDB refused: ' + (error.message || error));
    } else {
      Module['charmwalkStorage'] = 'indexeddb';
      try { FS.mkdir('/persist/charmwalk'); } catch (e) { /* there already */ }
    }
    removeRunDependency('charmwalk-persist');
  });
}]);
