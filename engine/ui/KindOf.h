// Whether a component is a T (a T or a type derived from it), the answer found once per dynamic
// type. The UI's walks ask it of every component of every element each frame, where a
// dynamic_cast each time cost more than the rest of the walk.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace eng {

template <class T>
T* KindOf(Component* c) {
  // A component type has one Component base (AddComponent converts to it), so once the cast is
  // known to succeed for a dynamic type, static_cast gives the pointer dynamic_cast would.
  static_assert(std::is_base_of_v<Component, T>);
  struct Seen {
    const std::type_info* type = nullptr;
    bool is = false;
  };
  // What each dynamic type answered, direct-mapped by its type_info's address. It holds facts
  // of the program's types, the same in every run, so a fresh run needs no reset of it. Used on
  // the main thread only, like the walks.
  static Seen seen[64];
  const std::type_info& t = typeid(*c);
  Seen& s = seen[(reinterpret_cast<uintptr_t>(&t) >> 4) & 63];
  if (s.type == &t) return s.is ? static_cast<T*>(c) : nullptr;
  T* p = dynamic_cast<T*>(c);
  s = {&t, p != nullptr};
  return p;
}

}  // namespace eng
