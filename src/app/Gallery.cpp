/*
 * Builds a viewing stage in the running engine and plays a list of character, outfit and state
 * combinations on it. Create sets the options, builds stage, characters and labels in that order,
 * and hands the start item to Show, which switches objects on and off, starts the animators,
 * places the camera and refreshes the labels. From then on Update drives it frame by frame: a key
 * press or a used-up duration picks another index through StepInRound and passes it to Show.
 * characters_ and names_ run in parallel and items_ refers to them by index, while current_ and
 * elapsed_ hold the playing position.
 */
#include "app/Gallery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "player/Road.h"

namespace cw {

using engine::GameObject;
using engine::Vector3;
using engine::Vector4;

namespace {

// A full turn takes 360 / 40 = 9 seconds, so a two-second item shows 80 degrees of it; the angle
// carries over to the next item of the same character.
constexpr float kTurntableDegreesPerSecond = 40.0f;
constexpr int kClipFontSize = 68;

// regex_match needs the whole name to fit, so "Cloth3" gives 3 while "Cloth3_old" is refused. The
// limit of 100 matters because CollectOutfits uses the number as a slot in a vector. index may be
// written even when the result is false.
bool IsOutfitName(const std::string& name, int& index) {
  static const std::regex pattern("Cloth([0-9]+)");
  std::smatch m;
  if (!std::regex_match(name, m, pattern)) return false;
  index = std::stoi(m[1].str());
  return index < 100;
}

// Walks the whole subtree depth first, so outfits may sit at any depth. The slot is the outfit's
// own number, whatever the order of discovery: meeting Cloth3 first grows the list to four with 0
// to 2 null until they turn up. If two objects carry the same number, the one met later wins.
void CollectOutfits(engine::Transform& t, std::vector<engine::ObjectRef<GameObject>>& out) {
  for (engine::Transform* child : t.children()) {
    int index = 0;
    if (IsOutfitName(child->gameObject().name(), index)) {
      if (static_cast<int>(out.size()) <= index) out.resize(index + 1);
      out[index] = &child->gameObject();
    }
    CollectOutfits(*child, out);
  }
}

// A label of the top panel.
engine::Text* AddLabel(engine::Transform& parent, const char* name, float top, float height, int fontSize) {
  GameObject* go = GameObject::Create(name, &parent);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->anchoredPosition = {0, -top};
  // The anchors span the parent's top edge, so a width of -40 means 40 less than the parent, 20 on
  // either side. RefreshLabels takes off the same 40 when it fits the clip name; change both
  // together.
  rt->sizeDelta = {-40, height};
  auto* text = go->AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->alignment = engine::TextAnchor::MiddleCenter;
  // Long text runs past its box instead of wrapping; RefreshLabels measures it and picks a smaller
  // font.
  text->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
  text->color = {1, 1, 1, 1};
  text->outlineWidth = 3;
  text->outlineColor = {0.25f, 0.12f, 0.2f, 1};
  return text;
}

// Whether an outfit other than the first plays this state in the round (see the header).
bool ShownWithEveryOutfit(const std::string& state) {
  // The words count anywhere in the name, so "一阶段走" is a walk too.
  return state.find("走") != std::string::npos || state.find("飞吻") != std::string::npos;
}

// Whether a character whose controllers were shown already plays this state in the round.
bool ShownForEveryCharacter(const std::string& state) {
  // rfind with position 0 tests for a prefix: "walk_slow" and "idle2" match, "catwalk" and "Walk"
  // do not. The two Chinese words match at any place.
  return state.find("走") != std::string::npos || state.rfind("walk", 0) == 0 || state.rfind("idle", 0) == 0 ||
         state.find("待机") != std::string::npos;
}

// The character templates a template builds in as parts ({"template": "Characters/X"}).
void CollectParts(const engine::Json& node, std::vector<std::string>& out) {
  if (node.is_object()) {
    auto it = node.find("template");
    if (it != node.end() && it->is_string()) {
      const std::string path = it->get<std::string>();
      // 11 is the length of "Characters/", which leaves the bare name as CharacterTemplateNames
      // lists it. Repeats may pile up in out; the caller just tests for membership.
      if (path.rfind("Characters/", 0) == 0) out.push_back(path.substr(11));
    }
    // The search goes on below a matching node, so parts nested inside an override are found as
    // well.
    for (const auto& [key, value] : node.items()) CollectParts(value, out);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectParts(value, out);
  }
}

// Where the game meets a character: 0 the player, then single men, couples, the queen, her entourage.
int Rank(const std::string& name) {
  // Names are compared by prefix, so "Man2" ranks 1 with "Man". The loop's 5 and the final return
  // of 5 are the length of this list, and must change along with it.
  static const char* order[] = {"Player", "Man", "Couple", "Queen", "Entourage"};
  for (int i = 0; i < 5; ++i)
    if (name.rfind(order[i], 0) == 0) return i;
  return 5;
}

}  // namespace

// The match is exact and case-sensitive, and out keeps its old value when the text is unknown.
bool Gallery::ParseView(std::string_view text, View& out) {
  if (text == "front") out = View::Front;
  else if (text == "back") out = View::Back;
  else if (text == "side") out = View::Side;
  else if (text == "turntable") out = View::Turntable;
  else return false;
  return true;
}

std::vector<std::string> Gallery::CharacterTemplateNames() {
  std::vector<std::string> names;
  // With an error code a missing folder does not throw: the loop never starts, the list stays
  // empty and BuildCharacters falls back to the placeholder.
  std::error_code ec;
  const auto folder = engine::Resources::root() / "Characters";
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json") names.push_back(it->path().stem().string());
  }
  // Parts are gathered from every template before a name is dropped, because a part may be listed
  // ahead of the template that uses it.
  std::vector<std::string> parts;
  for (const std::string& name : names)
    if (auto prefab = engine::Resources::Load<engine::Prefab>("Characters/" + name)) CollectParts(prefab->entry(), parts);
  std::erase_if(names, [&](const std::string& n) { return std::find(parts.begin(), parts.end(), n) != parts.end(); });
  // Directory order is unspecified, so the sort makes the round repeatable. It also decides which
  // character is shown in full: AddItems treats the first one with a given set of controllers as
  // the original, and "Man" sorts before "Man2".
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    if (Rank(a) != Rank(b)) return Rank(a) < Rank(b);
    return a < b;
  });
  return names;
}

