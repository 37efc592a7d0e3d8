// AnimatorController: the state machine an Animator runs: parameters, states with their clips,
// transitions between them and from any state. Loaded by resource path from ".controller" JSON
// files (docs/scene-format.md); its clips are loaded with it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorClipInfo.h"
#include "platform/animation/AnimatorControllerParameter.h"
#include "platform/animation/AnimatorState.h"
#include "platform/animation/AnimatorStateTransition.h"
#include "platform/resources/Asset.h"
#include "platform/serialize/ReadContext.h"

namespace engine {

class AnimationClip;

class AnimatorController : public Asset {
 public:
  // One clip per state that has one, in state order (a clip used by two states is listed twice).
  const std::vector<std::shared_ptr<AnimationClip>>& animationClips() const { return clips_; }
  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorStateTransition>& anyStateTransitions() const { return anyStateTransitions_; }
  int defaultState() const { return defaultState_; }  // index into states(), -1 when there are none

  // Index of the state / parameter of that name or StringToHash id, or -1.
  int FindState(std::string_view name) const;
  int FindStateByHash(int hash) const;
  int FindParameter(std::string_view name) const;
  int FindParameterByHash(int hash) const;

  // Null with error filled ("/transitions/3/to: expected ...") when the document is not a valid
  // controller. Clips are loaded through Resources by their paths.
  static std::shared_ptr<AnimatorController> FromJson(const Json& doc, std::string& error);
  static std::shared_ptr<AnimatorController> LoadFromFile(const std::filesystem::path& file, std::string& error);
  // Registers the loader for ".controller" with Resources.
  static void RegisterLoader();

 private:
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorStateTransition> anyStateTransitions_;
  std::vector<std::shared_ptr<AnimationClip>> clips_;
  int defaultState_ = -1;
};

}  // namespace engine
