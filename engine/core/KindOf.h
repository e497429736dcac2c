// Whether a component is a T (a T, a type derived from it, or one that also derives from T),
// the answer found once per dynamic type. GameObject::ForEachComponentOf asks it, and per-frame
// walks (the UI's canvases, the cameras) ask it of every component of every object, where a
// dynamic_cast each time cost more than the rest of the walk.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace eng {

template <class T>
T* KindOf(Component* c) {
  struct Seen {
    const std::type_info* type = nullptr;
    bool is = false;
  };
  // What each dynamic type answered, direct-mapped by its type_info's address. It holds facts
  // of the program's types, the same in every run, so a fresh run needs no reset of it. Objects
  // are only walked on the main thread.
  static Seen seen[128];
  const std::type_info& t = typeid(*c);
  Seen& s = seen[(reinterpret_cast<uintptr_t>(&t) >> 4) & 127];
  if (s.type == &t) {
    if (!s.is) return nullptr;
    // A component type has one Component base (AddComponent converts to it), so a T derived
    // from Component is reached by static_cast, the pointer dynamic_cast gives; a T beside it
    // (a mix-in such as a drawable) still needs the cast across.
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);
  }
  T* p = dynamic_cast<T*>(c);
  s = {&t, p != nullptr};
  return p;
}

}  // namespace eng
