#include "app/TrackErrorBanner.h"

#include <filesystem>

#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cw {

namespace {

// A label stretched across the canvas, inset 40 at the sides. Anchored to the top (y 1) or the
// bottom (y 0) edge with a height, or stretched between the two (from `top` below the top edge to
// `bottom` above the bottom one).
engine::Text* AddText(engine::Transform& parent, const char* name, int fontSize) {
  engine::GameObject* go = engine::GameObject::Create(name, &parent);
  go->AddComponent<engine::RectTransform>();
  auto* text = go->AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->alignment = engine::TextAnchor::UpperLeft;
  text->color = {1, 1, 1, 1};
  text->outlineWidth = 2;
  text->outlineColor = {0.2f, 0.05f, 0.12f, 1};
  return text;
}

void Place(engine::Text* text, float anchorY0, float anchorY1, float pivotY, float y, float height) {
  auto* rt = text->gameObject().GetComponent<engine::RectTransform>();
  rt->anchorMin = {0, anchorY0};
  rt->anchorMax = {1, anchorY1};
  rt->pivot = {0.5f, pivotY};
  rt->sizeDelta = {-80, height};
  rt->anchoredPosition = {0, y};
}

}  // namespace

void TrackErrorBanner::Show(const std::string& file, const std::string& messages) {
  engine::Text* body = text_.Get();
  if (!body) {
    engine::GameObject* root = engine::GameObject::Create(kObjectName);
    engine::GameObject::DontDestroyOnLoad(root);
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 1000;  // over every panel of the game

    engine::GameObject* shade = engine::GameObject::Create("Shade", &root->transform());
    auto* srt = shade->AddComponent<engine::RectTransform>();
    srt->anchorMin = {0, 0};
    srt->anchorMax = {1, 1};
    srt->sizeDelta = {0, 0};
    auto* image = shade->AddComponent<engine::Image>();
    image->color = {0.22f, 0.08f, 0.2f, 0.9f};
    image->raycastTarget = true;  // the taps stop here

    engine::Text* title = AddText(root->transform(), "Title", 46);
    Place(title, 1, 1, 1, -70, 70);  // 70 below the top
    title->text = "The track does not build";
    title->color = {1, 0.78f, 0.55f, 1};
    engine::Text* hint = AddText(root->transform(), "Hint", 28);
    Place(hint, 0, 0, 0, 50, 50);  // 50 above the bottom
    hint->text = "Mend it and save: the level starts again.";
    body = AddText(root->transform(), "Messages", 30);
    Place(body, 0, 1, 1, -170, -(170 + 130));  // between the two
    body->resizeTextForBestFit = true;
    body->resizeTextMinSize = 12;
    text_ = body;
  }
  // The file's own name is enough on a phone-sized screen.
  std::string shown = messages;
  const std::string name = std::filesystem::path(file).filename().string();
  for (size_t at = 0; !file.empty() && (at = shown.find(file, at)) != std::string::npos; at += name.size())
    shown.replace(at, file.size(), name);
  body->text = shown;
}

std::string TrackErrorBanner::text() const {
  const engine::Text* body = text_.Get();
  return body ? body->text : std::string();
}

}  // namespace cw
