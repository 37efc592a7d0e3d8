/*
 * Builds object trees from JSON entries in two passes: ReadObject creates objects, components and
 * children depth first, then RunFixups runs the reference work queued in the context. A template
 * goes through the same ReadObject with a context of its own, and the instance's entry is then
 * applied on top. Errors travel in ctx.error, not in the returned pointer, since a half-built
 * object is still returned so that it can be handed to EndLoad.
 */
#include "platform/serialize/SceneReader.h"


#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/LayerMask.h"
#include "platform/resources/FileContents.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/ComponentRegistry.h"

namespace engine {
namespace {

// Counts templates inside templates, not objects: depth 0 to 15 passes and 16 fails. A template
// whose top entry is an instance of itself never creates an object, so the limit on object depth
// would not stop it.
constexpr int kMaxTemplateDepth = 16;

// The entry must be an object, as the callers check first. An unknown key is refused rather than
// ignored, and the error path ends in that key: "colour" in the first object gives
// /objects/0/colour.
bool OnlyKeys(const Json& entry, std::initializer_list<const char*> allowed, ReadContext& ctx, const char* what) {
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    bool known = false;
    for (const char* key : allowed) known = known || it.key() == key;
    if (!known) {
      JsonPathScope scope(ctx, it.key());
      std::string keys;
      for (const char* key : allowed) keys += std::string(keys.empty() ? "" : ", ") + key;
      return ctx.Fail(std::string("one of the keys of ") + what + " (" + keys + ")");
    }
  }
  return true;
}

// For the level checker: the component's values were (also) set by this entry or override.
void NotePlace(Component& component, const Json& entry, ReadContext& ctx) {
  // Copies the file and path as they stand, so a template's entry is noted under the template's
  // file and an override under the file that holds it. Needs ctx.places to be set.
  ComponentPlace place{&component, ctx.file, ctx.jsonPath, {}};
  if (entry.contains("fields") && entry["fields"].is_object())
    for (auto it = entry["fields"].begin(); it != entry["fields"].end(); ++it) place.fields.push_back(it.key());
  ctx.places->push_back(std::move(place));
}

// What a component entry or an override sets: the enabled flag and the fields.
bool ReadComponentValues(Component& component, const ComponentType& type, const Json& entry, ReadContext& ctx) {
  // A const Json may be indexed only with a key it has, so contains comes before the brackets. A
  // missing key leaves the component's value as it is.
  if (entry.contains("enabled")) {
    JsonPathScope enabledScope(ctx, "enabled");
    bool enabled = true;
    if (!FieldCodec<bool>::Read(enabled, entry["enabled"], ctx)) return false;
    component.set_enabled(enabled);
  }
  if (ctx.places) NotePlace(component, entry, ctx);
  if (!entry.contains("fields")) return true;
  JsonPathScope fieldsScope(ctx, "fields");
  return ReadFields(type.fields, component, entry["fields"], ctx, type.name);
}

}  // namespace

// Sets only what the entry gives, so an instance whose entry has just a name keeps the template's
// position. On an error the values set so far stay.
bool SceneReader::ReadTransformAndFlags(const Json& entry, GameObject& go, ReadContext& ctx) {
  if (entry.contains("name")) {
    JsonPathScope scope(ctx, "name");
    if (!entry["name"].is_string()) return ctx.Fail("a string", &entry["name"]);
    go.set_name(entry["name"].get<std::string>());
  }
  if (entry.contains("active")) {
    JsonPathScope scope(ctx, "active");
    bool active = true;
    if (!FieldCodec<bool>::Read(active, entry["active"], ctx)) return false;
    go.SetActive(active);
  }
  if (entry.contains("layer")) {
    JsonPathScope scope(ctx, "layer");
    const Json& layer = entry["layer"];
    int index = -1;
    if (layer.is_string()) index = LayerMask::NameToLayer(layer.get<std::string>());
    else if (layer.is_number_integer()) index = layer.get<int>();
    if (index < 0 || index > 31) return ctx.Fail("a layer name or a layer number 0..31", &layer);
    go.set_layer(index);
  }
  Transform& t = go.transform();
  Vector3 v;
  Quaternion q;
  if (entry.contains("position")) {
    JsonPathScope scope(ctx, "position");
    if (!FieldCodec<Vector3>::Read(v, entry["position"], ctx)) return false;
    t.set_localPosition(v);
  }
  if (entry.contains("rotation")) {
    JsonPathScope scope(ctx, "rotation");
    if (!FieldCodec<Quaternion>::Read(q, entry["rotation"], ctx)) return false;
    t.set_localRotation(q);
  }
  if (entry.contains("scale")) {
    JsonPathScope scope(ctx, "scale");
    if (!FieldCodec<Vector3>::Read(v, entry["scale"], ctx)) return false;
    t.set_localScale(v);
  }
  return true;
}

