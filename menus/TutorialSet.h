// The how-to-play popup of a game screen. It shows on every visit until the player has closed
// it once; its stored key (`playerprefString`, "Tut" + the scene's name) holds 1 while it
// should show and 0 once it has been closed. While it is up the game-wide pause flag is raised,
// and its full-screen veil keeps taps from the game behind it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

class TutorialSet : public eng::Component {
 public:
  std::string playerprefString;     // the stored key of this tutorial
  eng::Ref<eng::GameObject> Popup;  // the popup it shows

  // Set-up before the first frame: a new key holds 1; 1 shows the popup, anything else hides it.
  void Start() override;

  // Raises the pause flag and shows the popup.
  void Active();
  // The popup's close button: sound 7, light haptic, key 0, pause cleared, popup hidden.
  void UnActive();

  const eng::OpTable* Ops() const override;
};
