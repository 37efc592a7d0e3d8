/*
 * Builds the interface tweens from a getter and a setter for one component property, passed
 * through a shared helper to DOTween::To. The helper ties the tween to its component, and the
 * shortcuts supply only the property, the end value and the duration. Some write a field directly,
 * others go through the component's setter.
 */
#include "platform/ui/UiTweens.h"

#include <algorithm>

#include "platform/object/ObjectRef.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// Getter and setter through a weak reference: once the component is gone they read a default
// and write nothing (the tween itself ends at its next step, as its target is gone).
template <class C, class V, class Get, class Set>
Tween Make(C& component, V to, float duration, Get get, Set set) {
  // The lambdas outlive this call, so they copy the ObjectRef; a captured C& would dangle once the
  // component is destroyed.
  ObjectRef<C> ref(&component);
  Tween t = DOTween::To(
      [ref, get]() -> V {
        C* c = ref.Get();
        return c ? get(*c) : V{};
      },
      [ref, set](const V& v) {
        if (C* c = ref.Get()) set(*c, v);
      },
      to, duration);
  t.SetTarget(&component);
  return t;
}

}  // namespace

Tween DOFade(Graphic& graphic, float to, float duration) {
  // Writes only the alpha, so colour channels changed by other code during the fade are kept. A
  // DOColor on the same graphic writes all four channels, so the two would contend for the alpha.
  return Make(graphic, to, duration, [](Graphic& g) { return g.color.a; }, [](Graphic& g, float a) { g.color.a = a; });
}

Tween DOColor(Graphic& graphic, const Vector4& to, float duration) {
  return Make(graphic, to, duration, [](Graphic& g) { return g.color; }, [](Graphic& g, const Vector4& c) { g.color = c; });
}

Tween DOFade(CanvasGroup& group, float to, float duration) {
  return Make(group, to, duration, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float a) { g.alpha = a; });
}

Tween DOFillAmount(Image& image, float to, float duration) {
  // Clamped before the tween is made, so the whole duration covers reachable values: from 0 to 2
  // at an even pace, the image would be full at half time and then stand still.
  to = std::clamp(to, 0.0f, 1.0f);
  return Make(image, to, duration, [](Image& i) { return i.fillAmount; }, [](Image& i, float f) { i.SetFillAmount(f); });
}

Tween DOAnchorPos(RectTransform& rect, const Vector2& to, float duration) {
  return Make(rect, to, duration, [](RectTransform& r) { return r.GetAnchoredPosition(); },
              [](RectTransform& r, const Vector2& p) { r.SetAnchoredPosition(p); });
}

Tween DOSizeDelta(RectTransform& rect, const Vector2& to, float duration) {
  return Make(rect, to, duration, [](RectTransform& r) { return r.sizeDelta; },
              [](RectTransform& r, const Vector2& s) { r.sizeDelta = s; });
}

}  // namespace engine