// Builds the template's tree first, then applies the instance's entry: transform and flags,
// components, children, overrides. Overrides come last, so they can also reach components and
// children that this entry added. Null means no object was made; any other failure must be read
// from ctx.
GameObject* SceneReader::ReadTemplateInstance(const Json& entry, Transform* parent, Scene& scene, ReadContext& ctx, int depth) {
  if (!OnlyKeys(entry, {"template", "name", "active", "layer", "position", "rotation", "scale", "components", "children", "overrides"}, ctx,
                "a template instance"))
    return nullptr;
  JsonPathScope scope(ctx, "template");
  if (!entry["template"].is_string()) {
    ctx.Fail("a template resource path", &entry["template"]);
    return nullptr;
  }
  const std::string path = entry["template"].get<std::string>();
  if (depth >= kMaxTemplateDepth) {
    ctx.Fail("templates nested less than " + std::to_string(kMaxTemplateDepth) + " deep (does \"" + path + "\" contain itself?)");
    return nullptr;
  }
  auto prefab = Resources::Load<Prefab>(path);
  if (!prefab) {
    ctx.Fail("a template at resource path \"" + path + "\"");
    return nullptr;
  }
  // The template's own references are relative to its own top object.
  ReadContext inner;
  // With the template's file and an empty JSON path, errors inside the template point there. The
  // made set is shared, so objects built here count as made by the whole read.
  inner.file = prefab->file();
  inner.places = ctx.places;
  inner.liveIds = ctx.liveIds;
  inner.made = ctx.made;
  GameObject* go = ReadObject(prefab->entry(), parent, scene, inner, depth + 1);
  if (go) {
    // These references are resolved before the instance's name is applied, because paths start
    // with the name of a top object. For a template top "Lamp" and an instance named "Lamp2",
    // "Lamp/Bulb" is found only while the object is still called Lamp.
    inner.tops = {go};
    RunFixups(inner);
  }
  // ReadObject returns null only after recording an error, so go is not null beyond this check.
  if (inner.failed()) {
    ctx.error = inner.error;
    return go;  // the caller drops the half-built tree
  }
  // The other keys lie beside "template", not under it, so that step comes off the path:
  // /objects/0/template becomes /objects/0, and a bad position is reported at /objects/0/position.
  ctx.jsonPath.resize(ctx.jsonPath.size() - std::string("/template").size());
  // Added components and overrides are this file's: their references are paths of this file, so
  // an instance's field can name an object placed elsewhere in the scene.
  bool ok = ReadTransformAndFlags(entry, *go, ctx);
  if (ok && entry.contains("components")) {
    JsonPathScope components(ctx, "components");
    ok = ReadComponents(entry["components"], *go, ctx);
  }
  if (ok && entry.contains("children")) {
    JsonPathScope children(ctx, "children");
    ok = ReadChildren(entry["children"], *go, scene, ctx, depth);
  }
  if (ok && entry.contains("overrides")) {
    JsonPathScope overrides(ctx, "overrides");
    ReadOverrides(entry["overrides"], *go, ctx);
  }
  ctx.jsonPath += "/template";
  return go;
}

bool SceneReader::ReadComponents(const Json& list, GameObject& go, ReadContext& ctx) {
  if (!list.is_array()) return ctx.Fail("an array of components", &list);
  for (size_t i = 0; i < list.size(); ++i) {
    JsonPathScope item(ctx, std::to_string(i));
    const Json& c = list[i];
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      return ctx.Fail("a component {\"type\": \"Name\", \"fields\": {...}}", &c);
    if (!OnlyKeys(c, {"type", "enabled", "fields"}, ctx, "a component")) return false;
    const ComponentType* type = ComponentRegistry::Find(c["type"].get<std::string>());
    if (!type) {
      JsonPathScope typeScope(ctx, "type");
      return ctx.Fail("a registered component type", &c["type"]);
    }
    if (!ReadComponentValues(*type->add(go), *type, c, ctx)) return false;
  }
  return true;
}

