/*
 * Keeps game objects and their components, wakes them, steps them frame by frame and tears them
 * down. Components enter through OnComponentAttached, which files them in per-hook lists; Activate
 * then runs Awake and OnEnable and queues Start, and RunHooks calls only those that have started.
 * Destruction is flagged with destroyPending_, usually queued by id and carried out by
 * FlushDestroys, and EraseFromLists must drop the raw pointers before objects are deleted. As a
 * hook may free objects, the code often holds instance ids and looks them up again instead of
 * keeping pointers.
 */
#include "platform/app/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/animation/AnimationTypes.h"
#include "platform/app/Application.h"
#include "platform/app/StateResets.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioTypes.h"
#include "platform/input/Input.h"
#include "platform/java/JavaRuntime.h"
#include "platform/log/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/object/GameObject.h"
#include "platform/particles/ParticleTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderTypes.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/UiTypes.h"
#include "platform/time/Time.h"

namespace engine {
namespace {
// Not owning: the constructor sets it and the destructor clears it as its last step.
Engine* g_current = nullptr;
}

// The order matters. The resets wipe the settings, the application state and the type registry, so
// they run before anything here fills them, and ConfigureJava follows Settings::Load because it
// reads settings. g_current is set first, so code called from here can already reach
// Engine::Current().
Engine::Engine(EngineDesc desc) : desc_(std::move(desc)), startTime_(std::chrono::steady_clock::now()) {
  assert(g_current == nullptr && "only one Engine at a time");
  g_current = this;
  StateResets::RunAtStart(desc_.stateResets);
  Settings::Load(Settings::Locate(desc_.settingsFile, desc_.dataDir));
  auto& app = Application::MutableState();
  app.dataPath = desc_.packageDir;
  app.persistentDataPath = desc_.dataDir;
  app.systemLanguage = desc_.systemLanguage;
  app.headless = desc_.headless;
  Screen::MutableState() = Screen::State{desc_.screenWidth, desc_.screenHeight, -2, std::nullopt};
  Resources::SetRoot(desc_.packageDir / "Resources");
  Resources::RegisterDefaultLoaders();
  // Headless runs have no sound; a muted or soundless machine gets the silent device.
  AudioDevice::Open(desc_.headless || desc_.mute);
  // One registration function per folder; each class registers itself and its fields.
  RegisterAudioTypes();
  RegisterRenderTypes();
  RegisterParticleTypes();
  RegisterUiTypes();
  RegisterPhysicsTypes();
  PhysicsWorld::Open();
  RegisterAnimationTypes();
  if (!desc_.dataDir.empty()) PlayerPrefs::Open(PrefsFileIn(desc_.dataDir));
  ConfigureJava();
  if (!desc_.packageDir.empty()) scenes_.LoadBuildList(desc_.packageDir / "Scenes");
}

// Scenes go first and the flush carries out what their unloading queued; objects_.clear() then
// frees whatever is left. g_current stays set until the end, so hooks and resets that run during
// the teardown can still call Engine::Current().
Engine::~Engine() {
  scenes_.UnloadAll();
  FlushDestroys();
  routines_.Clear();
  objects_.clear();
  PhysicsWorld::Close();  // after every collider and body has gone
  // The facilities that hooked into this engine (tweens, animators) let go of it now.
  phaseHooks_.clear();
  AudioDevice::Close();
  StateResets::RunAtEnd(desc_.stateResets);
  g_current = nullptr;
}

// The Java side finds the packaged classes and the data folder, and the program's Java
// classes take their options from the settings.
void Engine::ConfigureJava() {
  JavaRuntimeOptions java;
  if (!desc_.packageDir.empty()) java.classFolder = desc_.packageDir / "Java";
  java.properties["charmwalk.dataDir"] = desc_.dataDir.string();
  for (const auto& [setting, property] : desc_.javaSettingProperties) java.properties[property] = Settings::GetString(setting);
  JavaRuntime::Configure(std::move(java));
}

Engine& Engine::Current() {
  assert(g_current && "no Engine exists");
  return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

// A target rate of 50 gives 0.02 s; zero or a negative rate falls back to 1/60 s.
float Engine::DefaultFrameTime() {
  const int fps = Application::targetFrameRate();
  return fps > 0 ? 1.0f / static_cast<float>(fps) : 1.0f / 60.0f;
}

void Engine::RunFrames(int count) {
  // The frame time is read anew for each frame, so a hook that changes the target rate affects the
  // very next one.
  for (int i = 0; i < count; ++i) Frame(DefaultFrameTime());
}

void Engine::Frame(float frameTime) {
  Time::State& t = Time::MutableState();
  t.frameCount += 1;
  // Capped before scaling: with a maximum of 0.1 and a timeScale of 2, a stall of 0.5 s gives an
  // unscaled 0.1 and a deltaTime of 0.2. A negative frame time counts as 0.
  const float unscaled = std::clamp(frameTime, 0.0f, t.maximumDeltaTime);
  t.unscaledDeltaTime = unscaled;
  t.deltaTime = unscaled * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += unscaled;
  if (desc_.simulatedClock) {
    // Real time takes the whole frame time, without the cap, but does not run backwards.
    t.realtime += std::max(frameTime, 0.0f);
  } else {
    t.realtime = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime_).count();
  }

  Input::BeginFrame();
  // Completions come before RunStarts, so that components activated by a load finishing here get
  // their Start in this same frame.
  scenes_.CompletePendingLoads();
  Resources::CompletePending();
  WebRequest::CompletePending();
  RunStarts();

  // Fixed steps: catch up with game time, but never more than a capped number of steps.
  fixedAccumulator_ += t.deltaTime;
  // Rounded up and at least one: a maximum of 0.1 with steps of 0.03 allows 4 steps.
  const int maxSteps = std::max(1, static_cast<int>(std::ceil(t.maximumDeltaTime / t.fixedDeltaTime)));
  int steps = 0;
  const float frameDelta = t.deltaTime;
  // The small tolerance lets a step run when rounding leaves the accumulator a hair short of it.
  // Time that does not fill a step stays for later frames: 0.05 with steps of 0.02 runs two and
  // keeps 0.01.
  while (fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime && steps < maxSteps) {
    t.fixedTime += t.fixedDeltaTime;  // the game time this step stands for
    t.inFixedStep = true;
    t.deltaTime = t.fixedDeltaTime;  // inside a physics step, deltaTime is the step
    RunHooks(fixedUpdateList_, &Component::FixedUpdate);
    RunPhase(FramePhase::Physics);
    t.inFixedStep = false;
    fixedAccumulator_ -= t.fixedDeltaTime;
    ++steps;
  }
  // The steps overwrote deltaTime; Update and everything after it need the frame's own value.
  t.deltaTime = frameDelta;
  // When the cap was reached, the backlog is cut to one step at most, so that a slow stretch does
  // not pile up work for later frames. With a deltaTime of 0.2, 4 steps of 0.03 leave 0.08, which
  // becomes 0.03.
  if (steps == maxSteps) fixedAccumulator_ = std::min<double>(fixedAccumulator_, t.fixedDeltaTime);

  RunHooks(updateList_, &Component::Update);
  routines_.Tick();
  RunPhase(FramePhase::Tweens);
  RunPhase(FramePhase::Animation);
  RunHooks(lateUpdateList_, &Component::LateUpdate);
  RunPhase(FramePhase::Render);
  FlushDestroys();
}

void Engine::RunHooks(std::vector<Component*>& list, void (Component::*hook)()) {
  // Hooks may add or destroy components: walk a copy, skip what went away meanwhile.
  // An immediate scene load inside a hook frees objects at once: EraseFromLists nulls them here.
  scratch_.assign(list.begin(), list.end());
  for (size_t i = 0; i < scratch_.size(); ++i) {
    Component* c = scratch_[i];
    // Waiting for started_ means a component enabled during Update gets its first Update only
    // after RunStarts has called its Start in a later frame.
    if (!c || c->destroyPending_ || !c->started_ || !c->enableCalled_) continue;
    (c->*hook)();
  }
  scratch_.clear();
}

// runningPhases_ counts nested passes, and only the outermost one erases removed hooks, so the
// indexes of an outer loop stay valid. Within a phase, hooks run in the order they were added.
void Engine::RunPhase(FramePhase phase) {
  // Hooks added during the pass run from the next one.
  ++runningPhases_;
  const size_t count = phaseHooks_.size();
  for (size_t i = 0; i < count; ++i) {
    PhaseHook& h = *phaseHooks_[i];
    if (h.phase == phase && !h.removed) h.hook();
  }
  if (--runningPhases_ == 0) std::erase_if(phaseHooks_, [](const std::unique_ptr<PhaseHook>& h) { return h->removed; });
}

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  // Tokens count up and are not handed out again by this engine, so a stale one cannot remove
  // somebody else's hook.
  const int token = nextHookToken_++;
  phaseHooks_.push_back(std::make_unique<PhaseHook>(PhaseHook{token, phase, std::move(hook)}));
  return token;
}

