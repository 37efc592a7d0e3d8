// The interface types' component registrations ("RectTransform", "Canvas", "CanvasGroup",
// "Image", "Text", "Button", "TextMesh") and asset loaders (sprites from PNG, fonts). The engine
// calls this at start; it also clears the pointer state of a previous engine.
#pragma once

namespace engine {

void RegisterUiTypes();

}  // namespace engine