Gallery* Gallery::Create(const Options& options, std::string& error) {
  GameObject* go = GameObject::Create("Gallery");
  Gallery* g = go->AddComponent<Gallery>();
  // Both options go in before building: AddItems reads everything_ to mark the round, and
  // FrameCamera reads view_ during the first Show.
  g->view_ = options.view;
  g->everything_ = options.everything;
  g->BuildStage();
  g->BuildCharacters();
  g->BuildLabels();
  // Index 0 is in the round whatever the options, since the first character's first outfit cannot
  // be a repeat.
  int start = 0;
  if (!options.startItem.empty()) {
    start = g->Find(options.startItem);
    if (start < 0) {
      error = "no gallery item \"" + options.startItem + "\" (--gallery-list prints them)";
      GameObject::Destroy(go);
      return nullptr;
    }
  }
  g->Show(start);
  return g;
}

void Gallery::BuildStage() {
  // The level's look: its sky, key light, ambient and fog.
  GameObject* cam = GameObject::Create("Main Camera");
  auto* camera = cam->AddComponent<engine::Camera>();
  // FrameCamera reads this angle back to work out its distance, so a change here moves the camera
  // and keeps the figure's framing.
  camera->fieldOfView = 50;
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 600;
  camera->isMain = true;
  camera->skyTopColor = {0.45f, 0.72f, 0.98f, 1};
  camera->skyHorizonColor = {1.0f, 0.83f, 0.76f, 1};
  camera_ = camera;

  GameObject* light = GameObject::Create("Directional Light");
  light->transform().set_position({0, 20, 0});
  light->transform().set_eulerAngles({48, -35, 0});
  auto* l = light->AddComponent<engine::Light>();
  l->color = {1.0f, 0.94f, 0.84f, 1};
  l->intensity = 0.72f;

  // These settings are shared by the whole renderer, not owned by the gallery, and nothing here
  // puts the earlier ones back.
  engine::RenderSettings::State& rs = engine::RenderSettings::Mutable();
  rs.ambientSkyColor = {0.55f, 0.58f, 0.7f, 1};
  rs.ambientGroundColor = {0.48f, 0.4f, 0.45f, 1};
  rs.fog = true;
  // The fog has the colour of the sky's horizon and is complete at 320, well inside the far plane
  // of 600, so distant ground fades into the sky before it is clipped.
  rs.fogColor = {1.0f, 0.83f, 0.76f, 1};
  rs.fogStartDistance = 70;
  rs.fogEndDistance = 320;
  rs.toonBands = 3;

  // A straight slab of the road, its top at y = 0 where the characters stand. The road builds
  // when its object wakes, so the data goes in while the object is still switched off.
  GameObject* road = GameObject::Create("Road");
  road->SetActive(false);
  auto* r = road->AddComponent<Road>();
  r->NodeCount = 24;
  r->Width = 6;
  r->Height = 1.5f;
  r->LineWidth = 0.3f;
  r->LineLength = 5;
  // The nodes lie 1.5 below the stage and Height is 1.5, which brings the top to y = 0. Change the
  // two together, or the feet sink or float.
  r->PathNodes = {{0, -1.5f, -30}, {0, -1.5f, -10}, {0, -1.5f, 10}, {0, -1.5f, 30}};
  r->TopMaterial = engine::Resources::Load<engine::Material>("Top");
  r->ForntMaterial = engine::Resources::Load<engine::Material>("Front");
  r->LeftMaterial = engine::Resources::Load<engine::Material>("Right");
  r->LineMaterial = engine::Resources::Load<engine::Material>("Line");
  if (!r->TopMaterial || !r->ForntMaterial || !r->LeftMaterial || !r->LineMaterial)
    engine::Log::Warning("Gallery: a road material is missing from the package; the road draws plain");
  road->SetActive(true);

  // The calm ground far below, for depth.
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().set_position({0, -60, 150});
  ground->transform().set_localScale({120, 1, 120});
  ground->AddComponent<engine::MeshFilter>()->primitive = "Plane";
  ground->AddComponent<engine::MeshRenderer>()->material = engine::Resources::Load<engine::Material>("Materials/Ground");
}

