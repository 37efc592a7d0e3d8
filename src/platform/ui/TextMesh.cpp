/*
 * Draws a block of text as a single textured quad in the world. While enabled, the component keeps
 * a drawer registered with QuadBatch, and that callback leads through Draw, WorldCorners and
 * LocalSize to Refresh, which rasterises again only when the text, font or layout fields differ
 * from the cached key. Draw can therefore use the raster's fill once WorldCorners has returned
 * true.
 */
#include "platform/ui/TextMesh.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/QuadBatch.h"
#include "platform/serialize/ComponentRegistry.h"

namespace engine {

bool TextMesh::Refresh() {
  if (!font) font = Font::Default();
  if (!font || text.empty()) {
    // The key is cleared with the raster; otherwise the same text coming back would match it and
    // find no texture.
    raster_ = {};
    cacheKey_ = {};
    return false;
  }
  RasterKey& k = cacheKey_;
  if (k.text != text || k.fontSize != fontSize || k.lineSpacing != lineSpacing || k.alignment != alignment ||
      k.font != font.get()) {
    k.text = text;
    k.fontSize = fontSize;
    k.lineSpacing = lineSpacing;
    k.alignment = alignment;
    k.font = font.get();
    // Drawn into the textures of the last text, so a counter over a character allocates nothing.
    std::vector<std::string>& lines = lines_;
    font->WrapLinesInto(fontSize, text, 0, lines);
    font->RasterizeInto(raster_, fontSize, lines, alignment, lineSpacing);
    rasterScale_ = 1;
    const int largest = std::max(raster_.width, raster_.height);
    if (largest > Font::kMaxRaster) {  // too big for one texture: a coarser raster of the same size
      // LocalSize divides by this factor, so the coarser raster still covers about the same area
      // in the world.
      rasterScale_ = static_cast<float>(Font::kMaxRaster) / static_cast<float>(largest) * 0.95f;
      font->RasterizeInto(raster_, std::max(1, static_cast<int>(fontSize * rasterScale_)), lines, alignment, lineSpacing);
    }
  }
  return raster_.fill != nullptr;
}

Vector2 TextMesh::LocalSize() {
  if (!Refresh()) return {0, 0};
  // With characterSize 0.1 a font pixel is 0.01 units, so a raster 200 pixels wide spans 2 units;
  // at rasterScale_ 0.5 a raster of 100 pixels spans the same 2.
  const float unit = characterSize / 10.0f / rasterScale_;
  return {raster_.width * unit, raster_.height * unit};
}

bool TextMesh::WorldCorners(std::array<Vector3, 4>& corners) {
  const Vector2 size = LocalSize();
  if (size.x <= 0 || size.y <= 0) return false;
  const float ax = AnchorColumn(anchor) * 0.5f;        // 0 left, 0.5 centre, 1 right
  const float ay = 1.0f - AnchorRow(anchor) * 0.5f;    // 1 upper, 0.5 middle, 0 lower
  // Shifts the block so that its anchor falls on the origin: a centred block 2 units wide runs
  // from -1 to 1.
  const float x0 = -ax * size.x, x1 = x0 + size.x;
  const float y0 = -ay * size.y, y1 = y0 + size.y;
  const std::array<Vector2, 4> local{Vector2{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  const Transform& t = transform();
  const Camera* cam = faceCamera ? Camera::main() : nullptr;
  if (cam) {
    const Quaternion q = cam->transform().rotation();
    // The camera's own axes keep the quad parallel to the view plane. The object's rotation is
    // ignored here, while its position and scale still count.
    const Vector3 right = q * math::kRight, up = q * math::kUp;
    const Vector3 s = t.lossyScale();
    for (int i = 0; i < 4; ++i) corners[i] = t.position() + right * (local[i].x * s.x) + up * (local[i].y * s.y);
  } else {
    for (int i = 0; i < 4; ++i) corners[i] = t.TransformPoint({local[i].x, local[i].y, 0});
  }
  return true;
}

void TextMesh::OnEnable() {
  // A token other than 0 means a drawer is already registered; a second one would draw the text
  // twice.
  if (drawerToken_ != 0) return;
  // The callback holds a reference it must resolve at each call, not a bare this, and does nothing
  // when that yields null.
  ObjectRef<TextMesh> self(this);
  drawerToken_ = QuadBatch::AddDrawer(QuadSpace::World, 0, [self] {
    if (TextMesh* t = self.Get()) t->Draw();
  });
}

void TextMesh::OnDisable() {
  if (drawerToken_ != 0) QuadBatch::RemoveDrawer(drawerToken_);
  // Back to 0, so that the next OnEnable registers again.
  drawerToken_ = 0;
}

void TextMesh::Draw() {
  if (!isActiveAndEnabled() || IsDestroying()) return;
  std::array<Vector3, 4> corners;
  if (!WorldCorners(corners)) return;
  QuadBatch::DrawWorldQuad(corners, {Vector2{0, 0}, {0, 1}, {1, 1}, {1, 0}}, color, raster_.fill);
}

void TextMesh::Register() {
  ComponentRegistry::Register<TextMesh>("TextMesh")
      .Field("text", &TextMesh::text)
      .Field("font", &TextMesh::font)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("lineSpacing", &TextMesh::lineSpacing)
      .Field("anchor", &TextMesh::anchor)
      .Field("alignment", &TextMesh::alignment)
      .Field("color", &TextMesh::color)
      .Field("faceCamera", &TextMesh::faceCamera);
}

}  // namespace engine
