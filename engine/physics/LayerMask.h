// A set of layers as bits (bit i = layer i), as editor-set fields and query filters use it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct LayerMask {
  // Every layer.
  static constexpr int kEverything = ~0;
  // What queries use when no mask is given: every layer except "Ignore Raycast" (2).
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);

  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  constexpr operator int() const { return value; }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer & 1u) != 0;
  }

  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  static int GetMask(const std::vector<std::string>& names);
  // The layer index of a name, or -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
};

}  // namespace eng