void Gallery::BuildLabels() {
  GameObject* root = GameObject::Create("GalleryCanvas");
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 100;  // over any canvas a character carries

  GameObject* panel = GameObject::Create("Panel", &root->transform());
  auto* prt = panel->AddComponent<engine::RectTransform>();
  prt->anchorMin = {0, 1};
  prt->anchorMax = {1, 1};
  prt->pivot = {0.5f, 1};
  prt->anchoredPosition = {0, 0};
  prt->sizeDelta = {0, 250};
  auto* shade = panel->AddComponent<engine::Image>();
  shade->color = {0.2f, 0.1f, 0.2f, 0.35f};
  shade->raycastTarget = false;

  // Offsets count down from the panel's top: the title fills 20 to 80, the clip 88 to 178 and the
  // detail 186 to 230, all within the panel's 250.
  title_ = AddLabel(panel->transform(), "Character", 20, 60, 44);
  clip_ = AddLabel(panel->transform(), "Clip", 88, 90, kClipFontSize);
  detail_ = AddLabel(panel->transform(), "Detail", 186, 44, 28);
}

void Gallery::BuildCharacters() {
  // Carries the controller sets met so far from one AddItems call to the next, so a later
  // character can be recognised as a repeat.
  std::vector<std::string> controllersShown;
  for (const std::string& name : CharacterTemplateNames()) {
    if (!AddCharacter(name)) continue;
    AddItems(static_cast<int>(characters_.size()) - 1, controllersShown);
  }
  // AddItems makes at least one item per character, so this holds only when no character could be
  // built. After the placeholder items_ cannot be empty, which currentItem and RefreshLabels rely
  // on.
  if (items_.empty()) {
    engine::Log::Warning("Gallery: no character templates under Resources/Characters; showing a placeholder figure");
    AddPlaceholder();
    AddItems(static_cast<int>(characters_.size()) - 1, controllersShown);
  }
  // With every root off, the first Show sees an inactive root and treats its item as a new
  // character, even though current_ is already 0.
  for (const Character& c : characters_)
    if (GameObject* go = c.root.Get()) go->SetActive(false);
}

