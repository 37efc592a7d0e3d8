/*
 * Maps instance ids to live objects; the constructor adds the entry and the destructor removes it,
 * so a stale id finds null.
 */
#include "platform/object/Object.h"

#include <unordered_map>

namespace engine {
namespace {

// Main-thread only, as is every engine object.
std::unordered_map<int, Object*>& Registry() {
  static std::unordered_map<int, Object*> registry;
  return registry;
}
// Incremented before use, so the first id is 1 and 0 can mean no object.
int g_lastId = 0;

}  // namespace

Object::Object() : instanceId_(++g_lastId) { Registry().emplace(instanceId_, this); }

Object::~Object() {
  ForgetLookups();
  Registry().erase(instanceId_);
}

Object* Object::FindById(int instanceId) {
  auto it = Registry().find(instanceId);
  return it == Registry().end() ? nullptr : it->second;
}

int Object::LiveCount() { return static_cast<int>(Registry().size()); }

}  // namespace engine
