// What both hand games do to the scene objects they find by name: hide and show plain sprites,
// give them pictures, open the hands, play the named sounds and the celebration burst, and give
// a tap its click. Each change is traced, so a scenario run can follow the whole round:
//   {"kind":"sprite","object":name,"alpha":a}        a plain sprite hidden (0) or shown (1)
//   {"kind":"sprite","object":name,"picture":p}      a plain sprite's new picture
//   {"kind":"hand","object":name,"picture":f}        a hand's sprite frame
//   {"kind":"active","object":name,"active":b}       a button group shown or hidden
// A named object that is missing or inactive is a scene set-up slip: the helper logs an error
// and returns false, and the caller stops its step there (the round then never ends).
#pragma once

#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

class HandStage {
 public:
  // The six celebration systems, in the order they are played.
  static const std::vector<std::string>& BurstNames();

  static eng::GameObject* Need(const std::string& name);
  static eng::SpriteRenderer* PlainSprite(const std::string& name);
  // Material colour white with alpha 0 (hidden) or 1 (shown); the object stays active.
  static bool Hide(const std::string& name);
  static bool Show(const std::string& name);
  static bool SetPicture(const std::string& name, const std::shared_ptr<eng::Sprite>& picture);
  // The collection sprite's frame ("left-rock", "left-papper", "left-secor").
  static bool ShowHand(const std::string& name, const std::string& frame);
  static bool PlaySound(const std::string& name);
  // Plays every system of BurstNames(); false when one is missing (the others still play).
  static bool PlayBurst();
  static void SetActive(eng::GameObject* object, bool active);
  // A tap's answer: the click sound and a light haptic.
  static void Click();
};
