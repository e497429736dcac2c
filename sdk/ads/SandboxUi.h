// Building blocks of the stand-ins' screens (test ads, banners, the consent form): plain boxes,
// labels and buttons in the look of the phone's test advertisements, not the game's.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace sdk::ui {

inline const eng::Color kInk = eng::Color::Hex(0x202124);
inline const eng::Color kPaper = eng::Color::Hex(0xFFFFFF);
inline const eng::Color kGrey = eng::Color::Hex(0x5F6368);
inline const eng::Color kBadge = eng::Color::Hex(0xFBBC04);
inline const eng::Color kBlue = eng::Color::Hex(0x1A73E8);

// A plain box at `offset` from a point of its parent (anchor 0..1 each, y up); size 0 fills it.
eng::Image* Box(eng::GameObject* parent, const std::string& name, eng::Color color,
                eng::Vector2 anchor, eng::Vector2 offset, eng::Vector2 size, float radius = 0);
eng::Text* Label(eng::GameObject* parent, const std::string& name, const std::string& text,
                 int fontSize, eng::Color color, eng::Vector2 anchor, eng::Vector2 offset,
                 eng::Vector2 size);
// A box that clicks, with a centred label.
eng::Button* TextButton(eng::GameObject* parent, const std::string& name, const std::string& text,
                        int fontSize, eng::Color fill, eng::Color textColor, eng::Vector2 anchor,
                        eng::Vector2 offset, eng::Vector2 size, float radius);

}  // namespace sdk::ui
