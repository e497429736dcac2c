/*
 * Counts one kind down and retires its entry at 0. SubtractItem, called by FindObject, only lowers
 * the counts; Update then notices the 0, takes the entry off the level's list and starts a pulse
 * that leads to FadeAway and the object's destruction.
 */
#include "games/findobjects/ItemInfo.h"

#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "games/findobjects/FindObject.h"

#include <string>

namespace {
constexpr float kPulse = 0.12f;
constexpr float kFade = 0.3f;

// The bar grows a little and settles, then runs `then` (may be empty).
void Pulse(eng::GameObject* bar, std::function<void()> then) {
  // Without a bar the follow-up still runs, or a finished entry would never fade.
  if (!bar) {
    if (then) then();
    return;
  }
  eng::Ref<eng::Transform> t(bar->transform());
  eng::Tween::Scale(bar->transform(), 1.1f, kPulse).OnComplete([t, then = std::move(then)] {
    if (t) eng::Tween::Scale(t.get(), 1.0f, kPulse).OnComplete(then);
  });
}

eng::Image* ImageOf(eng::Transform* t) {
  return t ? t->gameObject()->GetComponent<eng::Image>() : nullptr;
}
}  // namespace

void ItemInfo::Awake() {
  _once = false;
  // Must precede the first Update, which would take the initial 0 for a finished entry.
  itemQuantyCount = itemTotalQuanty;
}

void ItemInfo::Update() {
  UpdateText();
  if (itemQuantyCount != 0 || _once) return;
  // Set first, since Update keeps running at count 0 throughout the fade.
  _once = true;
  FindObject::Instance()->ReomveItem(this);
  eng::Ref<ItemInfo> self(this);
  Pulse(bar.get(), [self] {
    if (self) self->FadeAway();
  });
}

void ItemInfo::FadeAway() {
  eng::Transform* icon = transform()->GetChild(0);
  eng::Transform* count = icon ? icon->GetChild(0) : nullptr;
  if (eng::Image* img = ImageOf(icon)) eng::Tween::Fade(img, 0, kFade);
  if (count)
    if (auto* text = count->gameObject()->GetComponent<eng::Text>())
      eng::Tween::Fade(text, 0, kFade);
  eng::Ref<eng::GameObject> entry(gameObject());
  auto destroy = [entry] {
    if (entry) eng::GameObject::Destroy(entry.get());
  };
  // The tile's own fade lasts as long as the other two, so destroying at its end cuts none short.
  if (eng::Image* own = GetComponent<eng::Image>())
    eng::Tween::Fade(own, 0, kFade).OnComplete(destroy);
  else
    destroy();
}

void ItemInfo::SubtractItem() {
  Pulse(bar.get(), {});
  itemQuantyCount -= 1;
  FindObject::Instance()->totalItems -= 1;
}

void ItemInfo::UpdateText() {
  if (eng::Text* t = txShowNumbers.get()) t->text = std::to_string(itemQuantyCount);
}
