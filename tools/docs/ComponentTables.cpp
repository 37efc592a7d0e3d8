/*
 * Renders the component tables as Markdown and swaps them into, or reads them out of, a document
 * held as a string. Make works through the one static ComponentRegistry: it clears and refills it
 * for each row, then compares the folders' names with those from RegisterGameComponents. It puts
 * the engine's types back last, so whatever else was registered before the call is gone
 * afterwards. Replace and Part touch neither the engine nor the registry; they only look for the
 * two markers in the text.
 */
#include "ComponentTables.h"

#include <algorithm>

#include "ads/AdsComponents.h"
#include "analytics/AnalyticsComponents.h"
#include "app/GameComponents.h"
#include "core/CoreComponents.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioTypes.h"
#include "platform/particles/ParticleTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/UiTypes.h"
#include "player/PlayerComponents.h"
#include "track/TrackComponents.h"
#include "ui/UIComponents.h"

namespace cw::docs {

namespace {

// One folder's registration function, as the Engine (engine folders) and RegisterGameComponents
// (game folders) call them, in their order.
struct Folder {
  // The three strings are only printed; run alone decides which types the row lists, so a renamed
  // function needs its string changed by hand.
  const char* folder;
  const char* function;
  const char* file;
  void (*run)();
};

const Folder kEngine[] = {
    {"audio/", "RegisterAudioTypes", "audio/AudioTypes", engine::RegisterAudioTypes},
    {"render/", "RegisterRenderTypes", "render/RenderTypes", engine::RegisterRenderTypes},
    {"particles/", "RegisterParticleTypes", "particles/ParticleTypes", engine::RegisterParticleTypes},
    {"ui/", "RegisterUiTypes", "ui/UiTypes", engine::RegisterUiTypes},
    {"physics/", "RegisterPhysicsTypes", "physics/PhysicsTypes", engine::RegisterPhysicsTypes},
    {"animation/", "RegisterAnimationTypes", "animation/AnimationTypes", engine::RegisterAnimationTypes},
};

const Folder kGame[] = {
    {"core/", "RegisterCoreComponents", "core/CoreComponents", RegisterCoreComponents},
    {"player/", "RegisterPlayerComponents", "player/PlayerComponents", RegisterPlayerComponents},
    {"track/", "RegisterTrackComponents", "track/TrackComponents", RegisterTrackComponents},
    {"ui/", "RegisterUIComponents", "ui/UIComponents", RegisterUIComponents},
    {"ads/", "RegisterAdsComponents", "ads/AdsComponents", RegisterAdsComponents},
    {"analytics/", "RegisterAnalyticsComponents", "analytics/AnalyticsComponents", RegisterAnalyticsComponents},
};

// Each folder's function alone into an empty registry: what it adds is its row.
std::string Table(const char* heading, const Folder* begin, const Folder* end) {
  std::string out = std::string("| ") + heading + " | function (file) | types |\n|---|---|---|\n";
  for (const Folder* f = begin; f != end; ++f) {
    // Without this a row would also list the types of the rows before it. The last folder's types
    // stay registered when the loop ends.
    engine::ComponentRegistry::Clear();
    f->run();
    std::string types;
    for (const std::string& name : engine::ComponentRegistry::Names()) types += (types.empty() ? "`" : ", `") + name + "`";
    out += std::string("| `") + f->folder + "` | `" + f->function + "()` (`" + f->file + "`) | " + types + " |\n";
  }
  return out;
}

}  // namespace

ComponentTables::Result ComponentTables::Make() {
  Result r;
  engine::Engine engine{engine::EngineDesc{}};
  // The two Table calls may be evaluated in either order; that is harmless, as each clears the
  // registry before every row.
  r.markdown = "The engine's folders (`src/platform/`), registered by the `Engine` as it starts:\n\n" +
               Table("engine folder", std::begin(kEngine), std::end(kEngine)) +
               "\nThe game's folders (`src/`), registered by `cw::RegisterGameComponents()`:\n\n" +
               Table("folder", std::begin(kGame), std::end(kGame));
  // What the composition root registers that no row above holds.
  engine::ComponentRegistry::Clear();
  // Names gathered folder by folder, with the registry emptied after each, so that
  // RegisterGameComponents below starts from nothing and no engine type can turn up as unlisted.
  std::vector<std::string> listed;
  for (const Folder& f : kGame) {
    f.run();
    const std::vector<std::string> names = engine::ComponentRegistry::Names();
    listed.insert(listed.end(), names.begin(), names.end());
    engine::ComponentRegistry::Clear();
  }
  RegisterGameComponents();
  for (const std::string& name : engine::ComponentRegistry::Names())
    if (std::find(listed.begin(), listed.end(), name) == listed.end()) r.unlisted.push_back(name);
  // The engine's own types back, as it left them.
  engine::ComponentRegistry::Clear();
  for (const Folder& f : kEngine) f.run();
  return r;
}

bool ComponentTables::Replace(std::string& doc, const std::string& markdown) {
  const size_t begin = doc.find(kBegin);
  // A missing begin marker passes its npos on, so the one test below covers both markers. The
  // search starts at begin, so an end marker standing earlier in the text does not count.
  const size_t end = begin == std::string::npos ? begin : doc.find(kEnd, begin);
  if (end == std::string::npos) return false;
  // Both markers stay in place, so the same document can be replaced again: "old" between them
  // becomes two newlines, the markdown and one newline.
  const size_t from = begin + std::string(kBegin).size();
  doc.replace(from, end - from, "\n\n" + markdown + "\n");
  return true;
}

// After a Replace the result includes the newlines it put around the markdown, so a comparison has
// to allow for them.
std::string ComponentTables::Part(const std::string& doc) {
  const size_t begin = doc.find(kBegin);
  const size_t end = begin == std::string::npos ? begin : doc.find(kEnd, begin);
  if (end == std::string::npos) return {};
  const size_t from = begin + std::string(kBegin).size();
  return doc.substr(from, end - from);
}

}  // namespace cw::docs
