// The animation folder's registrations: the "Animator" and "ParentConstraint" component types,
// each registered by its own class, and the loaders of clips (".anim") and animator controllers
// (".controller"). The engine calls this at start.
#pragma once

namespace engine {

void RegisterAnimationTypes();

}  // namespace engine
