#include "platform/prefs/StoreSync.h"

namespace engine {

// SQLite's full sync made the write durable before it returned.
void StoreSync::Written() {}

}  // namespace engine
