// The games' wrapper over the by-name tween layer: finds an active scene object by name and
// starts one by-name tween on it with a fixed set of parameters, or sets a value at once. A
// completion is the pair (CompleteFunc, Obj): the operation of that name is called on Obj's
// components when the tween ends; an empty name calls nothing. The by-name layer runs on game
// time. Moves and the speed rotations work in local space; MovesSpeed, MovesLoop and Rotations
// in world space.
//
// The class keeps no state; each user holds an instance in a field `ITween`, and the
// operations can be called through it or on the class.
#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/NamedTween.h"

#include <string>

namespace eng {
class GameObject;
}

class iTweens {
 public:
  using EaseType = eng::NamedEase;
  using LoopType = eng::NamedLoopType;

  // World z angle (degrees) over time.
  static void Rotations(const std::string& name, float RotationZ, float time, float delay,
                        EaseType EasingEffect, const std::string& CompleteFunc,
                        eng::GameObject* Obj);
  // Local z angle at speed degrees per second.
  static void RotationsSpeed(const std::string& name, float RotationZ, float speed, float delay,
                             EaseType EasingEffect, const std::string& CompleteFunc,
                             eng::GameObject* Obj);
  static void RotationsLoop(const std::string& name, float RotationZ, float speed, float delay,
                            EaseType EasingEffect, LoopType loopEffect,
                            const std::string& CompleteFunc, eng::GameObject* Obj);
  // Set at once: local Euler angles / world Euler angles.
  static void LocalRotation(const std::string& Name, float XRot, float YRot, float ZRot);
  static void EulerAngleRotation(const std::string& Name, float XRot, float YRot, float ZRot);

  // Local x, y over time (z unchanged).
  static void Moves(const std::string& name, float PosX, float PosY, float time, float delay,
                    EaseType EasingEffect, const std::string& CompleteFunc, eng::GameObject* Obj);
  // World x, y at speed units per second.
  static void MovesSpeed(const std::string& name, float PosX, float PosY, float speed, float delay,
                         EaseType EasingEffect, const std::string& CompleteFunc,
                         eng::GameObject* Obj);
  // World x, y over time, repeated by loopEffect.
  static void MovesLoop(const std::string& name, float PosX, float PosY, float time, float delay,
                        EaseType EasingEffect, LoopType loopEffect, const std::string& CompleteFunc,
                        eng::GameObject* Obj);
  // Local position (XPos, YPos, 0) at once.
  static void LocalPosition(const std::string& Name, float XPos, float YPos);

  // Scale x, y (z unchanged) over time / at a rate / repeated.
  static void Scales(const std::string& name, float PosX, float PosY, float time, float delay,
                     EaseType EasingEffect, const std::string& CompleteFunc, eng::GameObject* Obj);
  static void ScalesSpeed(const std::string& name, float PosX, float PosY, float speed, float delay,
                          EaseType EasingEffect, const std::string& CompleteFunc,
                          eng::GameObject* Obj);
  static void ScalesLoop(const std::string& name, float PosX, float PosY, float time, float delay,
                         EaseType EasingEffect, LoopType loopEffect,
                         const std::string& CompleteFunc, eng::GameObject* Obj);
  // Local scale (XScale, YScale, 0) at once.
  static void LocalScale(const std::string& Name, float XScale, float YScale);

  // Drawn alpha of the object and its children to Alpha over time.
  static void ClrSlow(const std::string& Name, float Alpha, float time, float delay,
                      EaseType EasingEffect, const std::string& CompleteFunc, eng::GameObject* Obj);
  // Collection sprite colour at once: white with alpha Oppacity (0..1).
  static void Clr(const std::string& Name, float Oppacity);
  // Collection sprite colour at once from 0..255 channels.
  static void ClrIngredients(const std::string& Name, float Clr1, float Clr2, float Clr3,
                             float Oppacity);
  // Shows the frame ChangeName of the collection sprite's own collection.
  static void ChangeSprite(const std::string& Name, const std::string& ChangeName);
  static void SortingOrders(const std::string& Name, int OrderLayer);
};
