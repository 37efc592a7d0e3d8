// UIManager: the single owner of the interface panels, on the scene object "UIRoot". It registers
// the panels the root already holds, loads the others from "UI/Prefab/<name>" on first use, opens,
// closes and destroys them, keeps them in drawing order within their layer and tells listeners
// about each change. Loading runs over frames: an open call returns before a freshly loaded panel
// is open, and a second open while it loads is dropped.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/events/BaseEvent.h"
#include "platform/math/MathUtil.h"
#include "platform/object/InstanceSlot.h"
#include "platform/object/ObjectRef.h"
#include "platform/resources/Resources.h"
#include "platform/routine/Routine.h"
#include "ui/UIBase.h"
#include "ui/UIInfo.h"
#include "ui/UIPanelEnum.h"

namespace engine {
class Camera;
class CanvasGroup;
class GameObject;
class RectTransform;
class Sprite;
class Transform;
}  // namespace engine

namespace cw {

class UIManager : public BaseEvent {
 public:
  using PanelCall = std::function<void(UIPanelEnum)>;
  using DeleteCall = std::function<void(UIPanelEnum, bool)>;

  // Null once this manager has been destroyed.
  static engine::InstanceSlot<UIManager> Instance;

  void OnInit();
  void OnDataLoadEnd();
  void OnDestroy() override;

  void OpenPanel(UIPanelEnum panelEnum, const PanelArgs& objs = {});
  void ClosePanel(UIPanelEnum panel);
  void DeletePanel(UIPanelEnum panel, bool opennNew);
  void OpenOne(UIPanelEnum panelName);
  bool IsPanelActive(UIPanelEnum enEnum) const;
  UIBase* GetPanelTrans(UIPanelEnum panelName) const;
  UIBase* GetTopBase() const;
  int GetActiveCount() const;
  int GetActivePanelCount() const;
  void UpdateText();
  bool SetAllActive();
  bool IsInUI() const;

  // Listeners by token; Remove* takes the token Add* gave.
  int AddOpenCall(PanelCall call);
  void RemoveOpenCall(int token);
  int AddCloseCall(PanelCall call);
  void RemoveCloseCall(int token);
  int AddDeleteCall(DeleteCall call);
  void RemoveDeleteCall(int token);

  float ScreenPixToUiHeight(int layer, float pixHeight) const;
  engine::Vector3 WoldPosToRectTransformPos(const engine::Vector3& worldPos, engine::RectTransform* rectTransform) const;
  bool IsNormalScreen() const;
  bool IsIpadScreen() const;
  float LiuHaiScreenVal() const;
  engine::Vector2 GetCurSize() const;

  template <class T>
  std::shared_ptr<T> LoadRes(const std::string& path, const std::string& resName) {
    return engine::Resources::Load<T>(path + resName);
  }
  std::shared_ptr<engine::Sprite> LoadGoodsIcon(const std::string& resName);
  void SetLogoState();
  // Puts a copy of "Effects/<eftName>" under EffectTr, drawn above the rest of the layer.
  void LoadBgEffect(const std::string& eftName);

  std::array<engine::ObjectRef<engine::GameObject>, 4> UILayers;
  std::array<engine::ObjectRef<engine::RectTransform>, 4> UILayerRects;
  engine::ObjectRef<engine::Transform> EffectTr;
  engine::ObjectRef<engine::GameObject> EffectGo;
  engine::ObjectRef<engine::Camera> UICamera;
  engine::ObjectRef<engine::CanvasGroup> LogoGroup;
  // An entry without a panel is one still loading.
  std::map<UIPanelEnum, engine::ObjectRef<UIBase>> AllPanels;
  std::map<int, int> AllLayerCount;

  // Registers "UIManager" and its level data (EffectTr).
  static void Register();

 private:
  engine::Routine InitPanel(UIInfo info, PanelArgs objs);
  engine::Routine LoadBgEffectRoutine(std::string eftName);

  std::map<int, PanelCall> onPanelopen;
  std::map<int, PanelCall> onPanelclose;
  std::map<int, DeleteCall> onPaneldelete;
  int nextCallToken_ = 1;
};

}  // namespace cw
