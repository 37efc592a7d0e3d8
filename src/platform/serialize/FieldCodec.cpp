#include "platform/serialize/FieldCodec.h"

#include "platform/object/GameObject.h"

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
    std::string path = go->name();
    for (const Transform* t = go->transform().parent(); t && t->IsChildOf(&ctx.root->transform()); t = t->parent())
      path = t->gameObject().name() + "/" + path;
    return Json{{"ref", path}};
  }
  return Json{{"id", go->GetInstanceID()}};
}

bool ReadObjectRef(const Json& j, ReadContext& ctx, std::function<bool(GameObject*, ReadContext&)> assign) {
  if (j.is_null()) return true;
  const std::string where = ctx.jsonPath;
  if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
    std::string path = j["ref"].get<std::string>();
    ctx.fixups.push_back([path, where, assign](ReadContext& c) {
      GameObject* go = c.Resolve(path);
      if (!go) {
        c.jsonPath = where;
        return c.Fail("a reference to an object of this file (no object at \"" + path + "\")");
      }
      if (!assign(go, c)) {
        c.jsonPath = where;
        return false;
      }
      return true;
    });
    return true;
  }
  if (j.is_object() && j.size() == 1 && j.contains("id") && j["id"].is_number_integer()) {
    int id = j["id"].get<int>();
    ctx.fixups.push_back([id, where, assign](ReadContext& c) {
      GameObject* go = ObjectOfRef(Object::FindById(id));
      if (!go) {
        c.jsonPath = where;
        return c.Fail("a live object with instance id " + std::to_string(id));
      }
      return assign(go, c);
    });
    return true;
  }
  return ctx.Fail("{\"ref\": \"Top/Child\"} or null", &j);
}

}  // namespace engine
