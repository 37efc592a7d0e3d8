#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/object/Transform.h"
#include "platform/render/QuadBatch.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// Grows with each enable, so a canvas that is switched off and on again moves above others of the
// same sortingOrder.
int g_enableCounter = 0;

// What one walk should gather: a null quads or targets list switches that half of the work off.
// scale is handed to PopulateQuads.
struct Walk {
  std::vector<UiQuad>* quads = nullptr;
  std::vector<Graphic*>* targets = nullptr;
  float scale = 1;
  // Quads come out in world space (screen pixels for a screen canvas); a world-space canvas maps
  // them into its own plane instead, and lifts them to 3D when it draws.
  const Matrix4* toCanvas = nullptr;
};

// WalkTree adds the groups of the canvas object itself, so the walk must start from its parent's
// effect; starting from the object's own would multiply its alpha in twice.
CanvasGroup::Effect ParentEffect(const GameObject& go) {
  const GameObject* parent = go.ParentObject();
  return parent ? CanvasGroup::EffectOn(*parent) : CanvasGroup::Effect{};
}

// The groups of one object over what its ancestors' groups made.
CanvasGroup::Effect Combine(const GameObject& go, CanvasGroup::Effect inherited) {
  CanvasGroup::Effect own;
  bool ignoreParents = false;
  bool any = false;
  for (const auto& c : go.components()) {
    auto* group = ObjectCast<CanvasGroup>(c.get());
    if (!group || !group->enabled() || group->IsDestroying()) continue;
    any = true;
    own.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    own.interactable = own.interactable && group->interactable;
    own.blocksRaycasts = own.blocksRaycasts && group->blocksRaycasts;
    ignoreParents = ignoreParents || group->ignoreParentGroups;
  }
  if (!any) return inherited;
  if (ignoreParents) return own;
  return {inherited.alpha * own.alpha, inherited.interactable && own.interactable,
          inherited.blocksRaycasts && own.blocksRaycasts};
}

// Walks an active subtree from its root down; children are active when they are active themselves.
// A quad's drawing state as a batch command (its texture and material moved out); the caller
// places its corners.
QuadCommand CommandOf(UiQuad& q) {
  // The corners stay in q, and both callers read them after this call. A second call on the same
  // quad would find its texture and material gone.
  QuadCommand c;
  c.uvs = q.uvs;
  c.color = q.color;
  c.texture = std::move(q.texture);
  c.material = std::move(q.material);
  c.local = q.local;
  return c;
}

// parentRect: the parent's rectangle (its ParentRect()), which the hit test's walk hands down
// so that no rectangle is worked out again from the root; null: each works out its own.
void WalkTree(GameObject& go, const Walk& walk, CanvasGroup::Effect inherited, const Rect* parentRect = nullptr) {
  if (!go.activeSelf() || go.IsDestroying()) return;
  const CanvasGroup::Effect group = Combine(go, inherited);
  for (const auto& c : go.components()) {
    if (auto* rt = ObjectCast<RectTransform>(c.get())) {
      if (parentRect) rt->SyncLayoutIn(*parentRect);
      else rt->SyncLayout();
      break;
    }
  }
  for (const auto& c : go.components()) {
    auto* g = ObjectCast<Graphic>(c.get());
    if (!g || !g->enabled() || g->IsDestroying()) continue;
    if (walk.targets && g->raycastTarget && group.blocksRaycasts) walk.targets->push_back(g);
    if (!walk.quads || group.alpha <= 0) continue;
    const size_t first = walk.quads->size();
    g->PopulateQuads(*walk.quads, walk.scale);
    if (walk.quads->size() == first) continue;
    const Matrix4 toWorld =
        walk.toCanvas ? *walk.toCanvas * go.transform().localToWorldMatrix() : go.transform().localToWorldMatrix();
    // An effect material places itself over the graphic's whole rectangle.
    Rect area;
    if (g->material) {
      const RectTransform* rt = g->rectTransform();
      area = rt ? rt->rect() : Rect();
    }
    for (size_t i = first; i < walk.quads->size(); ++i) {
      UiQuad& q = (*walk.quads)[i];
      if (g->material) {
        q.material = g->material;
        for (int k = 0; k < 4; ++k)
          q.local[k] = {area.width != 0 ? (q.corners[k].x - area.x) / area.width : 0.0f,
                        area.height != 0 ? (q.corners[k].y - area.y) / area.height : 0.0f};
      }
      for (Vector2& corner : q.corners) {
        const Vector4 w = toWorld * Vector4(corner.x, corner.y, 0, 1);
        corner = {w.x, w.y};
      }
      q.color.a *= group.alpha;
    }
  }
  // Only the hit test's walk hands rectangles down: drawing runs the graphics' own code, which
  // may resize what it draws.
  Rect own;
  const Rect* handed = nullptr;
  if (!walk.quads) {
    if (const RectTransform* rt = go.GetComponent<RectTransform>()) own = parentRect ? rt->RectIn(*parentRect) : rt->rect();
    handed = &own;
  }
  for (Transform* child : go.transform().children()) WalkTree(child->gameObject(), walk, group, handed);
}

}  // namespace

