/*
 * Builds the textured quads that show an image in its rectangle. PopulateQuads first fits the
 * rectangle to the sprite's aspect if asked, then takes one path: nine slices, the whole
 * rectangle, a straight cut or a radial sweep. For a sweep, FrameFor picks the centre and starting
 * direction, and Border turns angles into points on the edge. Outside the sliced path, texture
 * coordinates follow from a point's place in the fitted rectangle, so a partial fill hides part of
 * the sprite instead of squeezing it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// Clockwise with y up: up (0, 1) turned 90 degrees clockwise gives right (1, 0).
Vector2 Rotate(const Vector2& v, float degrees, bool clockwise) {
  const float a = glm::radians(clockwise ? degrees : -degrees);
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

// A rectangle around the sweep's centre, which may reach outside the image. For Radial90 the
// centre is a corner and half is the image's full size, so one quadrant covers it exactly.
struct RadialFrame {
  Vector2 center;
  Vector2 half;   // the frame's half size: its quadrants that lie inside the rectangle fill it
  Vector2 start;  // where the sweep begins
  // Quarter turns in a full fill: 1, 2 or 4.
  int quadrants;
};

RadialFrame FrameFor(Image::FillMethod method, int origin, bool clockwise, const Rect& r) {
  const Vector2 mid = r.center();
  const float w = r.width, h = r.height;
  // Wraps any origin into 0..3 for the tables below, negatives included: -1 gives 3 and 5 gives 1.
  origin = ((origin % 4) + 4) % 4;
  const Vector2 up{0, 1}, down{0, -1}, left{-1, 0}, right{1, 0};
  if (method == Image::FillMethod::Radial90) {
    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    // Each start runs along an edge at the corner, chosen so that a quarter turn sweeps into the
    // image. From bottom-left, clockwise goes from up to right, and the other way from right to
    // up.
    const Vector2 cw[4] = {up, right, down, left};
    const Vector2 ccw[4] = {right, down, left, up};
    return {corners[origin], {w, h}, clockwise ? cw[origin] : ccw[origin], 1};
  }
  if (method == Image::FillMethod::Radial180) {
    const Vector2 centers[4] = {{mid.x, r.yMin()}, {r.xMin(), mid.y}, {mid.x, r.yMax()}, {r.xMax(), mid.y}};
    const Vector2 halves[4] = {{w * 0.5f, h}, {w, h * 0.5f}, {w * 0.5f, h}, {w, h * 0.5f}};
    // The half turn starts along the edge holding the centre; the opposite sense begins at that
    // edge's other end, hence the negation.
    const Vector2 cw[4] = {left, up, right, down};
    return {centers[origin], halves[origin], clockwise ? cw[origin] : -cw[origin], 2};
  }
  const Vector2 starts[4] = {down, right, up, left};
  return {mid, {w * 0.5f, h * 0.5f}, starts[origin], 4};
}

// The point where the direction at angle degrees from the start meets the frame's border.
Vector2 Border(const RadialFrame& f, float degrees, bool clockwise) {
  const Vector2 d = Rotate(f.start, degrees, clockwise);
  // Dividing by the larger component puts the direction on a square of half size 1, which is then
  // stretched to the frame. From up, 45 degrees gives (1, 1), the frame's corner at any aspect
  // ratio. The direction has unit length, so m is never 0.
  const float m = std::max(std::abs(d.x), std::abs(d.y));
  return f.center + Vector2{d.x / m * f.half.x, d.y / m * f.half.y};
}

}  // namespace

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
  // With the anchors together the parent's size adds nothing, so sizeDelta is the whole size. A 64
  // pixel sprite at 50 pixels per unit becomes 128 wide.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = sprite->rect.size() * (100.0f / ppu);
}

void Image::PopulateQuads(std::vector<UiQuad>& out, float canvasScale) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  // Also keeps the aspect test and uvOf from dividing by zero.
  if (r.width <= 0 || r.height <= 0) return;
  if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0) {
    const float aspect = sprite->rect.width / sprite->rect.height;
    // The spare room is shared out by the pivot: a square sprite in a 200 by 100 rectangle is 100
    // wide, and pivot 0.5 moves it 50 to the right.
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r = Rect(r.x + (r.width - w) * rt->pivot.x, r.y, w, r.height);
    } else {
      const float h = r.width / aspect;
      r = Rect(r.x, r.y + (r.height - h) * rt->pivot.y, r.width, h);
    }
  }
  const Vector4 uvr = sprite ? sprite->uvRect() : Vector4{0, 0, 1, 1};
  const auto uvOf = [&](const Vector2& p) {
    const Vector2 t = (p - r.min()) / r.size();
    return Vector2{uvr.x + t.x * uvr.z, uvr.y + t.y * uvr.w};
  };
  const auto emit = [&](const std::array<Vector2, 4>& corners) {
    UiQuad q;
    q.corners = corners;
    for (int i = 0; i < 4; ++i) q.uvs[i] = uvOf(corners[i]);
    q.color = color;
    q.texture = sprite ? sprite->texture : nullptr;
    out.push_back(std::move(q));
  };

  // Taken before the fill is looked at, so fillAmount has no effect on a sliced image.
  if (type == Type::Sliced && sprite && sprite->border != Vector4(0, 0, 0, 0)) {
    EmitSliced(out, r);
    return;
  }
  // The field is public and can be written without SetFillAmount, so it is clamped here as well.
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (type != Type::Filled || fill >= 1.0f) {
    emit({Vector2{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}});
    return;
  }
  // std::clamp lets NaN through and comparisons with it are false, so the negated test catches
  // what fill <= 0 would miss.
  if (!(fill > 0.0f)) return;  // none, or not a number

  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect part = r;
    if (fillMethod == FillMethod::Horizontal) {
      part.width = r.width * fill;
      // Origin 1 moves the part to end at the far edge; any other value keeps it at the near one.
      if (fillOrigin == 1) part.x = r.xMax() - part.width;
    } else {
      part.height = r.height * fill;
      if (fillOrigin == 1) part.y = r.yMax() - part.height;
    }
    emit({Vector2{part.xMin(), part.yMin()}, {part.xMin(), part.yMax()}, {part.xMax(), part.yMax()},
          {part.xMax(), part.yMin()}});
    return;
  }

  // Radial: one quad per quarter turn, each the part of that quarter the sweep has passed.
  const RadialFrame f = FrameFor(fillMethod, fillOrigin, fillClockwise, r);
  // A Radial360 fill of 0.6 sweeps 216 degrees: quads for 0 to 90, 90 to 180 and 180 to 216, and
  // then the loop stops.
  const float sweep = fill * 90.0f * static_cast<float>(f.quadrants);
  for (int k = 0; k < f.quadrants; ++k) {
    const float a0 = 90.0f * static_cast<float>(k);
    const float a1 = std::min(a0 + 90.0f, sweep);
    if (a1 <= a0) break;
    const Vector2 p0 = Border(f, a0, fillClockwise);
    const Vector2 p1 = Border(f, a1, fillClockwise);
    // The frame's corner lies at 45 degrees in each quarter. Once the sweep has passed it the quad
    // needs that point, or its edge would cut the corner off; before that, mid equals p1 and the
    // quad is a triangle.
    const Vector2 mid = a1 > a0 + 45.0f ? Border(f, a0 + 45.0f, fillClockwise) : p1;
    // Corners kept clockwise on screen whichever way the sweep turns.
    if (fillClockwise)
      emit({f.center, p0, mid, p1});
    else
      emit({f.center, p1, mid, p0});
  }
}

// Expects a sprite, which the caller has checked. The border's x, y, z and w are used as left,
// bottom, right and top.
void Image::EmitSliced(std::vector<UiQuad>& out, const Rect& r) const {
  const Vector4 uvr = sprite->uvRect();
  const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
  // Borders in canvas units; on a rectangle too small for them they shrink alike.
  Vector4 b = sprite->border * (100.0f / ppu);
  // Borders of 30 and 10 on a width of 20 are scaled by 0.5 to 15 and 5, so the columns meet
  // without crossing.
  const float fitX = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
  const float fitY = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
  b.x *= fitX, b.z *= fitX, b.y *= fitY, b.w *= fitY;
  const float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
  const float tw = sprite->texture ? static_cast<float>(std::max(1, sprite->texture->width())) : 1.0f;
  const float th = sprite->texture ? static_cast<float>(std::max(1, sprite->texture->height())) : 1.0f;
  // Texture coordinates use the unscaled border in texels, so a shrunken border still shows all of
  // its artwork.
  const float us[4] = {uvr.x, uvr.x + sprite->border.x / tw, uvr.x + uvr.z - sprite->border.z / tw, uvr.x + uvr.z};
  const float vs[4] = {uvr.y, uvr.y + sprite->border.y / th, uvr.y + uvr.w - sprite->border.w / th, uvr.y + uvr.w};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Drops columns and rows without area, such as a side with no border or a middle squeezed to
      // nothing.
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      UiQuad q;
      q.corners = {Vector2{xs[i], ys[j]}, {xs[i], ys[j + 1]}, {xs[i + 1], ys[j + 1]}, {xs[i + 1], ys[j]}};
      q.uvs = {Vector2{us[i], vs[j]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}};
      q.color = color;
      q.texture = sprite->texture;
      out.push_back(std::move(q));
    }
}

void Image::Register() {
  ComponentRegistry::Register<Image>("Image")
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace engine
