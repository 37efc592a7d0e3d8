/*
 * Turns sound ids into playing audio sources. The Type of an id's table row picks a looping source
 * on an object of its own or a one-shot on a recycled one, and both are found again through
 * allSources. One-shots and stopped music leave the same way: a timed task destroys the source
 * component and returns its object to the idle list. Settings and pauses act on the registered
 * sources, so music that may not be heard now stays registered with its object off and can be
 * started later. Awake sets Instance and hooks up the events, so it has to come first.
 */
#include "core/audio/AudioManager.h"

#include <algorithm>

#include "core/assets/AssetManager.h"
#include "core/config/MusicDataMgr.h"
#include "core/data/GameData.h"
#include "core/events/Events.h"
#include "core/scheduling/TimeManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/WhileAlive.h"
#include "platform/serialize/ComponentRegistry.h"

namespace cw {

engine::InstanceSlot<AudioManager> AudioManager::Instance;
std::function<void(const MusicDataItem&)> AudioManager::OnHeard;

namespace {

bool Alive(engine::AudioSource* source) { return source && !source->IsDestroying(); }

// Null both for a source that is gone and for one whose destruction is under way, so callers need
// a single check.
engine::AudioSource* Live(const engine::ObjectRef<engine::AudioSource>& ref) {
  engine::AudioSource* s = ref.Get();
  return Alive(s) ? s : nullptr;
}

// The table gives volume as a percentage: 50 becomes 0.5. Dividing by a float keeps the fraction
// that integer division would drop.
float VolumeOf(int size) { return static_cast<float>(size) / 100.0f; }

}  // namespace

void AudioManager::Awake() {
  Instance = this;
  // Five inactive children are ready from the start, so the first one-shots need not create
  // objects.
  for (int i = 0; i < 5; ++i) {
    engine::GameObject* go = engine::GameObject::Create(std::to_string(i), &transform());
    go->SetActive(false);
    UnUseGos.push_back(go);
  }
  // The hook chains every manager made so far; one that has gone since is skipped.
  auto previous = GameData::UpdateSound;
  auto mine = engine::WhileAlive(this, [this](int which) { OnSoundSetting(which); });
  GameData::UpdateSound = [previous, mine](int which) mutable {
    if (previous) previous(which);
    mine(which);
  };
  StartCoroutine(CleanIdleObjects());
  AddEventListener(Events::Event_AdsShow_Result, [this](const std::any& d) { OnPause(d); });
  AddEventListener(Events::Event_Game_Pause, [this](const std::any& d) { OnPause(d); });
  AddEventListener(Events::Event_Bgm_Sound, [this](const std::any& d) { OnBgmSound(d); });
}

void AudioManager::OnDestroy() {
  BaseEvent::OnDestroy();
  // Only the current instance clears these. A manager destroyed after a newer one has woken leaves
  // the newer one's Instance and settings hook in place.
  if (Instance == this) {
    Instance.Reset();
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
  // Music goes to PlayLoop even when it may not be heard, so that it is registered for
  // OnSoundSetting to start. An effect that may not be heard is simply dropped.
  if (row->Type == 2) {
    const bool audible = MusicAudible();
    if (!PlayLoop(audioId, row->Size, audible) || !audible) return;
    Heard(audioId);
  } else if (row->Type == 1 && GameData::IsSound() && canPlay) {
    if (PlayOnce(audioId, row->Size)) Heard(audioId);
  }
}

void AudioManager::Play(std::string_view audioId) {
  // Short ids fit the string's own buffer: a play allocates nothing here.
  if (AudioManager* audio = Instance) audio->PlayAudio(std::string(audioId));
}

// Sound off silences the music too, now and at the next start, as the player expects of a
// sound switch.
bool AudioManager::MusicAudible() const { return canPlay && GameData::IsSound() && GameData::IsMusic(); }

void AudioManager::Heard(const std::string& id) {
  if (!OnHeard) return;
  if (const MusicDataItem* row = MusicDataMgr::GetDataItemById(id)) OnHeard(*row);
}

bool AudioManager::PlayLoop(const std::string& id, int volume, bool audible) {
  if (auto it = allSources.find(id); it != allSources.end()) {
    if (engine::AudioSource* source = Live(it->second)) {
      // A StopAudio shortly before may have left a release pending, which would destroy this
      // source in the middle of the tune.
      CancelMusicRelease(id);
      source->Stop();
      source->set_volume(VolumeOf(volume));
      // Not heard: registered with its object off until a setting or the end of a pause
      // starts it. Never started and stopped again, which the output would let through.
      source->gameObject().SetActive(audible);
      if (audible) source->Play();
      return true;
    }
    allSources.erase(it);  // its object went with a scene or by hand: make a new one
  }
  std::shared_ptr<engine::AudioClip> clip = LoadClip(id);
  if (!clip) return false;
  engine::GameObject* go = engine::GameObject::Create("AudioAlways_" + id, &transform());
  auto* source = go->AddComponent<engine::AudioSource>();
  source->set_clip(clip);
  source->set_volume(VolumeOf(volume));
  source->set_pitch(1.0f);
  source->set_loop(true);
  if (audible) source->Play();
  else go->SetActive(false);
  allSources[id] = source;
  return true;
}

// While an id is registered its one source is played again, so repeats of an effect do not pile up
// on separate sources.
bool AudioManager::PlayOnce(const std::string& id, int volume) {
  if (auto it = allSources.find(id); it != allSources.end()) {
    if (engine::AudioSource* source = Live(it->second)) {
      // StopAll may have switched the object off while the source was still registered.
      source->gameObject().SetActive(true);
      source->Play();
      source->set_volume(VolumeOf(volume));
      ScheduleRelease(id, source);
      return true;
    }
    allSources.erase(it);
  }
  std::shared_ptr<engine::AudioClip> clip = LoadClip(id);
  if (!clip) return false;

  engine::GameObject* go = nullptr;
  while (!UnUseGos.empty() && !go) {
    go = UnUseGos.front().Get();
    UnUseGos.erase(UnUseGos.begin());  // an entry whose object is gone is dropped on the way
    if (go && go->IsDestroying()) go = nullptr;
  }
  if (go) {
    go->set_name("AudioOnce_" + id);
    go->SetActive(true);
  } else {
    go = engine::GameObject::Create("AudioOnce_" + id, &transform());
  }
  UseGos.push_back(go);
  // Release destroys the source but keeps the object, so a recycled object normally needs a new
  // one here.
  auto* source = go->GetComponent<engine::AudioSource>();
  if (!source) source = go->AddComponent<engine::AudioSource>();
  source->set_clip(clip);
  source->set_volume(VolumeOf(volume));
  source->set_pitch(1.0f);
  source->set_loop(false);
  source->Play();
  ScheduleRelease(id, source);
  return true;
}

std::shared_ptr<engine::AudioClip> AudioManager::LoadClip(const std::string& id) {
  const MusicDataItem* row = MusicDataMgr::GetDataItemById(id);
  if (!row) {
    engine::Log::Error("audioId = " + id + " is not set in soundData table!!!");
    return nullptr;
  }
  // The cache key is the row's Name, not the id, so ids that share a Name share one clip. Failed
  // loads are not cached and are tried again at the next play.
  if (auto cached = clips_.find(row->Name); cached != clips_.end()) return cached->second;
  auto clip = AssetManager::LoadAsset<engine::AudioClip>("Sounds/" + row->Name);
  if (!clip) {
    engine::Log::Error("AudioClip of path = " + row->Name + " is null !");
    return nullptr;
  }
  clips_[row->Name] = clip;
  return clip;
}

void AudioManager::StopAudio(const std::string& audioId, bool isComplete) {
  if (audioId.empty() || audioId == "0") return;
  auto it = allSources.find(audioId);
  if (it == allSources.end()) return;
  engine::AudioSource* source = Live(it->second);
  if (!source) {
    allSources.erase(it);
    return;
  }
  // With isComplete true the sound goes on until its release: music with a 90 second clip plays
  // for up to 90 seconds more, counted from this call and not from the start of the loop.
  if (!isComplete) {
    source->Stop();
    source->gameObject().SetActive(false);
  }
  ScheduleRelease(audioId, source);
}

// Releases already scheduled still run, so a one-shot silenced here is recycled at its usual time.
void AudioManager::StopAll() {
  for (auto& [id, ref] : allSources) {
    if (engine::AudioSource* source = Live(ref)) {
      source->Stop();
      source->gameObject().SetActive(false);
    }
  }
}

void AudioManager::ScheduleRelease(const std::string& id, engine::AudioSource* source) {
  // This is where a new one-shot gets registered. For a source that StopAudio found in the map the
  // entry is left as it is.
  allSources.try_emplace(id, source);
  // A source without a clip has length 0 and is due for release at once.
  const double length = source->clip() ? source->clip()->length() : 0.0;
  engine::ObjectRef<engine::AudioSource> ref(source);
  const int task = TimeManager::RunAfterTime(length, engine::WhileAlive(this, [this, id, ref](const std::any&) {
    Release(id, ref);
  }));
  // Only loops keep their task number, because only restarted music cancels a release. A task
  // number of 0 is not recorded.
  if (source->loop() && task != 0) musicReleases_[id].push_back(task);
}

// Music stopped and then started again plays on: the stop's release must not cut it off.
void AudioManager::CancelMusicRelease(const std::string& id) {
  auto pending = musicReleases_.find(id);
  if (pending == musicReleases_.end()) return;
  // Each StopAudio adds a task, so two stops in a row leave two to remove.
  for (int task : pending->second) TimeManager::RemoveTimeTask(task);
  musicReleases_.erase(pending);
}

void AudioManager::Release(const std::string& id, const engine::ObjectRef<engine::AudioSource>& ref) {
  engine::AudioSource* source = Live(ref);
  if (!source) return;  // released already
  if (source->loop()) musicReleases_.erase(id);
  engine::GameObject* go = &source->gameObject();
  go->SetActive(false);
  std::erase_if(UseGos, [go](const engine::ObjectRef<engine::GameObject>& g) { return g.Get() == go; });
  engine::GameObject::Destroy(source);
  // The id may have been registered again with a newer source, whose entry must stay; only an
  // entry for this very source is erased.
  if (auto it = allSources.find(id); it != allSources.end() && it->second == ref) allSources.erase(it);
  if (!go->IsDestroying()) UnUseGos.push_back(go);
}

// The argument is ignored: both switches are read afresh, so it does not matter which one changed.
void AudioManager::OnSoundSetting(int) {
  if (!GameData::IsSound() || !canPlay) {
    StopAll();
    return;
  }
  const bool music = GameData::IsMusic();
  for (auto& [id, ref] : allSources) {
    engine::AudioSource* source = Live(ref);
    // One-shots are left to run out; only loops follow the music switch.
    if (!source || !source->loop()) continue;
    if (!music) {
      // The music switch off: the tune stops at once, registered for when it comes back on.
      source->Stop();
      source->gameObject().SetActive(false);
      continue;
    }
    CancelMusicRelease(id);
    source->gameObject().SetActive(true);
    source->Play();
    Heard(id);
  }
}

void AudioManager::OnPause(const std::any& data) {
  // The event must carry a bool; any other type makes any_cast throw.
  const bool paused = std::any_cast<bool>(data);
  // Set before PlayAudio below, which reads canPlay to decide whether the music may be heard.
  canPlay = !paused;
  if (paused) {
    StopAll();
  } else {
    PlayAudio("1");
  }
}

void AudioManager::OnBgmSound(const std::any& data) {
  const bool quieter = std::any_cast<bool>(data);
  for (auto& [id, ref] : allSources) {
    engine::AudioSource* source = Live(ref);
    if (!source || !source->loop()) continue;
    // Only the first live loop in id order is changed. These fixed volumes replace the one from
    // the table until PlayLoop next sets it for that id.
    source->set_volume(quieter ? 0.25f : 0.5f);
    return;
  }
}

engine::Routine AudioManager::CleanIdleObjects() {
  for (;;) {
    co_await engine::Seconds{600};
    // Trims from the back until five are left: 8 idle objects lose the last 3. The wait comes
    // first, so nothing is trimmed in the first 600 seconds.
    while (UnUseGos.size() > 5) {
      if (engine::GameObject* go = UnUseGos.back().Get()) engine::GameObject::Destroy(go);
      UnUseGos.pop_back();
    }
  }
}

void AudioManager::Register() { engine::ComponentRegistry::Register<AudioManager>("AudioManager"); }

}  // namespace cw
