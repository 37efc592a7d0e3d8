/*
 * Looks up descendants by path and keeps integer tags in PlayerPrefs. Each lookup treats a null
 * start like a path that finds nothing: one log line, then null, so a result can be handed
 * straight to the next lookup.
 */
#include "util/StaticTarvekHelperFunc.h"

#include "platform/prefs/PlayerPrefs.h"

namespace cw {

engine::GameObject* StaticTarvekHelperFunc::FindGo(const engine::Transform* tr, std::string_view goName) {
  engine::Transform* found = tr ? tr->Find(goName) : nullptr;
  if (!found) {
    engine::Log::Warning(Format("cann't find go, name={0} ", goName));
    return nullptr;
  }
  return &found->gameObject();
}

engine::GameObject* StaticTarvekHelperFunc::FindGo(const engine::GameObject* go, std::string_view goName) {
  // The null is passed on rather than returned here, so the missing name is still logged.
  return FindGo(go ? &go->transform() : nullptr, goName);
}

engine::Image* StaticTarvekHelperFunc::FindImage(const engine::Transform* tr, std::string_view imgName) {
  engine::Transform* found = tr ? tr->Find(imgName) : nullptr;
  if (!found) {
    engine::Log::Error(Format("cann't find Image, imgName={0} ", imgName));
    return nullptr;
  }
  return found->gameObject().GetComponent<engine::Image>();
}

engine::Image* StaticTarvekHelperFunc::FindImage(const engine::GameObject* go, std::string_view imgName) {
  return FindImage(go ? &go->transform() : nullptr, imgName);
}

void StaticTarvekHelperFunc::SetAlpha(engine::Graphic* graphic, float alpha) {
  if (graphic) graphic->SetAlpha(alpha);
}

void StaticTarvekHelperFunc::AddTag(const std::string& tagName) { engine::PlayerPrefs::SetInt(tagName, 1); }

bool StaticTarvekHelperFunc::HasTag(const std::string& tagName) {
  // The type is checked first, so a value stored as another type counts as no tag, as does an
  // integer other than 1.
  return engine::PlayerPrefs::KeyType(tagName) == engine::PlayerPrefs::Type::Int && engine::PlayerPrefs::GetInt(tagName, 0) == 1;
}

}  // namespace cw