// On false nothing has been added, which keeps characters_ and names_ at the same length and
// index.
bool Gallery::AddCharacter(const std::string& name) {
  auto prefab = engine::Resources::Load<engine::Prefab>("Characters/" + name);
  if (!prefab) {
    engine::Log::Error("Gallery: cannot load the character template Characters/" + name + "; skipped");
    return false;
  }
  GameObject* go = GameObject::Instantiate(*prefab);
  if (!go) {
    engine::Log::Error("Gallery: cannot build the character template Characters/" + name + "; skipped");
    return false;
  }
  // Whatever placement the template holds is replaced: the road's top and the camera's target are
  // both laid out around the origin.
  go->transform().set_position({0, 0, 0});
  go->transform().set_rotation(engine::math::Identity());
  Character c;
  c.name = name;
  c.root = go;
  for (engine::Animator* a : go->GetComponentsInChildren<engine::Animator>(true)) {
    c.animators.push_back(a);
    // An animator without a controller stays in the list; the loops over animators test for this
    // and pass it by.
    if (!a->runtimeAnimatorController())
      engine::Log::Warning("Gallery: an animator of " + name + " (on \"" + a->gameObject().name() + "\") has no controller");
  }
  CollectOutfits(go->transform(), c.outfits);
  // Framing from the rest pose of what draws (outfit parts may be placed only in the first frame,
  // so the extent is kept within sensible bounds).
  bool any = false;
  engine::Bounds b;
  for (engine::MeshRenderer* r : go->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (!r->filter() || !r->filter()->sharedMesh()) continue;
    const engine::Bounds rb = r->worldBounds();
    // The first box is taken as it is; growing a default one instead would mix in whatever extent
    // that starts with.
    if (!any) b = rb;
    else {
      b.Encapsulate(rb.min());
      b.Encapsulate(rb.max());
    }
    any = true;
  }
  if (any) {
    // Taking in the origin measures height from the floor: a box from y 0.5 to 3 counts as 3 high,
    // not 2.5. The clamp then bounds it, so a figure of 1 x 3 x 0.4 becomes 1.2 x 3 x 1. With
    // nothing to draw, the default size stays.
    const Vector3 lo = glm::min(b.min(), Vector3(0)), hi = glm::max(b.max(), Vector3(0));
    c.size = glm::clamp(hi - lo, Vector3(1.2f, 2.5f, 1.0f), Vector3(10, 5, 10));
  }
  characters_.push_back(std::move(c));
  names_.push_back(name);
  return true;
}

void Gallery::AddPlaceholder() {
  // A figure of primitives on the shared bone layout, standing in until characters are built.
  GameObject* root = GameObject::Create("Placeholder");
  auto skin = std::make_shared<engine::Material>(engine::ShaderKind::Lit, Vector4(1.0f, 0.82f, 0.72f, 1));
  auto cloth = std::make_shared<engine::Material>(engine::ShaderKind::Lit, Vector4(0.85f, 0.45f, 0.6f, 1));
  struct Part {
    const char* primitive;
    Vector3 pos, scale;
    bool isSkin;
  };
  const Part parts[] = {
      {"Cylinder", {0, 1.85f, 0}, {0.7f, 0.55f, 0.45f}, false},   // torso
      {"Sphere", {0, 2.7f, 0}, {0.62f, 0.62f, 0.62f}, true},      // head
      {"Sphere", {0, 2.85f, -0.08f}, {0.66f, 0.45f, 0.66f}, false},  // hair
      {"Cube", {-0.16f, 0.7f, 0}, {0.2f, 1.4f, 0.22f}, false},     // legs
      {"Cube", {0.16f, 0.7f, 0}, {0.2f, 1.4f, 0.22f}, false},
      {"Cube", {-0.48f, 1.75f, 0}, {0.14f, 0.8f, 0.14f}, true},    // arms
      {"Cube", {0.48f, 1.75f, 0}, {0.14f, 0.8f, 0.14f}, true},
  };
  for (const Part& p : parts) {
    GameObject* part = GameObject::Create("Part", &root->transform());
    part->transform().set_localPosition(p.pos);
    part->transform().set_localScale(p.scale);
    part->AddComponent<engine::MeshFilter>()->primitive = p.primitive;
    part->AddComponent<engine::MeshRenderer>()->material = p.isSkin ? skin : cloth;
  }
  // Animators and outfits stay empty and the size keeps its default, so AddItems gives this figure
  // a single item with outfit -1, no state and the minimum duration.
  Character c;
  c.name = "Placeholder";
  c.root = root;
  characters_.push_back(std::move(c));
  names_.push_back("Placeholder");
}

