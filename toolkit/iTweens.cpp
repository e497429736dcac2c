/*
 * Starts by-name tweens on scene objects, or sets a transform or sprite value at once, looking the
 * object up by name on each call. Tween operations go through Start, which resolves the name,
 * fills the shared parameters, lets the caller's lambda add its own and launches the chosen kind.
 * The immediate setters use Named or SpriteOf directly. When a lookup fails, an error line is
 * logged and the call does nothing more.
 */
#include "toolkit/iTweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/render/CollectionSprite.h"

#include <functional>

namespace {

// The named object, or nullptr with an error line: a name that matches no active object is a
// scene set-up slip, and the game goes on without the animation.
eng::GameObject* Named(const std::string& name) {
  eng::GameObject* o = eng::GameObject::Find(name);
  if (!o) eng::Debug::LogError("iTweens: no active object named " + name);
  return o;
}

// Looks up in two steps, with a separate error line for a missing object and for an object without
// a collection sprite; either way the result is nullptr, which callers must test.
eng::CollectionSprite* SpriteOf(const std::string& name) {
  eng::GameObject* o = Named(name);
  if (!o) return nullptr;
  auto* s = o->GetComponent<eng::CollectionSprite>();
  if (!s) eng::Debug::LogError("iTweens: " + name + " has no collection sprite");
  return s;
}

// A by-name tween's parameters with the completion pair set; the rest keep the layer's
// defaults until the operation fills them in.
eng::TweenArgs Completion(const std::string& func, eng::GameObject* obj) {
  eng::TweenArgs a;
  a.oncomplete = func;
  a.oncompletetarget = obj;
  return a;
}

// The one starter of every by-name tween wrapper: finds the named object (an error line and no
// tween when there is none), sets the completion pair, the delay and the ease, lets `fill` set
// the rest, and starts the tween of that kind.
using Kind = void (*)(eng::GameObject*, const eng::TweenArgs&);
void Start(Kind kind, const std::string& name, const std::string& func, eng::GameObject* obj,
           float delay, iTweens::EaseType ease, const std::function<void(eng::TweenArgs&)>& fill) {
  eng::GameObject* o = Named(name);
  // Leaving here also drops the completion, so a sequence chained through func stops at a name
  // that matches nothing.
  if (!o) return;
  eng::TweenArgs a = Completion(func, obj);
  a.delay = delay;
  a.ease = ease;
  // Runs after the shared settings, so a value set by the lambda wins over them. It also runs
  // before Start returns, which keeps the callers' by-reference captures valid.
  fill(a);
  kind(o, a);
}

}  // namespace

void iTweens::Rotations(const std::string& name, float RotationZ, float time, float delay,
                        EaseType EasingEffect, const std::string& CompleteFunc,
                        eng::GameObject* Obj) {
  // isLocal is left at its default here, unlike in RotationsLoop, so the same RotationZ can give a
  // different pose under a rotated parent.
  Start(eng::NamedTween::RotateTo, name, CompleteFunc, Obj, delay, EasingEffect,
        [&](eng::TweenArgs& a) {
          a.z = RotationZ;
          a.time = time;
        });
}

void iTweens::RotationsSpeed(const std::string& name, float RotationZ, float speed, float delay,
                             EaseType EasingEffect, const std::string& CompleteFunc,
                             eng::GameObject* Obj) {
  // A single pass is the loop version with LoopType::None, so local space and speed are set in one
  // place.
  RotationsLoop(name, RotationZ, speed, delay, EasingEffect, LoopType::None, CompleteFunc, Obj);
}

void iTweens::RotationsLoop(const std::string& name, float RotationZ, float speed, float delay,
                            EaseType EasingEffect, LoopType loopEffect,
                            const std::string& CompleteFunc, eng::GameObject* Obj) {
  Start(eng::NamedTween::RotateTo, name, CompleteFunc, Obj, delay, EasingEffect,
        [&](eng::TweenArgs& a) {
          a.z = RotationZ;
          // Speed takes the place of time: a turn of 90 degrees at speed 45 lasts 2 s, so the
          // duration depends on the starting angle.
          a.speed = speed;
          a.loopType = loopEffect;
          a.isLocal = true;
        });
}

void iTweens::LocalRotation(const std::string& Name, float XRot, float YRot, float ZRot) {
  if (eng::GameObject* o = Named(Name)) o->transform()->setLocalEulerAngles({XRot, YRot, ZRot});
}

void iTweens::EulerAngleRotation(const std::string& Name, float XRot, float YRot, float ZRot) {
  if (eng::GameObject* o = Named(Name)) o->transform()->setEulerAngles({XRot, YRot, ZRot});
}

