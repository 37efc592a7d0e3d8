// Animation clips (.anim) and animator controllers (.controller), read from a file as the
// resource loaders read them; the first byte picks which.
#include "FuzzSupport.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cw::fuzz::Engine();  // controllers load their clips by resource path
  if (size == 0) return 0;
  const bool clip = data[0] % 2 == 0;
  const auto file = cw::fuzz::WriteInput(clip ? "input.anim" : "input.controller", cw::fuzz::Text(data + 1, size - 1));
  std::string error;
  if (clip) engine::AnimationClip::LoadFromFile(file, error);
  else engine::AnimatorController::LoadFromFile(file, error);
  return 0;
}
