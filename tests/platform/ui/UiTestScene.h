// Small interface scenes built in code for the interface tests: a root canvas at the reference
// resolution (so one canvas unit is one pixel) and rectangles on it.
#pragma once

#include <string>

#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine::uitest {

inline void SetScreen(int w, int h) {
  Screen::MutableState().width = w;
  Screen::MutableState().height = h;
}

inline Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<RectTransform>();
  auto* canvas = go->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  return canvas;
}

// A rectangle child: anchors, pivot, anchored position and size.
inline RectTransform* MakeRect(const std::string& name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax,
                               Vector2 pivot, Vector2 pos, Vector2 size) {
  GameObject* go = GameObject::Create(name, &parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

// A centred image of size w x h at (x, y) from the parent's centre.
inline Image* MakeImage(const std::string& name, Transform& parent, float x, float y, float w, float h) {
  RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {w, h});
  return rt->gameObject().AddComponent<Image>();
}

}  // namespace engine::uitest