// Marking takes effect at once, even for a hook still to come in the running pass; only the
// erasing may wait. An unknown token changes nothing.
void Engine::RemovePhaseHook(int token) {
  for (auto& h : phaseHooks_)
    if (h->token == token) h->removed = true;
  if (runningPhases_ == 0) std::erase_if(phaseHooks_, [](const std::unique_ptr<PhaseHook>& h) { return h->removed; });
}

int Engine::phaseHookCount() const {
  int count = 0;
  // Removed hooks can linger in the list while a phase runs, so its size would count too many.
  for (const auto& h : phaseHooks_) count += h->removed ? 0 : 1;
  return count;
}

void Engine::RunStarts() {
  // The swap leaves pendingStarts_ empty for this pass: a component queued by a Start running here
  // waits for the next frame.
  startScratch_.swap(pendingStarts_);
  pendingStarts_.clear();
  for (int id : startScratch_) {
    auto* c = dynamic_cast<Component*>(Object::FindById(id));
    if (!c || c->destroyPending_ || c->started_) continue;
    if (!c->enableCalled_) {
      c->startQueued_ = false;  // queued again when it is next enabled
      continue;
    }
    // Set before the call, so that Start runs once even if the hook disables and enables its own
    // component.
    c->started_ = true;
    c->Start();
  }
  startScratch_.clear();
}

