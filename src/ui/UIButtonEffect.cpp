/*
 * Builds and runs an endless tween sequence on a button: a light sweep through a shared material,
 * then a scale pulse with an optional white flash. Initi can be called again; it kills the running
 * sequence, reuses the mask and image found earlier and starts from the beginning. The material
 * and the note that it is missing are static, so one lookup serves all buttons until Reset. The
 * sequence's own callbacks work on captured references and not on the component.
 */
#include "ui/UIButtonEffect.h"

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/render/Material.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/DOVirtual.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace cw {

std::shared_ptr<engine::Material> UIButtonEffect::flowlightMat_;
bool UIButtonEffect::flowlightMissing_ = false;

void UIButtonEffect::Initi() {
  // Finds the earlier sequence through the target set at the end of this method; other tweens
  // targeting the button's transform stop too.
  engine::DOTween::Kill(&transform());
  if (!flowlightMat_ && !flowlightMissing_) {
    flowlightMat_ = engine::Resources::Load<engine::Material>("Flowlight");
    // Said once: every button would say it again; the pulse runs without the sweep.
    if (!flowlightMat_) {
      flowlightMissing_ = true;
      engine::Log::Error("UIButtonEffect: no Flowlight material; buttons pulse without the light sweep");
    }
  }

  // Built once and kept in mask_, so a restart does not stack a second overlay on the button.
  if (!mask_ && IsNeedMask) {
    engine::GameObject* mask = engine::GameObject::Create("Mask", &transform());
    auto* rect = mask->AddComponent<engine::RectTransform>();
    if (auto* own = GetComponent<engine::RectTransform>()) rect->sizeDelta = own->rect().size();
    auto* image = mask->AddComponent<engine::Image>();
    image->color = {1, 1, 1, 0};
    image->raycastTarget = false;  // the flash must not take the button's taps
    mask->transform().set_localScale({1, 1, 1});
    mask->transform().set_localPosition({0, 0, 0});
    mask_ = mask;
    maskImage_ = image;
  }

  sequence_.Kill();
  // A separate flag is needed because a button without an Image leaves image_ empty, which would
  // look the same as not having searched.
  if (!imageLooked_) {
    image_ = GetComponent<engine::Image>();
    imageLooked_ = true;
  }

  engine::ObjectRef<engine::Transform> button(&transform());
  engine::ObjectRef<engine::Image> image = image_;
  engine::ObjectRef<engine::Image> maskImage = maskImage_;
  std::shared_ptr<engine::Material> mat = flowlightMat_;
  auto setScale = [button](float s) {
    if (engine::Transform* tr = button.Get()) tr->set_localScale({s, s, s});
  };
  auto setMaskAlpha = [maskImage](float a) {
    if (engine::Image* m = maskImage.Get()) m->SetAlpha(a);
  };

  // Timeline of one round: 0.1 s wait, 1 s sweep, four pulse steps of 0.2 s, 0.5 s rest, 2.4 s in
  // all. The material is on the image from 0.1 s to 1.1 s.
  engine::Sequence seq = engine::DOTween::Sequence();
  seq.AppendInterval(0.1f);
  seq.AppendCallback([image, mat] {
    if (engine::Image* img = image.Get(); img && mat) img->material = mat;
  });
  // The light band crosses the button.
  seq.Append(engine::DOVirtual::Float(0, 1.08f, 1, [mat](float v) {
    if (mat) mat->SetFloat("_XOffset", v);
  }));
  seq.AppendCallback([image, setMaskAlpha] {
    setMaskAlpha(0);
    if (engine::Image* img = image.Get()) img->material = nullptr;
  });
  seq.Append(engine::DOScale(transform(), 0.9f, 0.2f));
  seq.Append(engine::DOVirtual::Float(0, 5, 0.2f, [setScale, setMaskAlpha](float t) {
    // t runs from 0 to 5 and u from 0 to 1: at t = 2.5 the mask is at alpha 0.5 and the scale at
    // 1.15.
    const float u = t / 5;
    setMaskAlpha(u);
    setScale(1 + 0.3f * u);
  }));
  seq.Append(engine::DOVirtual::Float(0, 5, 0.2f, [setScale, setMaskAlpha](float t) {
    const float u = t / 5;
    setMaskAlpha(1 - u);
    // Falls from 1.3 to 0.9, with 1.1 halfway; the next step brings the scale back to 1.0, so a
    // new round starts at full size.
    setScale(1.3f - 0.4f * u);
  }));
  seq.Append(engine::DOScale(transform(), 1.0f, 0.2f));
  seq.AppendInterval(0.5f);
  seq.SetLoops(-1, engine::LoopType::Restart);
  seq.SetTarget(&transform());
  sequence_ = seq;
}

void UIButtonEffect::OnDestroy() {
  sequence_.Kill();
  // A kill in the middle of the sweep skips the callback that takes the material off, so it is
  // done here.
  if (engine::Image* img = image_.Get()) img->material = nullptr;
}

void UIButtonEffect::Register() {
  engine::ComponentRegistry::Register<UIButtonEffect>("UIButtonEffect").Field("IsNeedMask", &UIButtonEffect::IsNeedMask);
}

void UIButtonEffect::Reset() {
  flowlightMat_.reset();
  // Cleared together with the material; otherwise the next Initi would not look for it again.
  flowlightMissing_ = false;
}

}  // namespace cw
