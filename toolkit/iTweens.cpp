#include "toolkit/iTweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/render/CollectionSprite.h"

namespace {

// The named object, or nullptr with an error line: a name that matches no active object is a
// scene set-up slip, and the game goes on without the animation.
eng::GameObject* Named(const std::string& name) {
  eng::GameObject* o = eng::GameObject::Find(name);
  if (!o) eng::Debug::LogError("iTweens: no active object named " + name);
  return o;
}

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

}  // namespace

void iTweens::Rotations(const std::string& name, float RotationZ, float time, float delay,
                        EaseType EasingEffect, const std::string& CompleteFunc,
                        eng::GameObject* Obj) {
  eng::GameObject* o = Named(name);
  if (!o) return;
  eng::TweenArgs a = Completion(CompleteFunc, Obj);
  a.z = RotationZ;
  a.time = time;
  a.delay = delay;
  a.ease = EasingEffect;
  eng::NamedTween::RotateTo(o, a);
}

void iTweens::RotationsSpeed(const std::string& name, float RotationZ, float speed, float delay,
                             EaseType EasingEffect, const std::string& CompleteFunc,
                             eng::GameObject* Obj) {
  RotationsLoop(name, RotationZ, speed, delay, EasingEffect, LoopType::None, CompleteFunc, Obj);
}

void iTweens::RotationsLoop(const std::string& name, float RotationZ, float speed, float delay,
                            EaseType EasingEffect, LoopType loopEffect,
                            const std::string& CompleteFunc, eng::GameObject* Obj) {
  eng::GameObject* o = Named(name);
  if (!o) return;
  eng::TweenArgs a = Completion(CompleteFunc, Obj);
  a.z = RotationZ;
  a.speed = speed;
  a.delay = delay;
  a.ease = EasingEffect;
  a.loopType = loopEffect;
  a.isLocal = true;
  eng::NamedTween::RotateTo(o, a);
}

void iTweens::LocalRotation(const std::string& Name, float XRot, float YRot, float ZRot) {
  if (eng::GameObject* o = Named(Name)) o->transform()->setLocalEulerAngles({XRot, YRot, ZRot});
}

void iTweens::EulerAngleRotation(const std::string& Name, float XRot, float YRot, float ZRot) {
  if (eng::GameObject* o = Named(Name)) o->transform()->setEulerAngles({XRot, YRot, ZRot});
}

void iTweens::Moves(const std::string& name, float PosX, float PosY, float time, float delay,
                    EaseType EasingEffect, const std::string& CompleteFunc, eng::GameObject* Obj) {
  eng::GameObject* o = Named(name);
  if (!o) return;
  eng::TweenArgs a = Completion(CompleteFunc, Obj);
  a.x = PosX;
  a.y = PosY;
  a.time = time;
  a.delay = delay;
  a.ease = EasingEffect;
  a.isLocal = true;
  eng::NamedTween::MoveTo(o, a);
}

void iTweens::MovesSpeed(const std::string& name, float PosX, float PosY, float speed, float delay,
                         EaseType EasingEffect, const std::string& CompleteFunc,
                         eng::GameObject* Obj) {
  eng::GameObject* o = Named(name);
  if (!o) return;
  eng::TweenArgs a = Completion(CompleteFunc, Obj);
  a.x = PosX;
  a.y = PosY;
  a.speed = speed;
  a.delay = delay;
  a.ease = EasingEffect;
  eng::NamedTween::MoveTo(o, a);
}

void iTweens::MovesLoop(const std::string& name, float PosX, float PosY, float time, float delay,
                        EaseType EasingEffect, LoopType loopEffect, const std::string& CompleteFunc,
                        eng::GameObject* Obj) {
  eng::GameObject* o = Named(name);
  if (!o) return;
  eng::TweenArgs a = Completion(CompleteFunc, Obj);
  a.x = PosX;
  a.y = PosY;
  a.time = time;
  a.delay = delay;
  a.ease = EasingEffect;
  a.loopType = loopEffect;
  eng::NamedTween::MoveTo(o, a);
}

void iTweens::LocalPosition(const std::string& Name, float XPos, float YPos) {
  if (eng::GameObject* o = Named(Name)) o->transform()->setLocalPosition({XPos, YPos, 0});
}

void iTweens::Scales(const std::string& name, float PosX, float PosY, float time, float delay,
                     EaseType EasingEffect, const std::string& CompleteFunc, eng::GameObject* Obj) {
  ScalesLoop(name, PosX, PosY, time, delay, EasingEffect, LoopType::None, CompleteFunc, Obj);
}

void iTweens::ScalesSpeed(const std::string& name, float PosX, float PosY, float speed, float delay,
                          EaseType EasingEffect, const std::string& CompleteFunc,
                          eng::GameObject* Obj) {
  eng::GameObject* o = Named(name);
  if (!o) return;
  eng::TweenArgs a = Completion(CompleteFunc, Obj);
  a.x = PosX;
  a.y = PosY;
  a.speed = speed;
  a.delay = delay;
  a.ease = EasingEffect;
  eng::NamedTween::ScaleTo(o, a);
}

void iTweens::ScalesLoop(const std::string& name, float PosX, float PosY, float time, float delay,
                         EaseType EasingEffect, LoopType loopEffect,
                         const std::string& CompleteFunc, eng::GameObject* Obj) {
  eng::GameObject* o = Named(name);
  if (!o) return;
  eng::TweenArgs a = Completion(CompleteFunc, Obj);
  a.x = PosX;
  a.y = PosY;
  a.time = time;
  a.delay = delay;
  a.ease = EasingEffect;
  a.loopType = loopEffect;
  eng::NamedTween::ScaleTo(o, a);
}

void iTweens::LocalScale(const std::string& Name, float XScale, float YScale) {
  if (eng::GameObject* o = Named(Name)) o->transform()->setLocalScale({XScale, YScale, 0});
}

void iTweens::ClrSlow(const std::string& Name, float Alpha, float time, float delay,
                      EaseType EasingEffect, const std::string& CompleteFunc,
                      eng::GameObject* Obj) {
  eng::GameObject* o = Named(Name);
  if (!o) return;
  eng::TweenArgs a = Completion(CompleteFunc, Obj);
  a.alpha = Alpha;
  a.time = time;
  a.delay = delay;
  a.ease = EasingEffect;
  eng::NamedTween::FadeTo(o, a);
}

void iTweens::Clr(const std::string& Name, float Oppacity) {
  if (eng::CollectionSprite* s = SpriteOf(Name)) s->setColor({1, 1, 1, Oppacity});
}

void iTweens::ClrIngredients(const std::string& Name, float Clr1, float Clr2, float Clr3,
                             float Oppacity) {
  if (eng::CollectionSprite* s = SpriteOf(Name))
    s->setColor({Clr1 / 255.0f, Clr2 / 255.0f, Clr3 / 255.0f, Oppacity / 255.0f});
}

void iTweens::ChangeSprite(const std::string& Name, const std::string& ChangeName) {
  if (eng::CollectionSprite* s = SpriteOf(Name)) s->SetSprite(ChangeName);
}

void iTweens::SortingOrders(const std::string& Name, int OrderLayer) {
  if (eng::CollectionSprite* s = SpriteOf(Name)) s->setSortingOrder(OrderLayer);
}