// The scene must not be null. objects_ takes ownership before the Transform is added, and the
// returned pointer is only borrowed.
GameObject* Engine::NewObject(std::string name, Scene* scene) {
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  objects_.emplace(raw->GetInstanceID(), std::move(object));
  raw->scene_ = scene;
  scene->AddRoot(raw);
  raw->transform_ = raw->AddComponent<Transform>();
  return raw;
}

// Lists grow in order of attachment, which is therefore the order in which RunHooks calls
// components of one stage. During a load the component is only noted, and EndLoad activates it.
void Engine::OnComponentAttached(Component* c) {
  if (c->hooks_ & kHookUpdate) updateList_.push_back(c);
  if (c->hooks_ & kHookLateUpdate) lateUpdateList_.push_back(c);
  if (c->hooks_ & kHookFixedUpdate) fixedUpdateList_.push_back(c);
  if (loadDepth_ > 0) {
    loadingComponents_.push_back(c);
    return;
  }
  if (c->gameObject().activeInHierarchy()) Activate(c);
}

// Awake runs once, on the first activation, even for a disabled component; OnEnable and the queued
// Start also need enabled_. Safe to repeat: the flags turn a second call on an already enabled
// component into nothing.
void Engine::Activate(Component* c) {
  // A hook earlier in the same activation may have deactivated the object again.
  if (c->destroyPending_ || !c->gameObject().activeInHierarchy()) return;
  // A hook that loads a scene at once (a start-up scene moving on) frees its own component.
  const int id = c->GetInstanceID();
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    // The pointer may be dangling after the hook, so only the saved id is used to find out whether
    // the component still exists.
    if (!Object::FindById(id)) return;
  }
  if (c->enabled_ && !c->enableCalled_ && !c->destroyPending_ && c->gameObject().activeInHierarchy()) {
    // Set before the hook, so that an OnEnable which disables its own component gets a matching
    // OnDisable. The Start queued below is then dropped by RunStarts.
    c->enableCalled_ = true;
    c->OnEnable();
    if (!Object::FindById(id)) return;
    // startQueued_ keeps a component that is switched off and on again before RunStarts from being
    // queued twice.
    if (!c->startQueued_ && !c->started_) {
      c->startQueued_ = true;
      pendingStarts_.push_back(c->GetInstanceID());
    }
  }
}

