// The animation types' registrations: the "Animator" component and the loaders of clips
// (".anim") and animator controllers (".controller"). The engine calls this at start.
#pragma once

namespace engine {

void RegisterAnimationTypes();

}  // namespace engine
