/*
 * Restarts the glow at peakAlpha whenever the object is enabled, then fades it.
 */
#include "games/findobjects/RedLight.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

void RedLight::OnEnable() {
  if (!glow) glow = GetComponent<eng::Image>();
  eng::Image* img = glow.get();
  if (!img) return;
  eng::Tween::Kill(img);
  eng::Color c = img->color();
  c.a = peakAlpha;
  img->setColor(c);
  eng::Ref<eng::GameObject> self(gameObject());
  eng::Tween::Fade(img, 0, fadeSeconds).OnComplete([self] {
    // Being inactive again lets the next SetActive(true) trigger OnEnable.
    if (self) self->SetActive(false);
  });
}
