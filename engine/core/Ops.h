// Named operations: each component type lists the operations that scene data may call by name
// (button bindings, delayed calls, tween completions, messages to every component of an object).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class Component;

class OpTable {
 public:
  using Fn = std::function<void(Component&, std::optional<int>)>;

  // An operation without argument; a given argument is ignored.
  template <class T>
  OpTable& Add(std::string name, void (T::*fn)()) {
    ops_[std::move(name)] = [fn](Component& c, std::optional<int>) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  // An operation with one integer; called without one it gets 0.
  template <class T>
  OpTable& Add(std::string name, void (T::*fn)(int)) {
    ops_[std::move(name)] = [fn](Component& c, std::optional<int> a) {
      (static_cast<T&>(c).*fn)(a.value_or(0));
    };
    return *this;
  }
  // Inherit the operations of a base type's table.
  OpTable& Include(const OpTable* base) {
    if (base)
      for (auto& [k, v] : base->ops_) ops_.try_emplace(k, v);
    return *this;
  }
  const Fn* Find(std::string_view name) const {
    auto it = ops_.find(std::string(name));
    return it == ops_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<std::string, Fn> ops_;
};

}  // namespace eng