void Engine::Deactivate(Component* c) {
  // OnDisable answers only an OnEnable that took place, but routines are stopped in either case.
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  routines_.StopAllOf(c);
}

void Engine::OnActiveChanged(GameObject& root, bool nowActive) {
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    // A child switched off by itself was inactive before and stays so, hence its whole subtree is
    // skipped. The root is exempt, as its own flag is what changed.
    if (go != &root && !go->activeSelf_) continue;
    std::vector<Component*> components;
    for (auto& c : go->components_) {
      // Parts of a file being built wake when it is whole (EndLoad); anything else, such as an
      // object an unloading scene's hook switches on, changes now.
      if (loadDepth_ > 0 &&
          std::find(loadingComponents_.begin(), loadingComponents_.end(), c.get()) != loadingComponents_.end())
        continue;
      components.push_back(c.get());
    }
    for (Component* c : components) nowActive ? Activate(c) : Deactivate(c);
    auto children = go->ChildObjects();
    // Pushed in reverse so that the stack yields the children in their own order, each with its
    // subtree before the next sibling.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

// Before the first Awake there is nothing to do here, as Activate checks enabled_ itself. Unlike
// Deactivate, switching a component off does not call StopAllOf on its routines.
void Engine::OnEnabledChanged(Component& c) {
  if (!c.awoken_ || !c.gameObject().activeInHierarchy()) return;
  if (c.enabled_) {
    Activate(&c);
  } else if (c.enableCalled_) {
    c.enableCalled_ = false;
    c.OnDisable();
  }
}

void Engine::EndLoad(const std::vector<GameObject*>& built, bool success) {
  --loadDepth_;
  if (loadDepth_ > 0) return;
  // Taken out of the member first, so that a load started by an Awake below gathers its components
  // in an empty list.
  auto components = std::move(loadingComponents_);
  loadingComponents_.clear();
  if (!success) {
    // Nothing was woken: drop the half-built objects without any hook.
    for (GameObject* root : built) {
      std::vector<GameObject*> stack{root};
      std::vector<GameObject*> all;
      while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        all.push_back(go);
        for (GameObject* child : go->ChildObjects()) stack.push_back(child);
      }
      // EraseFromLists picks out components by this flag alone, so it has to be set on the whole
      // tree before the call.
      for (GameObject* go : all)
        for (auto& c : go->components_) c->destroyPending_ = true;
      EraseFromLists();
      if (root->transform_->parent_) root->transform_->DetachFromParent();
      else if (root->scene_) root->scene_->RemoveRoot(root);
      for (auto it = all.rbegin(); it != all.rend(); ++it) objects_.erase((*it)->GetInstanceID());
    }
    return;
  }
  // By id: an Awake may load a scene at once and free the rest of this list.
  std::vector<int> ids;
  ids.reserve(components.size());
  for (Component* c : components) ids.push_back(c->GetInstanceID());
  for (int id : ids)
    if (auto* c = dynamic_cast<Component*>(Object::FindById(id)); c && c->gameObject().activeInHierarchy()) Activate(c);
}

// The flag makes a second request for the same object do nothing. A flagged component gets no
// further frame hooks, while the components of a queued GameObject are not flagged here and go on
// until the flush.
void Engine::QueueDestroy(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("Destroying the Transform of \"" + c->gameObject().name() + "\" is not allowed; destroy its object instead");
      return;
    }
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
  } else {
    return;  // assets are freed when the last holder lets go
  }
  destroyQueue_.push_back(object->GetInstanceID());
}

