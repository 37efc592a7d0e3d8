// The interface folder's registrations: the component types "RectTransform", "Canvas",
// "CanvasGroup", "Image", "Text", "Button" and "TextMesh", each registered by its own class, and
// the asset loaders (sprites from PNG, fonts). The engine calls this at start.
#pragma once

namespace engine {

void RegisterUiTypes();

}  // namespace engine
