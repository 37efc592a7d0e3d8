// Runs before main: where the game finds its package (embedded in the page, at /package) and keeps
// the player's data (an IndexedDB-backed folder, read back in before the game starts).
Module['arguments'] = (Module['arguments'] || []).concat(['--package', '/package', '--data-dir', '/persist/charmwalk']);
Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('charmwalk-persist');
  FS.syncfs(true, function (error) {
    if (error) console.warn('charmwalk: the saved data could not be read: ' + error);
    try { FS.mkdir('/persist/charmwalk'); } catch (e) { /* there already */ }
    removeRunDependency('charmwalk-persist');
  });
}]);
