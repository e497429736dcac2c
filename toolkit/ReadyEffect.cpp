/*
 * Blinks a collection sprite through an endless coroutine; the sprite keeps its initial look for
 * the first 0.2 s.
 */
#include "toolkit/ReadyEffect.h"

#include "engine/render/CollectionSprite.h"

void ReadyEffect::Start() { StartCoroutine(Flash()); }

eng::Routine ReadyEffect::Flash() {
  for (;;) {
    co_await eng::WaitForSeconds{0.2f};
    SetAlpha(1);
    co_await eng::WaitForSeconds{0.2f};
    SetAlpha(0);
  }
}

void ReadyEffect::SetAlpha(float a) {
  if (auto* s = GetComponent<eng::CollectionSprite>()) s->setColor({1, 1, 1, a});
}