void iTweens::Moves(const std::string& name, float PosX, float PosY, float time, float delay,
                    EaseType EasingEffect, const std::string& CompleteFunc, eng::GameObject* Obj) {
  Start(eng::NamedTween::MoveTo, name, CompleteFunc, Obj, delay, EasingEffect,
        [&](eng::TweenArgs& a) {
          a.x = PosX;
          a.y = PosY;
          a.time = time;
          // Makes x and y relative to the parent. MovesSpeed and MovesLoop leave this unset, so
          // switching between them changes the coordinate space as well as the pacing.
          a.isLocal = true;
        });
}

void iTweens::MovesSpeed(const std::string& name, float PosX, float PosY, float speed, float delay,
                         EaseType EasingEffect, const std::string& CompleteFunc,
                         eng::GameObject* Obj) {
  Start(eng::NamedTween::MoveTo, name, CompleteFunc, Obj, delay, EasingEffect,
        [&](eng::TweenArgs& a) {
          a.x = PosX;
          a.y = PosY;
          // A move of 10 units at speed 4 lasts 2.5 s; the further the object is from the target,
          // the longer the tween.
          a.speed = speed;
        });
}

void iTweens::MovesLoop(const std::string& name, float PosX, float PosY, float time, float delay,
                        EaseType EasingEffect, LoopType loopEffect, const std::string& CompleteFunc,
                        eng::GameObject* Obj) {
  Start(eng::NamedTween::MoveTo, name, CompleteFunc, Obj, delay, EasingEffect,
        [&](eng::TweenArgs& a) {
          a.x = PosX;
          a.y = PosY;
          a.time = time;
          a.loopType = loopEffect;
        });
}

void iTweens::LocalPosition(const std::string& Name, float XPos, float YPos) {
  if (eng::GameObject* o = Named(Name)) o->transform()->setLocalPosition({XPos, YPos, 0});
}

void iTweens::Scales(const std::string& name, float PosX, float PosY, float time, float delay,
                     EaseType EasingEffect, const std::string& CompleteFunc, eng::GameObject* Obj) {
  // Forwards with LoopType::None; PosX and PosY are scale factors here in spite of their names.
  ScalesLoop(name, PosX, PosY, time, delay, EasingEffect, LoopType::None, CompleteFunc, Obj);
}

void iTweens::ScalesSpeed(const std::string& name, float PosX, float PosY, float speed, float delay,
                          EaseType EasingEffect, const std::string& CompleteFunc,
                          eng::GameObject* Obj) {
  Start(eng::NamedTween::ScaleTo, name, CompleteFunc, Obj, delay, EasingEffect,
        [&](eng::TweenArgs& a) {
          a.x = PosX;
          a.y = PosY;
          a.speed = speed;
        });
}

void iTweens::ScalesLoop(const std::string& name, float PosX, float PosY, float time, float delay,
                         EaseType EasingEffect, LoopType loopEffect,
                         const std::string& CompleteFunc, eng::GameObject* Obj) {
  Start(eng::NamedTween::ScaleTo, name, CompleteFunc, Obj, delay, EasingEffect,
        [&](eng::TweenArgs& a) {
          a.x = PosX;
          a.y = PosY;
          a.time = time;
          a.loopType = loopEffect;
        });
}

void iTweens::LocalScale(const std::string& Name, float XScale, float YScale) {
  if (eng::GameObject* o = Named(Name)) o->transform()->setLocalScale({XScale, YScale, 0});
}

void iTweens::ClrSlow(const std::string& Name, float Alpha, float time, float delay,
                      EaseType EasingEffect, const std::string& CompleteFunc,
                      eng::GameObject* Obj) {
  // Does not go through SpriteOf, so an object without a collection sprite gets no error line from
  // this lookup.
  Start(eng::NamedTween::FadeTo, Name, CompleteFunc, Obj, delay, EasingEffect,
        [&](eng::TweenArgs& a) {
          a.alpha = Alpha;
          a.time = time;
        });
}

void iTweens::Clr(const std::string& Name, float Oppacity) {
  // Replaces the whole colour, so a tint set earlier by ClrIngredients is lost along with the old
  // alpha.
  if (eng::CollectionSprite* s = SpriteOf(Name)) s->setColor({1, 1, 1, Oppacity});
}

void iTweens::ClrIngredients(const std::string& Name, float Clr1, float Clr2, float Clr3,
                             float Oppacity) {
  // Channels are divided but not clamped: 255, 128, 0 with Oppacity 51 gives about 1, 0.5, 0 and
  // alpha 0.2. Oppacity thus runs to 255 here, but to 1 in Clr.
  if (eng::CollectionSprite* s = SpriteOf(Name))
    s->setColor({Clr1 / 255.0f, Clr2 / 255.0f, Clr3 / 255.0f, Oppacity / 255.0f});
}

void iTweens::ChangeSprite(const std::string& Name, const std::string& ChangeName) {
  if (eng::CollectionSprite* s = SpriteOf(Name)) s->SetSprite(ChangeName);
}

void iTweens::SortingOrders(const std::string& Name, int OrderLayer) {
  if (eng::CollectionSprite* s = SpriteOf(Name)) s->setSortingOrder(OrderLayer);
}
