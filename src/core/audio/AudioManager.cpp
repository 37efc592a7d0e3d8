#include "core/audio/AudioManager.h"

#include "core/config/MusicDataMgr.h"
#include "core/data/GameData.h"
#include "core/events/Events.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"

namespace cw {

AudioManager* AudioManager::Instance = nullptr;

void AudioManager::Awake() {
  Instance = this;
  for (int i = 0; i < 5; ++i) {
    engine::GameObject* go = engine::GameObject::Create(std::to_string(i), &transform());
    go->SetActive(false);
    UnUseGos.push_back(go);
  }
  auto previous = GameData::UpdateSound;
  GameData::UpdateSound = [this, previous](int which) {
    if (previous) previous(which);
    OnSoundSetting(which);
  };
  StartCoroutine(CleanIdleObjects());
  AddEventListener(Events::Event_AdsShow_Result, [this](const std::any& d) { OnPause(d); });
  AddEventListener(Events::Event_Game_Pause, [this](const std::any& d) { OnPause(d); });
  AddEventListener(Events::Event_Bgm_Sound, [this](const std::any& d) { OnBgmSound(d); });
}

void AudioManager::OnDestroy() {
  BaseEvent::OnDestroy();
  if (Instance == this) {
    Instance = nullptr;
    GameData::UpdateSound = nullptr;
  }
}

void AudioManager::PlayAudio(const std::string& audioId) {
  if (audioId.empty() || audioId == "0") return;
  const MusicDataItem* row = MusicDataMgr::GetDataItemById(audioId);
  if (!row) {
    engine::Log::Error("MusicDataItem is null, audioId = " + audioId);
    return;
  }
  // Playing the row's clip needs audio sources, which come with the audio output.
}

void AudioManager::StopAudio(const std::string& audioId, bool isComplete) {
  if (audioId.empty() || audioId == "0") return;
  // No source is ever registered until audio output exists.
}

void AudioManager::StopAll() {}

void AudioManager::OnSoundSetting(int) {
  if (!(GameData::IsSound() && canPlay)) StopAll();
}

void AudioManager::OnPause(const std::any& data) {
  const bool paused = std::any_cast<bool>(data);
  canPlay = !paused;
  if (paused) {
    StopAll();
  } else {
    PlayAudio("1");
  }
}

void AudioManager::OnBgmSound(const std::any& data) { (void)std::any_cast<bool>(data); }

engine::Routine AudioManager::CleanIdleObjects() {
  for (;;) {
    co_await engine::Seconds{600};
    while (UnUseGos.size() > 5) {
      if (engine::GameObject* go = UnUseGos.back().Get()) engine::GameObject::Destroy(go);
      UnUseGos.pop_back();
    }
  }
}

}  // namespace cw
