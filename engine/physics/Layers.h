// The table of layer names (32 layers). Built-in: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 5 "UI"; the game registers its own layers from 8 up at start-up.
#pragma once

#include <string>
#include <string_view>

namespace eng {

class Layers {
 public:
  static constexpr int kCount = 32;
  // Names layer `index` (0..31); false when out of range or the name is empty.
  static bool Define(int index, std::string name);
  // The layer's name, empty when it has none.
  static const std::string& Name(int index);
  // The first layer of that name, or -1.
  static int Find(std::string_view name);
  // Back to the built-in names only (tests).
  static void Reset();
};

}  // namespace eng
