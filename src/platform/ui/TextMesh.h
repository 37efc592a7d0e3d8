// TextMesh: a text label in the 3D world (multiplier blocks, gate values). It lies in its object's
// x-y plane, read from the object's front (looking along its +z), or turns to face the main
// camera with faceCamera. One font pixel is characterSize / 10 world units, before the object's
// scale; the anchor is the point of the text block placed at the object's origin.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/TextAnchor.h"
#include "platform/object/Component.h"

namespace engine {

class TextMesh : public Component {
 public:
  std::string text;
  std::shared_ptr<Font> font;  // null: the game font
  int fontSize = 64;           // pixels it is rasterised at
  float characterSize = 0.1f;
  float lineSpacing = 1;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  Font::LineAlignment alignment = Font::LineAlignment::Center;
  Vector4 color{1, 1, 1, 1};
  bool faceCamera = false;

  // Size of the text block in the object's local units.
  Vector2 LocalSize();
  // The quad's world corners (bottom-left, top-left, top-right, bottom-right); false when there
  // is nothing to draw.
  bool WorldCorners(std::array<Vector3, 4>& corners);
  const std::shared_ptr<Texture2D>& texture() const { return raster_.fill; }

  void OnEnable() override;
  void OnDisable() override;

  // Registers "TextMesh" and its fields for scene and template files.
  static void Register();

 private:
  void Draw();
  bool Refresh();
  // What the raster was made from, compared field by field (a steady frame allocates nothing).
  struct RasterKey {
    std::string text;
    int fontSize = 0;
    float lineSpacing = 0;
    Font::LineAlignment alignment{};
    const Font* font = nullptr;
  };
  RasterKey cacheKey_;
  Font::Raster raster_;
  std::vector<std::string> lines_;  // the last text's, kept for their strings
  float rasterScale_ = 1;  // raster pixels per font pixel
  int drawerToken_ = 0;
};

}  // namespace engine
