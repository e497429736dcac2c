// One entry of the find-the-objects item bar: a tile showing the kind to find and how many are
// still hidden. It pulses at each find; when its last object is found it leaves the level's
// list, fades out and goes.
//
// The entry's object carries the tile picture; its first child is the kind's picture and that
// child's first child the count text.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>

class ItemInfo : public eng::Component {
 public:
  std::string itemName;               // editor-set: the kind this entry counts
  int itemTotalQuanty = 0;            // editor-set: how many of the kind the level hides
  int itemQuantyCount = 0;            // still to find
  eng::Ref<eng::Text> txShowNumbers;  // editor-set: shows itemQuantyCount
  eng::Ref<eng::GameObject> bar;      // editor-set: the slot graphic that pulses
  bool _once = false;                 // the completion has run

  void Awake() override;
  void Update() override;

  // One object of this kind was found.
  void SubtractItem();
  void UpdateText();

 private:
  void FadeAway();
};
