/*
 * Place creates each object under its parent and lays out its rectangle, and Box and Label then
 * add an image or a text to it. TextButton combines the two: a Box that also carries the button,
 * with a Label as its child. Nothing is remembered between calls, so callers keep the returned
 * pointers they need.
 */
#include "sdk/ads/SandboxUi.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace sdk::ui {
namespace {
eng::RectTransform* Rect(eng::GameObject* o) {
  return static_cast<eng::RectTransform*>(o->transform());
}
eng::GameObject* Place(eng::GameObject* parent, const std::string& name, eng::Vector2 anchor,
                       eng::Vector2 offset, eng::Vector2 size) {
  eng::GameObject* o = eng::UI::CreateObject(name, parent);
  // One dimension of zero or less is enough to stretch the object over its parent, and anchor and
  // offset are then ignored: {820, 0} fills the parent just as {} does.
  if (size.x <= 0 || size.y <= 0) {
    Rect(o)->Stretch();
  } else {
    Rect(o)->Anchor(anchor, offset);
    Rect(o)->SetSize(size);
  }
  return o;
}
}  // namespace

eng::Image* Box(eng::GameObject* parent, const std::string& name, eng::Color color,
                eng::Vector2 anchor, eng::Vector2 offset, eng::Vector2 size, float radius) {
  auto* img = Place(parent, name, anchor, offset, size)->AddComponent<eng::Image>();
  img->setColor(color);
  img->cornerRadius = radius;
  return img;
}

eng::Text* Label(eng::GameObject* parent, const std::string& name, const std::string& text,
                 int fontSize, eng::Color color, eng::Vector2 anchor, eng::Vector2 offset,
                 eng::Vector2 size) {
  auto* label = Place(parent, name, anchor, offset, size)->AddComponent<eng::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->setColor(color);
  return label;
}

eng::Button* TextButton(eng::GameObject* parent, const std::string& name, const std::string& text,
                        int fontSize, eng::Color fill, eng::Color textColor, eng::Vector2 anchor,
                        eng::Vector2 offset, eng::Vector2 size, float radius) {
  eng::Image* img = Box(parent, name, fill, anchor, offset, size, radius);
  auto* button = img->gameObject()->AddComponent<eng::Button>();
  button->targetGraphic = img;
  // Centred with the button's own size, the label covers the same area as the box; for a zero size
  // both stretch.
  Label(img->gameObject(), name + "Text", text, fontSize, textColor, {0.5f, 0.5f}, {0, 0}, size);
  return button;
}

}  // namespace sdk::ui
