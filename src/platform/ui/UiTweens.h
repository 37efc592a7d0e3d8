// Tween shortcuts for interface components: fades, colours, fills and rectangle moves, made on the
// generic DOTween::To. The component is the tween's target: DOTween::Kill(&image) stops them,
// and a tween whose component is destroyed ends quietly.
#pragma once

#include "platform/math/MathUtil.h"
#include "platform/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// The graphic's colour alpha.
Tween DOFade(Graphic& graphic, float to, float duration);
Tween DOColor(Graphic& graphic, const Vector4& to, float duration);
Tween DOFade(CanvasGroup& group, float to, float duration);
// Clamped to 0..1 as the image is.
Tween DOFillAmount(Image& image, float to, float duration);
Tween DOAnchorPos(RectTransform& rect, const Vector2& to, float duration);
Tween DOSizeDelta(RectTransform& rect, const Vector2& to, float duration);

}  // namespace engine
