// The find-the-objects game (build index 7): a wide picture the finger scrolls sideways, an item
// bar of kinds to find with their counts, and hearts for the tries left. A short tap (under
// 0.2 s) on an object of a listed kind collects it; a tap on any other object of the pick layer
// (a decoy) costs a try. All found wins, no tries left loses. Three levels are prepared in the
// scene; "ObjectFindLevel" keeps the one to play and moves on at every win, from the last back
// to the first.
//
// The controller reads the pointer itself each frame; it has no button operations. Each step a
// person could notice is traced as kind "findobjects".
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "games/findobjects/CameraScroller.h"
#include "games/findobjects/ItemInfo.h"
#include "toolkit/Singleton.h"

#include <vector>

class FindObject : public Singleton<FindObject> {
 public:
  // One prepared level.
  struct Levels {
    int tries = 3;  // wrong taps allowed (hearts)
    // Activated at level start. The parent of the first one carries the level's panel.
    std::vector<eng::Ref<eng::GameObject>> acticePickObjects;
    int totalItems = 0;                     // the sum of the entries' itemTotalQuanty
    std::vector<eng::Ref<ItemInfo>> items;  // entries still open, in bar order
  };

  // A touch held at least this long only scrolls.
  static constexpr float kTapSeconds = 0.2f;

  std::vector<Levels> levels;  // editor-set: level n is entry n - 1
  int levelSelected = 1;
  int totalItems = 0;                             // objects still to find
  int totalTries = 0;                             // tries left
  eng::Ref<eng::Text> txTries;                    // editor-set, may be empty: shows totalTries
  std::vector<eng::Ref<eng::GameObject>> hearts;  // editor-set: first child is the full heart
  int layerPickMask = 0;                          // editor-set: layers of the pickable colliders
  bool allowToPick = true;
  eng::Ref<CameraScroller> scroller;
  eng::Ref<eng::ParticleSystem> particlesTap, particlesConfity, particlesWrong, particlesWin;
  eng::Ref<eng::GameObject> redLight;  // editor-set: shown at every wrong tap
  bool _once = false, _once2 = false;  // the win, the loss has run

  void Start() override;
  void Update() override;

  // Full hearts on the first totalTries slots only.
  void SetHeart();
  // A tap landed on PassObject (an object of the pick layer).
  void CheckItemMactch(eng::GameObject* PassObject);
  // The decoy's red flash and a small shake.
  void WrongItemTap(eng::GameObject* Worngobj);
  // An entry whose last object was found leaves the level's list.
  void ReomveItem(ItemInfo* infos);
  // After kTapSeconds of a held touch, the touch counts as a drag.
  eng::Routine Cor_StartScrollDelay();

 private:
  Levels* Current();
  void Win();
  void Lose();
  // The end of either result: the level's bar panel goes and the camera glides home.
  void CloseLevel();
  void OnRelease();
  // Whether the current touch went down on the picture (not on a button, the bar or a popup).
  bool _touchOnPicture = false;
  double _pressTime = 0;  // scaled clock when the current touch went down
};
