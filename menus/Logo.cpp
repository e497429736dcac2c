/*
 * Chains the intro through names and callbacks rather than direct calls. Each tweened step passes
 * the name of the next method as a string, to be called on this object when the tween completes.
 * The hat step instead hands over through the animator's callback. The strings have to match the
 * names registered in Ops, so renaming a step means changing both.
 */
#include "menus/Logo.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/tween/NamedTween.h"
#include "menus/MainMenu.h"

void Logo::Pop(const char* word, const char* next) {
  eng::GameObject* o = eng::GameObject::Find(word);
  if (!o) return;
  eng::NamedTween::ScaleTo(o, {.x = 1,
                               .y = 1,
                               .time = 0.5f,
                               .ease = eng::NamedEase::OutElastic,
                               .oncomplete = next,
                               .oncompletetarget = gameObject()});
}

void Logo::StartLogo() { Pop("Wumble", "ScaleZorpel"); }
void Logo::ScaleZorpel() { Pop("Zorpel", "ScalePlonkett"); }
void Logo::ScalePlonkett() { Pop("Plonkett", "AnimHat"); }

void Logo::AnimHat() {
  eng::GameObject* hat = eng::GameObject::Find("HatAnim");
  auto* anim = hat ? hat->GetComponent<eng::SpriteAnimator>() : nullptr;
  if (!anim) return;
  // The handler is stored in the animator and may run after this logo is gone, so it holds a Ref
  // and tests it. It is set before Play so that the completion cannot come before there is a
  // handler.
  eng::Ref<Logo> self(this);
  anim->onClipCompleted = [self](const std::string& clip) {
    if (self) self->LoadNextObject(clip);
  };
  anim->Play(anim->defaultClip);
}

void Logo::LoadNextObject(const std::string&) {
  eng::GameObject* group = eng::GameObject::Find("MainMenu");
  if (!group) return;
  eng::NamedTween::MoveTo(group, {.x = 0,
                                  .y = 0,
                                  .z = 0,
                                  .time = 1,
                                  .ease = eng::NamedEase::Linear,
                                  .oncomplete = "StartMenu",
                                  .oncompletetarget = gameObject()});
}

void Logo::StartMenu() {
  eng::GameObject* menuObj = eng::GameObject::Find("MenuObj");
  auto* menu = menuObj ? menuObj->GetComponent<MainMenu>() : nullptr;
  if (menu) menu->StartMenuObjects();
}

// LoadNextObject is absent because the hat's callback calls it directly, not by name.
const eng::OpTable* Logo::Ops() const {
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("StartLogo", &Logo::StartLogo)
        .Add("ScaleZorpel", &Logo::ScaleZorpel)
        .Add("ScalePlonkett", &Logo::ScalePlonkett)
        .Add("AnimHat", &Logo::AnimHat)
        .Add("StartMenu", &Logo::StartMenu);
    return t;
  }();
  return &table;
}