bool Canvas::isRootCanvas() const {
  GameObject* parent = gameObject().ParentObject();
  return !parent || parent->GetComponentInParent<Canvas>() == nullptr;
}

Canvas* Canvas::RootOf(const GameObject& go) {
  Canvas* root = nullptr;
  // The climb does not stop at the first canvas found: each one further up replaces it, so the
  // outermost is returned.
  for (const GameObject* g = &go; g; g = g->ParentObject())
    if (auto* c = g->GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) {
    GameObject* parent = gameObject().ParentObject();
    Canvas* root = parent ? RootOf(*parent) : nullptr;
    return root ? root->scaleFactor() : 1.0f;
  }
  if (!scaleWithScreenSize || renderMode == RenderMode::WorldSpace) return 1.0f;
  const ScaleInputs in{Screen::width(), Screen::height(), referenceResolution, matchWidthOrHeight};
  if (scale_ > 0 && in == scaleInputs_) return scale_;
  const float w = static_cast<float>(std::max(1, Screen::width()));
  const float h = static_cast<float>(std::max(1, Screen::height()));
  const float rw = std::max(1.0f, referenceResolution.x);
  const float rh = std::max(1.0f, referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logW = std::log2(w / rw);
  const float logH = std::log2(h / rh);
  scaleInputs_ = in;
  scale_ = std::exp2(logW + (logH - logW) * match);
  return scale_;
}

Vector2 Canvas::canvasSize() const {
  if (renderMode == RenderMode::WorldSpace) {
    const auto* rt = GetComponent<RectTransform>();
    return rt ? rt->sizeDelta : Vector2{100, 100};
  }
  const float s = scaleFactor();
  // At factor 2 a screen 1500 pixels wide is 750 units wide.
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

void Canvas::ApplyScreenPose() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  Transform& t = transform();
  const float s = scaleFactor();
  t.set_rotation(math::Identity());
  t.set_position({Screen::width() * 0.5f, Screen::height() * 0.5f, 0});
  Vector3 parentScale{1, 1, 1};
  if (Transform* p = t.parent()) parentScale = p->lossyScale();
  // The parent's scale is divided out so the object ends up at s overall: s 2 under a parent
  // scaled by 4 needs a local scale of 0.5. A parent axis near zero counts as 1 to keep the result
  // finite.
  const auto safe = [](float v) { return std::abs(v) < 1e-12f ? 1.0f : v; };
  t.set_localScale({s / safe(parentScale.x), s / safe(parentScale.y), s / safe(parentScale.z)});
}

void Canvas::CollectQuads(std::vector<UiQuad>& out) {
  ApplyScreenPose();
  // WalkTree looks only at each object's own active flag, so inactive ancestors above the canvas
  // have to be ruled out here.
  if (!gameObject().activeInHierarchy()) return;
  WalkTree(gameObject(), Walk{&out, nullptr, scaleFactor()}, ParentEffect(gameObject()));
}

void Canvas::CollectRaycastTargets(std::vector<Graphic*>& out) {
  ApplyScreenPose();
  if (!gameObject().activeInHierarchy()) return;
  WalkTree(gameObject(), Walk{nullptr, &out, scaleFactor()}, ParentEffect(gameObject()));
}

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
  std::vector<Canvas*> out;
  RootCanvasesInOrder(out);
  return out;
}

