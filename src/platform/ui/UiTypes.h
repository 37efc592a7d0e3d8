// The interface types' component registrations ("RectTransform", "Canvas", "CanvasGroup",
// "Image", "Text", "Button", "TextMesh") and asset loaders (sprites from PNG, fonts). The engine
// calls this at start.
#pragma once

namespace engine {

void RegisterUiTypes();

}  // namespace engine
