/*
 * Makes the interface component types known to the engine, then registers the loaders that turn
 * image and font files into assets.
 */
#include "platform/ui/UiTypes.h"

#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"

namespace engine {

void RegisterUiTypes() {
  RectTransform::Register();
  Canvas::Register();
  CanvasGroup::Register();
  Image::Register();
  Text::Register();
  Button::Register();
  TextMesh::Register();

  // A null result from LoadFromFile stays null through the cast, and error is passed on by
  // reference, so the loader's caller sees both unchanged.
  Resources::RegisterLoader(typeid(Sprite), {".png"}, [](const std::filesystem::path& file, std::string& error) {
    return std::static_pointer_cast<Asset>(Sprite::LoadFromFile(file, error));
  });
  SpriteAtlas::RegisterLoaders();
  Resources::RegisterLoader(typeid(Font), {".otf", ".ttf"}, [](const std::filesystem::path& file, std::string& error) {
    return std::static_pointer_cast<Asset>(Font::LoadFromFile(file, error));
  });
}

}  // namespace engine
