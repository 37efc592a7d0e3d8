// StoreSync: told after every committed write to the preference store. On the desktop SQLite has
// synced the file already; in the browser the file lives in memory and is copied to the page's
// persistent storage (IndexedDB) from here.
#pragma once

namespace engine {

class StoreSync {
 public:
  static void Written();
};

}  // namespace engine
