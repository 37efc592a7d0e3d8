// The browser's StoreSync: the data folder is an IDBFS mount (set up by the page before main,
// see src/app/web/pre.js); each write copies it to IndexedDB. One copy runs at a time; writes
// during it are folded into one more copy after it. Without storage (the page keeps the folder in
// memory, having said so once) there is nothing to copy to; a copy that fails is reported once,
// not at every save.
#include <emscripten.h>

#include <string>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/StoreSync.h"

namespace engine {
namespace {
// clang-format off
EM_JS(void, SyncPersistentFiles, (), {
  if (typeof FS === 'undefined' || !FS.syncfs || Module.charmwalkStorage !== 'indexeddb') return;
  var state = Module.charmwalkSync || (Module.charmwalkSync = {running: false, again: false, done: 0, failed: 0});
  if (state.running) { state.again = true; return; }
  state.running = true;
  FS.syncfs(false, function (error) {
    state.running = false;
    if (error) {
      if (state.failed++ === 0) console.warn('charmwalk: saving the preferences to IndexedDB failed: ' + error);
    } else {
      state.done++;
    }
    if (state.again) { state.again = false; _charmwalk_sync_again(); }
  });
});
// clang-format on
}  // namespace

void StoreSync::Written() { SyncPersistentFiles(); }

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void charmwalk_sync_again() { engine::StoreSync::Written(); }

// The page's door to the store, for the browser test and for a player's console: a string
// preference by key, written as the game writes it, and an integer one read.
extern "C" EMSCRIPTEN_KEEPALIVE void charmwalk_prefs_set_string(const char* key, const char* value) {
  engine::PlayerPrefs::SetString(key, value);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* charmwalk_prefs_get_string(const char* key) {
  static std::string value;
  value = engine::PlayerPrefs::GetString(key, "");
  return value.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int charmwalk_prefs_get_int(const char* key, int fallback) {
  return engine::PlayerPrefs::GetInt(key, fallback);
}

// How many copies to IndexedDB have finished (the test waits for its write to land).
extern "C" EMSCRIPTEN_KEEPALIVE int charmwalk_prefs_synced() {
  return EM_ASM_INT({ return Module.charmwalkSync ? Module.charmwalkSync.done : 0; });
}
