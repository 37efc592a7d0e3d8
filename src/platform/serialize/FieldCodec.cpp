#include "platform/serialize/FieldCodec.h"

#include <cstdint>

#include "platform/object/GameObject.h"
#include "platform/serialize/SceneWriter.h"

namespace engine {

GameObject* ObjectOfRef(Object* target) {
  if (!target) return nullptr;
  if (auto* go = dynamic_cast<GameObject*>(target)) return go;
  if (auto* c = dynamic_cast<Component*>(target)) return &c->gameObject();
  return nullptr;
}

Json WriteObjectRef(Object* target, WriteContext& ctx) {
  GameObject* go = ObjectOfRef(target);
  if (!go) return nullptr;
  if (ctx.root && go->transform().IsChildOf(&ctx.root->transform())) {
    // By child indices in the copy, not by names: siblings may share a name.
    std::vector<int> indices;
    bool inCopy = true;
    // Climbs from the target to the root, putting each position in front of those found so far.
    // For the second included child of the root's first included child this gives [1], then [0,
    // 1], and with the root's own 0 added below, [0, 0, 1].
    for (const Transform* t = &go->transform(); t != &ctx.root->transform() && inCopy; t = t->parent()) {
      const GameObject& parent = t->parent()->gameObject();
      inCopy = SceneWriter::IncludesChild(parent, t->gameObject());
      int index = 0;
      for (const Transform* sibling : t->parent()->children()) {
        if (sibling == t) break;
        // Siblings left out of the copy are not counted, as they take no slot there.
        if (SceneWriter::IncludesChild(parent, sibling->gameObject())) ++index;
      }
      indices.insert(indices.begin(), index);
    }
    indices.insert(indices.begin(), 0);  // the copied object is the one top object
    if (inCopy) return Json{{"indices", indices}};
    // Left out of the copy: keep pointing at the original, which is going this frame.
  }
  return Json{{"id", go->GetInstanceID()}};
}

bool ReadObjectRef(const Json& j, ReadContext& ctx, std::function<bool(GameObject*, ReadContext&)> assign) {
  if (j.is_null()) return true;
  const std::string where = ctx.jsonPath;
  if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
    std::string path = j["ref"].get<std::string>();
    ctx.fixups.push_back([path, where, assign](ReadContext& c) {
      // Fixups run after the tree is read: errors they report are about the field's place.
      c.jsonPath = where;
      GameObject* go = c.Resolve(path);
      if (!go) return c.Fail("a reference to an object of this file (no object at \"" + path + "\")");
      return assign(go, c);
    });
    return true;
  }
  if (j.is_object() && j.size() == 1 && j.contains("id") && j["id"].is_number_integer()) {
    // An id is an int; a number beyond one names no object (and must not wrap onto one).
    const bool fits = j["id"].is_number_unsigned() ? j["id"].get<std::uint64_t>() <= INT32_MAX
                                                   : j["id"].get<std::int64_t>() >= INT32_MIN;
    const int id = fits ? static_cast<int>(j["id"].get<std::int64_t>()) : 0;
    ctx.fixups.push_back([id, where, assign](ReadContext& c) {
      c.jsonPath = where;
      GameObject* go = ObjectOfRef(Object::FindById(id));
      if (c.liveIds) {
        if (!go) return c.Fail("a live object with instance id " + std::to_string(id));
      } else if (!go || !c.made->contains(go->GetInstanceID())) {
        return c.Fail("an object this file made with instance id " + std::to_string(id) +
                      " ({\"ref\": \"Top/Child\"} names one of the file's objects)");
      }
      return assign(go, c);
    });
    return true;
  }
  if (j.is_object() && j.size() == 1 && j.contains("indices") && j["indices"].is_array()) {
    std::vector<int> indices;
    for (const Json& i : j["indices"]) {
      if (!i.is_number_integer()) return ctx.Fail("{\"indices\": [top, child, ...]} of whole numbers", &j);
      indices.push_back(i.get<int>());
    }
    ctx.fixups.push_back([indices, where, assign](ReadContext& c) {
      c.jsonPath = where;
      GameObject* go = c.Resolve(indices);
      if (!go) return c.Fail("a reference to an object of this file (no object at those indices)");
      return assign(go, c);
    });
    return true;
  }
  return ctx.Fail("{\"ref\": \"Top/Child\"} or null", &j);
}

}  // namespace engine
