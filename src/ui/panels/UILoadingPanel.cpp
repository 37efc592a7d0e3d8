// Stand-in until the loading panel's own implementation lands with the other panels: it keeps
// the queued bar steps and shows the panel, and draws no bar.
#include "ui/panels/UILoadingPanel.h"

#include "platform/object/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"

namespace cw {

engine::InstanceSlot<UILoadingPanel> UILoadingPanel::Ins;

void UILoadingPanel::OnInit() { Ins = this; }

void UILoadingPanel::OnOpen(const PanelArgs& objs) { UIBase::OnOpen(objs); }

void UILoadingPanel::OnUpdateText() {}

void UILoadingPanel::OnDestroy() {
  UIBase::OnDestroy();
  Ins.Release(this);
}

void UILoadingPanel::SetProgress(float value) { progressQueue.push_back(value); }

void UILoadingPanel::SetProgress(int) {}

void UILoadingPanel::Register() { RegisterPanel<UILoadingPanel>("UILoadingPanel"); }

}  // namespace cw