// Adds one item for every pair of outfit and state, outfit by outfit, and decides which of them
// belong to the round. The character must already be in characters_.
void Gallery::AddItems(int characterIndex, std::vector<std::string>& controllersShown) {
  const Character& c = characters_[characterIndex];
  // The states of every animator of the character (a couple has two), each name once; and which
  // controllers, as one key ("NpcMan+NpcWoman" for a couple).
  std::vector<std::string> states, controllers;
  for (const auto& ref : c.animators) {
    engine::Animator* a = ref.Get();
    if (!a || !a->runtimeAnimatorController()) continue;
    const auto& controller = *a->runtimeAnimatorController();
    // The path is the better identity; the name serves for a controller that has none.
    controllers.push_back(controller.resourcePath().empty() ? controller.name() : controller.resourcePath());
    for (const engine::AnimatorState& s : a->runtimeAnimatorController()->states())
      if (std::find(states.begin(), states.end(), s.name) == states.end()) states.push_back(s.name);
  }
  // Sorting makes the key independent of the order in which the animators were found.
  std::sort(controllers.begin(), controllers.end());
  std::string key;
  for (const std::string& name : controllers) key += (key.empty() ? "" : "+") + name;
  // A character without controllers has an empty key and is never taken for a repeat.
  const bool seenBefore =
      !key.empty() && std::find(controllersShown.begin(), controllersShown.end(), key) != controllersShown.end();
  if (!key.empty() && !seenBefore) controllersShown.push_back(key);
  // The empty state lets the loops below still make an item for a character that cannot play
  // anything.
  if (states.empty()) states.push_back("");
  std::vector<int> outfits;
  // Gaps are left out but the numbers stay: slots 0, null, 2 give outfits 0 and 2.
  for (int k = 0; k < static_cast<int>(c.outfits.size()); ++k)
    if (c.outfits[k].Get()) outfits.push_back(k);
  if (outfits.empty()) outfits.push_back(-1);
  bool firstOutfit = true;
  for (int outfit : outfits) {
    const size_t first = items_.size();
    bool anyInRound = false;
    for (const std::string& s : states) {
      // Both limits must pass unless everything is asked for. On a repeated character's second
      // outfit, "走" passes both, "飞吻" fails as no walk or idle, and "idle" fails because the
      // outfit is not the first.
      bool inRound = everything_ || ((firstOutfit || ShownWithEveryOutfit(s)) && (!seenBefore || ShownForEveryCharacter(s)));
      items_.push_back({characterIndex, outfit, s, StateSeconds(c, s), inRound});
      anyInRound = anyInRound || inRound;
    }
    if (!anyInRound) items_[first].inRound = true;  // every outfit and character shows at least once
    firstOutfit = false;
  }
}

std::vector<const Gallery::Item*> Gallery::round() const {
  // The pointers lead into items_ and hold as long as that vector is not changed.
  std::vector<const Item*> out;
  for (const Item& item : items_)
    if (item.inRound) out.push_back(&item);
  return out;
}


float Gallery::StateSeconds(const Character& c, const std::string& state) const {
  float seconds = 0;
  for (const auto& ref : c.animators) {
    engine::Animator* a = ref.Get();
    if (!a || !a->runtimeAnimatorController()) continue;
    const auto& controller = *a->runtimeAnimatorController();
    const int i = controller.FindState(state);
    if (i < 0) continue;
    const engine::AnimatorState& s = controller.states()[i];
    if (!s.clip) continue;
    // The absolute value makes a state played backwards count like a forward one, and a speed near
    // zero is taken as 1 to avoid dividing by it. A 6 s clip at speed -2 lasts 3 s; a 3 s clip at
    // speed 2 would last 1.5 s and is raised to the minimum of 2.
    const float speed = std::abs(s.speed) > 1e-3f ? std::abs(s.speed) : 1.0f;
    seconds = std::max(seconds, s.clip->length() / speed);
  }
  // With several animators the longest wins, so neither partner of a couple is cut short.
  return std::max(seconds, kMinimumItemSeconds);
}

