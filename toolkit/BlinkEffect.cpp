/*
 * Runs one endless coroutine that flips the alpha and draws a new wait after each flip.
 */
#include "toolkit/BlinkEffect.h"

#include "engine/core/Random.h"
#include "engine/render/CollectionSprite.h"

void BlinkEffect::Start() { StartCoroutine(Blink()); }

eng::Routine BlinkEffect::Blink() {
  for (;;) {
    SetAlpha(0);
    time = eng::Random::Range(0.f, 1.f);
    co_await eng::WaitForSeconds{time};
    SetAlpha(1);
    time = eng::Random::Range(0.f, 1.f);
    co_await eng::WaitForSeconds{time};
  }
}

void BlinkEffect::SetAlpha(float a) {
  // Without a collection sprite the flip does nothing and the loop goes on.
  if (auto* s = GetComponent<eng::CollectionSprite>()) s->setColor({1, 1, 1, a});
}
