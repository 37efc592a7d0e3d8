// PhysicsTestWorld: a headless engine stepped one physics step (0.02 s) per frame, with helpers
// that build slabs, bodies and triggers, and a probe that writes down trigger calls.
#pragma once

#include <memory>
#include <string>

#include "platform/object/GameObject.h"
#include "platform/object/LayerMask.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/HookEvents.h"
#include "support/TestEngine.h"

namespace engine::physics_test {

// Writes "Owner.Enter(Other)" / "Owner.Exit(Other)", Other being the other collider's object.
class TriggerProbe : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    cw::test::HookEvents().push_back(gameObject().name() + ".Enter(" + other.gameObject().name() + ")");
  }
  void OnTriggerExit(Collider& other) override {
    cw::test::HookEvents().push_back(gameObject().name() + ".Exit(" + other.gameObject().name() + ")");
  }
};

class PhysicsTestWorld {
 public:
  PhysicsTestWorld() : engine_(std::make_unique<cw::test::TestEngine>(NoPackage())) { cw::test::HookEvents().clear(); }

  // One frame of exactly one fixed step.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine_->engine().Frame(0.02f);
  }

  // A flat box whose top face is at y = top, on the "Road" layer.
  GameObject* Slab(const std::string& name, float top, const Vector3& size = {20, 1, 20}) {
    GameObject* go = GameObject::Create(name);
    go->set_layer(LayerMask::NameToLayer("Road"));
    go->transform().set_position({0, top - size.y * 0.5f, 0});
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }

  GameObject* SphereBody(const std::string& name, const Vector3& position, float radius = 0.5f) {
    GameObject* go = GameObject::Create(name);
    go->transform().set_position(position);
    go->AddComponent<SphereCollider>()->radius = radius;
    go->AddComponent<Rigidbody>();
    return go;
  }

  GameObject* TriggerBox(const std::string& name, const Vector3& position, const Vector3& size = {2, 2, 1}) {
    GameObject* go = GameObject::Create(name);
    go->transform().set_position(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return go;
  }

  cw::test::TestEngine& engine() { return *engine_; }

 private:
  static cw::test::TestEngineOptions NoPackage() {
    cw::test::TestEngineOptions o;
    o.packageDir.clear();
    o.useDataDir = false;
    return o;
  }
  std::unique_ptr<cw::test::TestEngine> engine_;
};

}  // namespace engine::physics_test
