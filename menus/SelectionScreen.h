// The game selection: a lock overlay on each lockable entry until it is unlocked, the lock
// states in stored preferences (`SelectionSeceneName` + entry number: "Lock" or "UnLock"), the
// popup that offers an advertisement for an unlock and the warning when none was obtained, the
// scene requests through the loading screen, and the gallery of saved pictures.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

class SelectionScreen : public eng::Component {
 public:
  bool LockToItems = true;
  std::string SelectionSeceneName;  // prefix of this screen's lock keys
  int LockActive = 1;               // running entry number while lock keys are read
  int LockActive2 = 1;              // running entry number while button keys are written
  int ClickOnItem = 1;              // the lock last tapped, from 1
  std::vector<eng::Ref<eng::GameObject>> LockItems;  // overlay k belongs to entry k + 1
  eng::Ref<eng::GameObject> WatchADPOpUp;
  eng::Ref<eng::GameObject> WarrningPop;
  std::vector<eng::Ref<eng::GameObject>> Btns;
  bool once = false;  // a LoadScene request has been made from this visit
  eng::Ref<eng::GameObject> gallerybtn;

  // Gallery button, `once`, then the lock overlays and keys.
  void Start() override;

  void Open_WatchPopUP(int i);
  void Close_WatchPopUp();
  // The watch popup's confirm button: click feedback only (the rewarded ad is bound elsewhere).
  void YesWantToWAtchAD();
  void GetReward();
  void FailedTogetReward();
  // The watch popup's yes, after YesWantToWAtchAD: asks the ad manager for a rewarded video
  // whose reward unlocks the entry; no manager (a screen started on its own) counts as no fill.
  void WatchAdToUnlock();
  void LoadScene(int i);
  void MaleLoadScene(int i);
  void FemaleLoadScene();
  void LoadCircleScene(int i);
  void SetCharacterNumber(int i);
  void SetLevelNumber(int i);
  // Opens the folder of saved pictures with the platform's opener, through the grown-ups' gate.
  void OpenGallery();

  const eng::OpTable* Ops() const override;
};
