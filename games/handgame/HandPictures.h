// Pictures the hand games make from the hand pictures themselves, so they always match the hands
// on screen (scene builders make them once per scene; their pixels are made at the first draw):
//  - the outcome pictures ("paper beats rock" and the like): the winning hand pointing right, a
//    green arrow, and the beaten hand, smaller and mirrored, pointing back;
//  - a hand whose sleeve is dyed in its player's colour (blue, red, purple).
#pragma once

#include "engine/render/Sprite.h"

#include <memory>
#include <string>

class HandPictures {
 public:
  // winner and loser are picture paths under assets/ ("handgame/left-papper.svg"); the sprite
  // is named `name` and drawn at pixelsPerUnit.
  static std::shared_ptr<eng::Sprite> Beats(const std::string& winner, const std::string& loser,
                                            const std::string& name, float pixelsPerUnit);
  // The hand picture with its sleeve (the light part of the cuff at the picture's left end)
  // in `colour`, keeping its shading; the frame keeps the picture's file name as its name.
  static std::shared_ptr<eng::Sprite> Sleeved(const std::string& hand, eng::Color colour,
                                              float pixelsPerUnit);
};