std::string Gallery::ItemName(const Item& item) const {
  // Find reads this form back, including the empty state of "Placeholder:-:".
  return names_[item.character] + ":" + (item.outfit < 0 ? std::string("-") : std::to_string(item.outfit)) + ":" + item.state;
}

int Gallery::Find(std::string_view itemName) const {
  std::string_view parts[3];
  int n = 0;
  size_t from = 0;
  // Splits at the first two colons at most, so a colon inside the state's name survives: "A:0:b:c"
  // gives "A", "0" and "b:c". n ends as the number of parts given, and parts not given are not
  // compared.
  while (n < 2) {
    const size_t colon = itemName.find(':', from);
    if (colon == std::string_view::npos) break;
    parts[n++] = itemName.substr(from, colon - from);
    from = colon + 1;
  }
  parts[n++] = itemName.substr(from);
  // A shorter name takes the first match of the round.
  for (bool roundOnly : {true, false}) {
    // The first pass looks at the round, the second at all items, so a full name still reaches a
    // combination the round leaves out.
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
      const Item& item = items_[i];
      if (roundOnly && !item.inRound) continue;
      if (names_[item.character] != parts[0]) continue;
      if (n >= 2) {
        const std::string outfit = item.outfit < 0 ? "-" : std::to_string(item.outfit);
        // An empty outfit stands for "-": "Queen::idle" finds the same item as "Queen:-:idle", but
        // matches nothing on a character that has outfits.
        if (!(parts[1] == outfit || (parts[1].empty() && item.outfit < 0))) continue;
      }
      if (n >= 3 && item.state != parts[2]) continue;
      return i;
    }
  }
  return -1;
}

void Gallery::Show(int index) {
  if (items_.empty()) return;
  // Wraps any index into the list. C++ keeps the sign in a remainder, hence the addition: with 5
  // items, -1 becomes 4 and 5 becomes 0.
  index = ((index % static_cast<int>(items_.size())) + static_cast<int>(items_.size())) % static_cast<int>(items_.size());
  const Item& item = items_[index];
  // Must be worked out before current_ and the active flags change below, since it compares with
  // what was on stage until now.
  const bool newCharacter = item.character != items_[current_].character || !characters_[item.character].root.Get() ||
                            !characters_[item.character].root.Get()->activeSelf();
  current_ = index;
  elapsed_ = 0;
  for (int i = 0; i < static_cast<int>(characters_.size()); ++i)
    if (GameObject* go = characters_[i].root.Get()) go->SetActive(i == item.character);
  Character& c = characters_[item.character];
  if (newCharacter) turn_ = 0;
  // A step of a column ("bridge1") hangs below its origin, under the tread the player walks
  // over; lift it onto the stage so it can be seen.
  if (GameObject* go = c.root.Get()) go->transform().set_position({0, item.state == "bridge1" ? 1.0f : 0.0f, 0});
  // Null slots are numbers the template lacks. Outfit -1 occurs only when no slot is filled, so it
  // hides nothing.
  for (int k = 0; k < static_cast<int>(c.outfits.size()); ++k)
    if (GameObject* o = c.outfits[k].Get()) o->SetActive(k == item.outfit);
  // The badge over the heroine's head is the title of the outfit shown, as in play.
  if (GameObject* go = c.root.Get(); go && item.outfit >= 0)
    if (engine::Transform* badge = go->transform().Find("Canvas/Title"))
      if (auto* image = badge->gameObject().GetComponent<engine::Image>())
        if (auto sprite = engine::Resources::Load<engine::Sprite>("UI/Sprites/Title" + std::to_string(item.outfit))) {
          // The size follows from the sprite, so it is set second. If no title sprite loads, the
          // badge keeps the picture it had.
          image->sprite = sprite;
          image->SetNativeSize();
        }
  for (const auto& ref : c.animators) {
    engine::Animator* a = ref.Get();
    if (!a || !a->runtimeAnimatorController()) continue;
    // A partner without the state (the couple's man has no "一阶段走") stands in its default one.
    const auto& controller = *a->runtimeAnimatorController();
    // Starting at time 0 restarts the state even when the item before used the same one, as with
    // two outfits in one walk.
    if (controller.FindState(item.state) >= 0) a->Play(item.state, -1, 0.0f);
    else if (controller.defaultState() >= 0) a->Play(controller.states()[controller.defaultState()].name, -1, 0.0f);
  }
  FrameCamera(c);
  // Comes last because the labels read current_, elapsed_ and the animators, and pass over
  // animators that are not active.
  RefreshLabels();
  engine::Log::Info("Gallery: " + ItemName(item) + " (" + std::to_string(index + 1) + "/" + std::to_string(items_.size()) + ")");
}

