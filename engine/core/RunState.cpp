#include "engine/core/RunState.h"

#include <algorithm>

namespace eng {
namespace {

struct Entry {
  std::string name;
  RunState::Fn reset;
  RunState::Phase phase;
};

// Built on first use: registrations run during static initialisation, in any order of files.
std::vector<Entry>& Entries() {
  static auto* v = new std::vector<Entry>;
  return *v;
}

// A copy, so a reset that registers another one cannot disturb the walk.
std::vector<Entry> Ordered() {
  std::vector<Entry> out = Entries();
  std::stable_sort(out.begin(), out.end(),
                   [](const Entry& a, const Entry& b) { return a.phase < b.phase; });
  return out;
}

}  // namespace

bool RunState::Register(std::string name, Fn reset, Phase phase) {
  Entries().push_back({std::move(name), std::move(reset), phase});
  return true;
}

void RunState::ResetAll() {
  for (const Entry& e : Ordered())
    if (e.reset) e.reset();
}

std::vector<std::string> RunState::Names() {
  std::vector<std::string> out;
  for (const Entry& e : Ordered()) out.push_back(e.name);
  return out;
}

}  // namespace eng
