// GameLogic: builds and owns the long-lived managers in a fixed order at start-up, starts the
// table load, and when the tables are in initialises the stored data, the level flow and the
// interface. Every manager object it makes is a child of the start-up object.
#pragma once

#include <memory>
#include <string>

#include "core/config/ConfigDataMgr.h"
#include "core/scheduling/TimeManager.h"
#include "platform/object/GameObject.h"

namespace cw {

class AudioManager;
class LevelManager;
class UIManager;

class GameLogic {
 public:
  explicit GameLogic(engine::Transform& tr);
  ~GameLogic();

  template <class T>
  T* OnCreateNew(const std::string& newName) {
    engine::GameObject* go = engine::GameObject::Create(newName, trans);
    return go->AddComponent<T>();
  }

  void OnConfigLoadEnd();
  void OnAppPause(bool pause);
  void OnClear();
  void OnUpdate() {}
  void OnNetDataLoadEnd() {}

  // False when the first scene lacked "UIRoot" and start-up stopped there.
  bool started() const { return started_; }
  ConfigDataMgr* configMgr() { return config.get(); }

 private:
  engine::Transform* trans;
  std::unique_ptr<ConfigDataMgr> config;
  std::unique_ptr<TimeManager> timeManager;
  LevelManager* levelManager = nullptr;
  UIManager* uiManager = nullptr;
  AudioManager* audioManager = nullptr;
  bool started_ = false;
  bool loadEnded_ = false;
};

}  // namespace cw