// Repeats until the queue stays empty, as an OnDestroy may queue more. If a parent and its child
// were both queued, the parent's tree takes the child along, and the child's id then finds
// nothing.
void Engine::FlushDestroys() {
  while (!destroyQueue_.empty()) {
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (int id : batch) {
      Object* object = Object::FindById(id);
      if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyTree(go);
      } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c);
      }
    }
  }
}

// Skips the queue, so pointers into the tree are dangling on return. An id queued earlier for the
// same object is harmless, as the flush no longer finds it.
void Engine::DestroyImmediate(GameObject* object) {
  if (!object) return;
  object->destroyPending_ = true;
  DestroyTree(object);
}

// Works in passes over the whole tree: disable, OnDestroy, unhook the root, delete. Each pass
// looks the ids up again, because a hook may have destroyed part of the tree in the meantime.
void Engine::DestroyTree(GameObject* root) {
  std::vector<GameObject*> all;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    all.push_back(go);
    auto children = go->ChildObjects();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  std::vector<int> ids;
  for (GameObject* go : all) {
    go->destroyPending_ = true;
    ids.push_back(go->GetInstanceID());
  }
  // Disable everything first, then destroy: a component's OnDestroy may still look at its siblings.
  for (int id : ids) {
    auto* go = dynamic_cast<GameObject*>(Object::FindById(id));
    if (!go) continue;
    // Walked by index because a hook may add a component, which could move the vector's storage.
    for (size_t i = 0; i < go->components_.size(); ++i) Deactivate(go->components_[i].get());
  }
  for (int id : ids) {
    auto* go = dynamic_cast<GameObject*>(Object::FindById(id));
    if (!go) continue;
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      c->destroyPending_ = true;
      // A component that never had its Awake gets no OnDestroy; clearing the flag first prevents a
      // second call.
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
    }
  }
  // The walk starts at the root, so the first id is the root's. Only it needs unhooking, since its
  // descendants go with it.
  if (auto* go = dynamic_cast<GameObject*>(Object::FindById(ids.front()))) {
    if (go->transform_->parent_) go->transform_->DetachFromParent();
    else if (go->scene_) go->scene_->RemoveRoot(go);
  }
  EraseFromLists();
  // Reverse order deletes children before their parents.
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) objects_.erase(*it);
}

// Expects destroyPending_ to be set already, as QueueDestroy does, because EraseFromLists goes by
// it. The final erase deletes the component itself.
void Engine::DestroyComponentNow(Component* c) {
  Deactivate(c);
  if (c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
  }
  EraseFromLists();
  auto& list = c->gameObject().components_;
  std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void Engine::EraseFromLists() {
  // Every destroy passes here just before its objects are deleted.
  auto gone = [](Component* c) { return c->destroyPending_; };
  std::erase_if(updateList_, gone);
  std::erase_if(lateUpdateList_, gone);
  std::erase_if(fixedUpdateList_, gone);
  std::erase_if(loadingComponents_, gone);
  // Nulled, not erased, so that the index of a RunHooks loop in progress stays right.
  for (Component*& c : scratch_)
    if (c && c->destroyPending_) c = nullptr;
}

// Ids are gathered before any call, as a handler may create or destroy objects and so upset the
// walk over objects_. Only components whose OnEnable is in effect are told.
void Engine::SendApplicationPause(bool paused) {
  std::vector<int> ids;
  for (auto& [id, go] : objects_)
    for (auto& c : go->components_)
      if (c->enableCalled_) ids.push_back(c->GetInstanceID());
  std::sort(ids.begin(), ids.end());  // creation order, whatever the map's order
  for (int id : ids)
    if (auto* c = dynamic_cast<Component*>(Object::FindById(id))) c->OnApplicationPause(paused);
}

void Engine::SendApplicationQuit() {
  std::vector<int> ids;
  for (auto& [id, go] : objects_)
    for (auto& c : go->components_)
      if (c->enableCalled_) ids.push_back(c->GetInstanceID());
  std::sort(ids.begin(), ids.end());
  // Looked up one by one, so a component destroyed by an earlier handler is passed over.
  for (int id : ids)
    if (auto* c = dynamic_cast<Component*>(Object::FindById(id))) c->OnApplicationQuit();
}

}  // namespace engine
