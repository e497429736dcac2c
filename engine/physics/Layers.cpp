/*
 * Keeps the layer names in one table indexed by layer, filled with the built-in names on first use
 * and put back to them by Reset or by the callback registered with RunState.
 */
#include "engine/physics/Layers.h"

#include "engine/core/RunState.h"

#include <array>

namespace eng {
namespace {

std::array<std::string, Layers::kCount> Builtin() {
  std::array<std::string, Layers::kCount> t;
  t[0] = "Default";
  t[1] = "TransparentFX";
  t[2] = "Ignore Raycast";
  t[5] = "UI";
  return t;
}

// A local static is built on the first call, so static initialisers elsewhere can use it in any
// order.
std::array<std::string, Layers::kCount>& Table() {
  static std::array<std::string, Layers::kCount> t = Builtin();
  return t;
}

[[maybe_unused]] const bool kLayersReset = RunState::Register(
    "Layers", [] { Table() = Builtin(); }, RunState::Phase::Engine);

}  // namespace

bool Layers::Define(int index, std::string name) {
  if (index < 0 || index >= kCount || name.empty()) return false;
  Table()[static_cast<size_t>(index)] = std::move(name);
  return true;
}

const std::string& Layers::Name(int index) {
  static const std::string none;
  if (index < 0 || index >= kCount) return none;
  return Table()[static_cast<size_t>(index)];
}

int Layers::Find(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  auto& t = Table();
  for (int i = 0; i < kCount; ++i)
    if (t[static_cast<size_t>(i)] == name) return i;
  return -1;
}

void Layers::Reset() { Table() = Builtin(); }

}  // namespace eng
