/*
 * Turns layer names into masks and indices through the Layers table, so a mask reflects the names
 * defined at the time of the call.
 */
#include "engine/physics/LayerMask.h"

#include "engine/physics/Layers.h"

namespace eng {
namespace {

template <class Names>
int MaskOf(const Names& names) {
  unsigned mask = 0;
  for (const auto& n : names) {
    int layer = Layers::Find(n);
    // Unsigned, so layer 31 can take the top bit. Layers 0 and 5 give 1 | 32 = 33.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> names) { return MaskOf(names); }
int LayerMask::GetMask(const std::vector<std::string>& names) { return MaskOf(names); }
int LayerMask::NameToLayer(std::string_view name) { return Layers::Find(name); }
std::string LayerMask::LayerToName(int layer) { return Layers::Name(layer); }

}  // namespace eng
