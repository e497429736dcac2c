// The sprite menu group of the main menu, on the object "MenuObj": it brings the title and the
// play button into place, keeps the screen awake, starts the background sound, shows the
// banner on request, opens and closes the privacy check panel and starts the duel at once.
// It finds "Title", "Play", "privacybtn" and "BgSound" by name.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class MainMenu : public eng::Component {
 public:
  eng::Ref<eng::GameObject> privacyBtnCheck;  // the privacy check panel (hidden)

  // Windowed, single touch, never sleep, the background sound, then StartMenuObjects.
  void Start() override;
  // Landscape-left, every frame.
  void Update() override;

  // "Title" drops to its place (0.5 s after 0.5 s, elastic); then BtnsM.
  void StartMenuObjects();
  // "Play" to its place (1 s after 0.1 s, elastic).
  void BtnsM();
  // ShowBannerCustum 3 s of game time later.
  void CallBannerCustum();
  void ShowBannerCustum();
  // The duel at once, without the loading screen.
  void Play();
  // Shows the privacy check panel; the menu's buttons and the back key rest meanwhile.
  void privacyBtn();
  // Hides it; the buttons and the back key answer again.
  void okBtn();

  // Enables or disables the button components of the menu's buttons: "privacybtn", "Play" and
  // the smaller duel-now button "DuelNow", which rests and wakes with "Play".
  static void SetMenuButtons(bool on);

  const eng::OpTable* Ops() const override;
};