bool SceneReader::ReadChildren(const Json& list, GameObject& go, Scene& scene, ReadContext& ctx, int depth) {
  if (!list.is_array()) return ctx.Fail("an array of object entries", &list);
  for (size_t i = 0; i < list.size(); ++i) {
    JsonPathScope item(ctx, std::to_string(i));
    ReadObject(list[i], &go.transform(), scene, ctx, depth);
    // Asks the context, not the pointer, since ReadObject also returns an object when reading it
    // failed halfway.
    if (ctx.failed()) return false;
  }
  return true;
}

bool SceneReader::ReadOverrides(const Json& list, GameObject& instance, ReadContext& ctx) {
  if (!list.is_array())
    return ctx.Fail("an array of overrides [{\"child\": \"Path\", \"type\": \"Name\", \"fields\": {...}}]", &list);
  for (size_t i = 0; i < list.size(); ++i) {
    JsonPathScope item(ctx, std::to_string(i));
    const Json& o = list[i];
    if (!o.is_object()) return ctx.Fail("an override {\"child\": \"Path\", \"type\": \"Name\", \"fields\": {...}}", &o);
    if (!OnlyKeys(o, {"child", "type", "enabled", "fields", "active"}, ctx, "an override")) return false;
    GameObject* target = &instance;
    if (o.contains("child")) {
      JsonPathScope childScope(ctx, "child");
      if (!o["child"].is_string()) return ctx.Fail("a path below the instance (\"Body/Label\"), \"\" for the instance itself", &o["child"]);
      const std::string path = o["child"].get<std::string>();
      if (!path.empty()) {
        Transform* t = instance.transform().Find(path);
        if (!t) return ctx.Fail("a child of the instance of \"" + instance.name() + "\" (none at \"" + path + "\")");
        target = &t->gameObject();
      }
    }
    if (o.contains("active")) {
      // An object of the instance switched on or off; with no type, that is the whole override.
      JsonPathScope activeScope(ctx, "active");
      bool active = true;
      if (!FieldCodec<bool>::Read(active, o["active"], ctx)) return false;
      target->SetActive(active);
      if (!o.contains("type") && !o.contains("enabled") && !o.contains("fields")) continue;
    }
    const ComponentType* type = nullptr;
    Component* component = nullptr;
    {
      JsonPathScope typeScope(ctx, "type");
      if (!o.contains("type") || !o["type"].is_string())
        return ctx.Fail("the type name of a component to override", o.contains("type") ? &o["type"] : nullptr);
      type = ComponentRegistry::Find(o["type"].get<std::string>());
      if (!type) return ctx.Fail("a registered component type", &o["type"]);
      std::string carried;
      for (const auto& c : target->components()) {
        // The first match in component order is taken, so an override cannot reach a second
        // component of the same type. The carried names serve the error when nothing matches, for
        // example (Light, Mover).
        if (!component && type->isInstance(*c)) component = c.get();
        if (const ComponentType* own = ComponentRegistry::Find(typeid(*c)))
          carried += (carried.empty() ? "" : ", ") + own->name;
      }
      if (!component)
        return ctx.Fail("a component that \"" + target->name() + "\" carries (" + (carried.empty() ? "none" : carried) + ")",
                        &o["type"]);
    }
    if (!ReadComponentValues(*component, *type, o, ctx)) return false;
  }
  return true;
}

// Null means nothing was created. Once the object exists, an error returns it partly built and
// already attached to its parent, so it is reachable from the root handed to EndLoad. The depth
// given is that of templates, which children pass on unchanged.
GameObject* SceneReader::ReadObject(const Json& entry, Transform* parent, Scene& scene, ReadContext& ctx, int depth) {
  if (!entry.is_object()) {
    ctx.Fail("an object entry", &entry);
    return nullptr;
  }
  // An object without a parent is level 1. A parent at level 200 gives 201 and fails, and the loop
  // stops there, so the walk up takes at most 200 steps.
  int level = 1;
  for (const Transform* t = parent; t && level <= kMaxObjectDepth; t = t->parent()) ++level;
  if (level > kMaxObjectDepth) {
    ctx.Fail("objects nested at most " + std::to_string(kMaxObjectDepth) + " deep");
    return nullptr;
  }
  if (entry.contains("template")) return ReadTemplateInstance(entry, parent, scene, ctx, depth);
  if (!OnlyKeys(entry, {"name", "active", "layer", "position", "rotation", "scale", "components", "children"}, ctx, "an object"))
    return nullptr;

  GameObject* go = Engine::Current().NewObject("GameObject", &scene);
  ctx.made->insert(go->GetInstanceID());
  // Attached before the transform is read, because position, rotation and scale in the entry are
  // local to the parent.
  if (parent) go->transform().SetParent(parent, false);
  if (!ReadTransformAndFlags(entry, *go, ctx)) return go;

  if (entry.contains("components")) {
    JsonPathScope scope(ctx, "components");
    if (!ReadComponents(entry["components"], *go, ctx)) return go;
  }
  if (entry.contains("children")) {
    JsonPathScope scope(ctx, "children");
    ReadChildren(entry["children"], *go, scene, ctx, depth);
  }
  return go;
}

