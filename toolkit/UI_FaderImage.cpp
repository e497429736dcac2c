/*
 * Picks one of two targets, starts one alpha tween on it, and either loops it or hooks the end
 * events.
 */
#include "toolkit/UI_FaderImage.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

void UI_FaderImage::Start() {
  eng::Colored* target = UseImage ? static_cast<eng::Colored*>(image.get())
                                  : static_cast<eng::Colored*>(spriteimage.get());
  if (!target) return;
  eng::TweenHandle h = eng::Tween::Fade(target, FadeAmmount, Speed).SetEase(EaseType);
  if (UnscaleTime) h.SetSpeedBased().SetUpdate(true);
  if (Loop) {
    h.SetLoops(-1, eng::LoopType::Yoyo);
    return;
  }
  // The callback holds a safe reference, so a completion after this component has gone invokes
  // nothing.
  eng::Ref<UI_FaderImage> self(this);
  h.OnComplete([self] {
    if (!self) return;
    for (const eng::OpBinding& b : self->EventAtEnd) b.Invoke();
  });
}
