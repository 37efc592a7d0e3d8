/*
 * Turns a live object and its subtree into the JSON entry that SceneReader builds from, by
 * recursion over the children. Objects that came from a template are written out in full as plain
 * entries, with no "template" key.
 */
#include "platform/serialize/SceneWriter.h"

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"

namespace engine {

Json SceneWriter::WriteObject(const GameObject& go, WriteContext& ctx) {
  Json entry = Json::object();
  entry["name"] = go.name();
  entry["active"] = go.activeSelf();
  entry["layer"] = go.layer();
  const Transform& t = go.transform();
  entry["position"] = FieldCodec<Vector3>::Write(t.localPosition(), ctx);
  entry["rotation"] = FieldCodec<Quaternion>::Write(t.localRotation(), ctx);
  entry["scale"] = FieldCodec<Vector3>::Write(t.localScale(), ctx);
  Json components = Json::array();
  for (const auto& c : go.components()) {
    // Leave out what was destroyed on its own; a copy of a whole object that is going is still whole.
    if (dynamic_cast<const Transform*>(c.get()) || (c->IsDestroying() && !go.IsDestroying())) continue;
    // typeid gives the most derived class, so a class derived from a registered one needs its own
    // registration to be copied.
    const ComponentType* type = ComponentRegistry::Find(typeid(*c));
    if (!type) {
      Log::Warning("Copying \"" + go.name() + "\": its component " + typeid(*c).name() + " is not registered and is left out");
      continue;
    }
    Json item = {{"type", type->name}};
    // Only false is written; without the key the reader leaves the new component's flag alone.
    if (!c->enabled()) item["enabled"] = false;
    item["fields"] = WriteFields(type->fields, static_cast<const Component&>(*c), ctx);
    components.push_back(std::move(item));
  }
  if (!components.empty()) entry["components"] = std::move(components);
  Json children = Json::array();
  for (GameObject* child : go.ChildObjects())
    if (IncludesChild(go, *child)) children.push_back(WriteObject(*child, ctx));
  if (!children.empty()) entry["children"] = std::move(children);
  return entry;
}

// Under a living parent a dying child is skipped; under a dying parent each child is taken, so the
// copy is whole.
bool SceneWriter::IncludesChild(const GameObject& parent, const GameObject& child) {
  return !child.IsDestroying() || parent.IsDestroying();
}

}  // namespace engine
