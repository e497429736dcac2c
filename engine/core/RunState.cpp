#include "engine/core/RunState.h"

#include <algorithm>

namespace eng {
namespace {

struct ResetEntry {
  std::string name;
  RunState::Fn reset;
  RunState::Phase phase;
};

// Built on first use: registrations run during static initialisation, in any order of files.
std::vector<ResetEntry>& Entries() {
  static auto* v = new std::vector<ResetEntry>;
  return *v;
}

// A copy, so a reset that registers another one cannot disturb the walk.
std::vector<ResetEntry> Ordered() {
  std::vector<ResetEntry> out = Entries();
  std::stable_sort(out.begin(), out.end(),
                   [](const ResetEntry& a, const ResetEntry& b) { return a.phase < b.phase; });
  return out;
}

}  // namespace

bool RunState::Register(std::string name, Fn reset, Phase phase) {
  Entries().push_back({std::move(name), std::move(reset), phase});
  return true;
}

void RunState::ResetAll() {
  for (const ResetEntry& e : Ordered())
    if (e.reset) e.reset();
}

std::vector<std::string> RunState::Names() {
  std::vector<std::string> out;
  for (const ResetEntry& e : Ordered()) out.push_back(e.name);
  return out;
}

}  // namespace eng