bool SceneReader::RunFixups(ReadContext& ctx) {
  // The list is moved out so that a fixup cannot alter it while the loop runs. The first failure
  // stops the rest.
  auto fixups = std::move(ctx.fixups);
  ctx.fixups.clear();
  for (auto& fix : fixups)
    if (!ctx.failed() && !fix(ctx)) return false;
  return !ctx.failed();
}

bool SceneReader::ReadScene(const Json& doc, const std::string& label, Scene& scene, std::string& error,
                            const std::function<void()>& beforeAwake, std::vector<ComponentPlace>* places) {
  ReadContext ctx;
  ctx.file = label;
  ctx.places = places;
  Engine& engine = Engine::Current();
  engine.BeginLoad();
  std::vector<GameObject*> built;
  if (!doc.is_object()) {
    ctx.Fail("a scene {\"name\": ..., \"objects\": [...]}", &doc);
  } else if (OnlyKeys(doc, {"name", "objects"}, ctx, "a scene")) {
    if (!doc.contains("objects") || !doc["objects"].is_array()) {
      JsonPathScope scope(ctx, "objects");
      ctx.Fail("an array of object entries");
    } else {
      JsonPathScope scope(ctx, "objects");
      const Json& list = doc["objects"];
      for (size_t i = 0; i < list.size() && !ctx.failed(); ++i) {
        JsonPathScope item(ctx, std::to_string(i));
        // A half-built object goes into the list as well, so that EndLoad receives it when the
        // load failed.
        if (GameObject* go = ReadObject(list[i], nullptr, scene, ctx, 0)) built.push_back(go);
      }
    }
  }
  if (!ctx.failed()) {
    // References are resolved only after the whole list is read, so the first object can refer to
    // the last.
    ctx.tops = built;
    RunFixups(ctx);
  }
  // Skipped after an error, so a bad file does not cost the caller its old scenes.
  if (!ctx.failed() && beforeAwake) beforeAwake();
  engine.EndLoad(built, !ctx.failed());
  error = ctx.error;
  return !ctx.failed();
}

bool SceneReader::ReadSceneFile(const std::filesystem::path& file, Scene& scene, std::string& error,
                                const std::function<void()>& beforeAwake, std::vector<ComponentPlace>* places) {
  const auto doc = ReadJsonFile(file, error);  // read once a load: not worth keeping
  if (!doc) {
    error = file.string() + ": " + error;
    return false;
  }
  return ReadScene(*doc, file.string(), scene, error, beforeAwake, places);
}

// Runs the passes of ReadScene for one entry, with that object as the only top, so a reference
// path must start with its name. On failure a partly built object still goes to EndLoad, and the
// caller gets null.
GameObject* SceneReader::Instantiate(const Json& entry, const std::string& label, Transform* parent, std::string& error,
                                     bool liveIds) {
  ReadContext ctx;
  ctx.file = label;
  ctx.liveIds = liveIds;
  Engine& engine = Engine::Current();
  Scene* scene = parent ? parent->gameObject().scene() : engine.activeScene();
  if (!scene) scene = &engine.sceneManager().persistentScene();  // only while scenes are swapped
  engine.BeginLoad();
  GameObject* go = ReadObject(entry, parent, *scene, ctx, 0);
  if (go && !ctx.failed()) {
    ctx.tops = {go};
    RunFixups(ctx);
  }
  std::vector<GameObject*> built;
  if (go) built.push_back(go);
  engine.EndLoad(built, go && !ctx.failed());
  error = ctx.error;
  return ctx.failed() ? nullptr : go;
}

}  // namespace engine