void Canvas::RootCanvasesInOrder(std::vector<Canvas*>& out) {
  out.clear();
  for (const ObjectRef<Canvas>& ref : EventSystem::Canvases()) {
    Canvas* c = ref.Get();
    if (c && c->isActiveAndEnabled() && !c->IsDestroying() && c->isRootCanvas() &&
        c->renderMode != RenderMode::WorldSpace)
      out.push_back(c);
  }
  // A stable insertion sort: a handful of canvases, and no buffer to allocate (stable_sort's).
  const auto before = [](const Canvas* a, const Canvas* b) {
    // enableOrder_ settles ties: with orders 5, 0 and 5, the canvas at 0 comes first, then the two
    // at 5 in the order they were enabled.
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableOrder_ < b->enableOrder_;
  };
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

void Canvas::OnEnable() {
  enableOrder_ = ++g_enableCounter;
  if (auto* rt = GetComponent<RectTransform>()) rt->canvas_ = ObjectRef<Canvas>(this);
  EventSystem::AddCanvas(this);
  if (drawerToken_ == 0) {
    // The drawers hold a weak reference, so one called after the canvas is gone does nothing.
    ObjectRef<Canvas> self(this);
    drawerToken_ = QuadBatch::AddDrawer(QuadSpace::Screen, 0, [self] {
      if (Canvas* c = self.Get()) c->Draw();
    });
    // The render mode may change while enabled, so both passes ask.
    worldDrawerToken_ = QuadBatch::AddDrawer(QuadSpace::World, 0, [self] {
      if (Canvas* c = self.Get()) c->DrawInWorld();
    });
  }
}

void Canvas::OnDisable() {
  // The link is cleared only while it still names this canvas, so one set by another canvas is
  // kept.
  if (auto* rt = GetComponent<RectTransform>(); rt && rt->canvas_.id() == GetInstanceID()) rt->canvas_ = ObjectRef<Canvas>();
  EventSystem::RemoveCanvas(this);
  if (drawerToken_ != 0) QuadBatch::RemoveDrawer(drawerToken_);
  if (worldDrawerToken_ != 0) QuadBatch::RemoveDrawer(worldDrawerToken_);
  // Zero tokens let the next OnEnable add the drawers again.
  drawerToken_ = worldDrawerToken_ = 0;
}

// Several canvases may call this in one frame; EventSystem acts on the first call only.
void Canvas::Update() { EventSystem::ProcessFrame(); }

void Canvas::DrawInWorld() {
  if (renderMode != RenderMode::WorldSpace || !isRootCanvas() || !isActiveAndEnabled() || IsDestroying() ||
      !gameObject().activeInHierarchy())
    return;
  const Matrix4 toWorld = transform().localToWorldMatrix();
  // The walk takes every corner into the canvas's own plane, where 2D quads are enough. toWorld
  // below then puts the flat result back with the canvas's position, rotation and scale.
  const Matrix4 toCanvas = transform().worldToLocalMatrix();
  worldQuads_.clear();
  WalkTree(gameObject(), Walk{&worldQuads_, nullptr, 1.0f, &toCanvas}, ParentEffect(gameObject()));
  for (UiQuad& q : worldQuads_) {
    QuadCommand c = CommandOf(q);
    c.space = QuadSpace::World;
    for (int i = 0; i < 4; ++i) c.corners[i] = Vector3(toWorld * Vector4(q.corners[i], 0, 1));
    QuadBatch::Draw(std::move(c));
  }
}

void Canvas::Draw() {
  // The bottom canvas draws them all, so a sorting order changed at run time takes effect.
  RootCanvasesInOrder(drawOrder_);
  if (drawOrder_.empty() || drawOrder_.front() != this) return;
  screenQuads_.clear();
  for (Canvas* c : drawOrder_) c->CollectQuads(screenQuads_);
  for (UiQuad& q : screenQuads_) {
    QuadCommand c = CommandOf(q);
    for (int i = 0; i < 4; ++i) c.corners[i] = Vector3(q.corners[i], 0);
    QuadBatch::Draw(std::move(c));
  }
  // The textures stay referenced by the commands; the scratch copies let go of theirs.
  screenQuads_.clear();
}

void Canvas::Register() {
  ComponentRegistry::Register<Canvas>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace engine
