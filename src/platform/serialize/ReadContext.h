// ReadContext: state while objects are built from a scene or template file. It carries the
// file and JSON path for error messages, and the object references that are resolved once the
// whole tree exists.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Component;
class GameObject;

using Json = nlohmann::ordered_json;

// Where a component's values were set: its entry, then each override of it, in reading order.
struct ComponentPlace {
  Component* component = nullptr;
  std::string file;
  std::string jsonPath;             // of the component entry or the override
  std::vector<std::string> fields;  // the fields given there
};

struct ReadContext {
  std::string file;
  std::string jsonPath;  // e.g. /objects/0/components/1/fields/speed
  std::vector<GameObject*> tops;  // the file's top-level objects: reference paths start at one of these
  std::vector<std::function<bool(ReadContext&)>> fixups;
  std::string error;
  std::vector<ComponentPlace>* places = nullptr;  // filled when a checker asks, shared with templates
  // {"id": N} names any live object only in a copy of a live object, which writes its references
  // out of the copy so. In a file it names an object this read made, never one that happens to
  // have that id in the running game.
  bool liveIds = false;
  std::shared_ptr<std::unordered_set<int>> made = std::make_shared<std::unordered_set<int>>();  // shared with templates

  bool failed() const { return !error.empty(); }
  // Records the first error: "file: /json/path: expected ..., got ...". Returns false.
  bool Fail(const std::string& expected, const Json* got = nullptr);
  // Object at a reference path ("Root/Child/Leaf") among tops, or null.
  GameObject* Resolve(const std::string& path) const;
  // Object at an index path: tops[indices[0]], then its child indices[1], and so on; or null.
  GameObject* Resolve(const std::vector<int>& indices) const;
};

// A scoped step into the JSON path.
class JsonPathScope {
 public:
  JsonPathScope(ReadContext& ctx, const std::string& step) : ctx_(ctx), size_(ctx.jsonPath.size()) { ctx.jsonPath += "/" + step; }
  ~JsonPathScope() { ctx_.jsonPath.resize(size_); }
  JsonPathScope(const JsonPathScope&) = delete;
  JsonPathScope& operator=(const JsonPathScope&) = delete;

 private:
  ReadContext& ctx_;
  size_t size_;
};

struct WriteContext {
  const GameObject* root = nullptr;  // references inside this subtree are written as paths
};

}  // namespace engine
