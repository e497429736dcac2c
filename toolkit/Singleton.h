// Base of scene components of which one is wanted per scene (the game controllers, the pool),
// reached through T::Instance(). The instance is found on first request, or made on a new
// "_<Type>" object when the scene has none. The cache is a safe reference, so once the scene that
// held the instance has gone it reads as empty and the next request searches again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

#include <string>

namespace toolkit {
// The readable class name of a type ("ObjectPooler"), for object names and log lines.
std::string TypeName(const std::type_info& type);
}  // namespace toolkit

template <class T>
class Singleton : public eng::Component {
 public:
  static T* Instance() {
    if (T* cached = _instance.get()) return cached;
    const std::string typeName = toolkit::TypeName(typeid(T));
    auto found = eng::World::Get().FindObjectsOfType<T>();
    if (!found.empty()) {
      _instance = found.front();
      if (found.size() > 1)
        eng::Debug::LogError("There is more than one " + typeName + " in the scene.");
    }
    if (!_instance) {
      eng::GameObject* holder = eng::GameObject::Create("_" + typeName);
      _instance = holder->AddComponent<T>();
    }
    return _instance.get();
  }

 protected:
  Singleton() = default;

 private:
  inline static eng::Ref<T> _instance;
};