void Gallery::FrameCamera(const Character& c) {
  engine::Camera* cam = camera_.Get();
  if (!cam) return;
  // Fit the figure and the panel over its head (the height plus 0.8) between a little road below
  // the feet and the labels across the top fifth of the screen: by the vertical field of view,
  // and by the horizontal one for a wide group.
  const float tanHalf = std::tan(glm::radians(cam->fieldOfView * 0.5f));
  // The floor keeps the division below finite when the view has no width yet.
  const float aspect = std::max(cam->aspect(), 0.1f);
  const float width = std::max(c.size.x, c.size.z);
  const float height = c.size.y + 0.8f;
  // The larger of the two distances fits both ways, and half the width is added for the part of a
  // group that stands nearer the camera. For size 1.2 x 3 x 1 the height is 3.8 and tanHalf about
  // 0.466, giving 5.6 + 0.6 = 6.2, unless a very narrow screen makes the width decide.
  const float distance = std::max(height * 0.69f / tanHalf, width * 0.65f / (tanHalf * aspect)) + width * 0.5f;
  // Yaw is measured from +z towards +x, so the front view stands 30 degrees to the side. The
  // turntable uses the same camera, because Update turns the figure instead.
  float yaw = 30, pitch = 8;
  switch (view_) {
    case View::Front:
    case View::Turntable: break;
    case View::Back: yaw = 180; pitch = 22; break;
    case View::Side: yaw = 90; break;
  }
  // The view spans 0.69 of the height either way from this point, ignoring the tilt: from -0.10 to
  // 1.28 of the height. The 0.28 above the head is about a fifth of the 1.38 in view, the room the
  // labels need.
  const Vector3 target(0, height * 0.59f, 0);
  const float cp = std::cos(glm::radians(pitch));
  const Vector3 dir(std::sin(glm::radians(yaw)) * cp, std::sin(glm::radians(pitch)), std::cos(glm::radians(yaw)) * cp);
  // The position goes first, as LookAt turns the camera from where it stands. dir has length 1, so
  // distance is the true distance to the target.
  cam->transform().set_position(target + dir * distance);
  cam->transform().LookAt(target);
}

void Gallery::RefreshLabels() {
  const Item& item = items_[current_];
  const Character& c = characters_[item.character];
  if (engine::Text* t = title_.Get())
    t->SetText(c.name + (item.outfit >= 0 ? "  ·  outfit " + std::to_string(item.outfit) : std::string()));
  // The clip that is playing (a state may move on by its exit time); the state's until the first update.
  std::string clipName = item.state.empty() ? "(no clips)" : item.state;
  bool loop = false;
  // The first active animator that has the state and reports a clip names it; a partner standing
  // in its default state is passed over.
  for (const auto& ref : c.animators) {
    engine::Animator* a = ref.Get();
    if (!a || !a->isActiveAndEnabled() || !a->runtimeAnimatorController() ||
        a->runtimeAnimatorController()->FindState(item.state) < 0)
      continue;
    const auto& infos = a->GetCurrentAnimatorClipInfo(0);
    if (infos.empty() || !infos.front().clip) continue;
    clipName = infos.front().clip->name();
    loop = a->GetCurrentAnimatorStateInfo(0).loop;
    break;
  }
  // This runs every frame, so the text is measured again only when the name has changed.
  if (engine::Text* t = clip_.Get(); t && t->GetText() != clipName) {
    // Long names ("终点动画1（女王npc胜利）") shrink to the width of the screen.
    t->SetText(clipName);
    // Back to full size before measuring, or a short name after a long one would stay small.
    t->fontSize = kClipFontSize;
    engine::Canvas* canvas = engine::Canvas::RootOf(t->gameObject());
    // 750 is the width assumed when the label has no root canvas.
    const float room = (canvas ? canvas->canvasSize().x : 750.0f) - 40;
    const float width = t->preferredWidth();
    // With 710 of room and a text 1000 wide, 68 x 0.71 gives size 48. Below 20 it shrinks no
    // further, so a name wider than about 2414 runs over.
    if (width > room) t->fontSize = std::max(20, static_cast<int>(kClipFontSize * room / width));
  }
  if (engine::Text* t = detail_.Get()) {
    char buf[96];
    // The position counts all items, not those of the round, so the number jumps where the round
    // skips some.
    std::snprintf(buf, sizeof buf, "%d / %zu   %.1f / %.1f s%s", current_ + 1, items_.size(), elapsed_, item.duration,
                  loop ? "   loop" : "");
    // The state is spelled out only when the clip above it has a different name.
    t->SetText(item.state.empty() || clipName == item.state ? buf : "state " + item.state + "   " + buf);
  }
}

int Gallery::StepInRound(int steps, bool byCharacter) const {
  const int n = static_cast<int>(items_.size());
  if (byCharacter) {
    // The characters with items in the round, in order; then the first such item of the one wanted.
    std::vector<int> order;
    for (const Item& item : items_)
      if (item.inRound && std::find(order.begin(), order.end(), item.character) == order.end()) order.push_back(item.character);
    if (order.empty()) return current_;
    const int m = static_cast<int>(order.size());
    // AddItems leaves every character at least one item in the round, so the current one is found
    // here even if its present item is outside the round.
    const int at = static_cast<int>(std::find(order.begin(), order.end(), items_[current_].character) - order.begin());
    // Wraps both ways: with three characters, one step back from the first is (-1 % 3 + 3) % 3 =
    // 2, the last.
    const int wanted = order[((at + steps) % m + m) % m];
    for (int i = 0; i < n; ++i)
      if (items_[i].inRound && items_[i].character == wanted) return i;
    return current_;
  }
  int at = current_;
  const int direction = steps < 0 ? -1 : 1;
  for (int left = std::abs(steps); left > 0; --left) {
    // Searches up to n places on, which ends at the starting item itself, so a round of one item
    // returns to it. With 5 items and a round of 0 and 3, a step on from 0 gives 3, and from 3 it
    // passes 4 and wraps to 0. Starting outside the round, it lands on the nearest round item that
    // way.
    for (int step = 1; step <= n; ++step) {
      const int i = ((at + direction * step) % n + n) % n;
      if (items_[i].inRound) {
        at = i;
        break;
      }
    }
  }
  return at;
}

void Gallery::Update() {
  if (items_.empty()) return;
  // By hand: Right, Space or a tap for the next item, Left for the one before, Down and Up for
  // the next and previous character.
  using engine::Input;
  using engine::Key;
  // -1 means no key; StepInRound returns valid indices only. The tests form one chain, so several
  // keys in a frame make one jump.
  int jump = -1;
  if (Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::Space) || Input::GetMouseButtonDown(0)) jump = StepInRound(1, false);
  else if (Input::GetKeyDown(Key::Left)) jump = StepInRound(-1, false);
  else if (Input::GetKeyDown(Key::Down)) jump = StepInRound(1, true);
  else if (Input::GetKeyDown(Key::Up)) jump = StepInRound(-1, true);
  if (jump >= 0) {
    Show(jump);
    return;
  }
  elapsed_ += engine::Time::deltaTime();
  if (elapsed_ >= items_[current_].duration) {
    // A start item from outside the round therefore plays once, and the gallery then carries on
    // with the round. Time beyond the duration is dropped, as Show sets elapsed_ to 0.
    Show(NextInRound());
    return;
  }
  if (view_ == View::Turntable) {
    // The remainder keeps the angle below 360 however long an item runs; at 60 frames a second it
    // grows by about 0.67 degrees a frame.
    turn_ = std::fmod(turn_ + kTurntableDegreesPerSecond * engine::Time::deltaTime(), 360.0f);
    if (GameObject* go = characters_[items_[current_].character].root.Get()) go->transform().set_eulerAngles({0, turn_, 0});
  }
  // Needed every frame for the running time, and because a state can move on to another clip by
  // itself.
  RefreshLabels();
}

}  // namespace cw
