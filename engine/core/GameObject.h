// A scene object: name, tag, layer, active flag, a transform and its components.
// Objects are owned by the World; refer to them across frames through Ref<GameObject>.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace eng {

class Component;
class Transform;
class World;
template <class T>
T* KindOf(Component* c);  // engine/core/KindOf.h

class GameObject : public Object {
 public:
  // Creates an object in the current scene (under `parent` when given). Objects made by a
  // scene builder or template get their set-up calls after the whole builder has run.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Creates an object whose transform is `transform` (the UI makes rectangle transforms).
  static GameObject* CreateWith(std::string name, std::unique_ptr<Transform> transform,
                                GameObject* parent = nullptr);
  // The first active object of that name, in creation order.
  static GameObject* Find(std::string_view name);
  // Ends the object (and its children) at the end of this frame.
  static void Destroy(GameObject* object, float delay = 0);
  static void Destroy(Component* component);
  // Keeps a root object (and its children) across scene loads.
  static void DontDestroyOnLoad(GameObject* object);

  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() const { return transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool destroyed() const { return !alive(); }
  bool keptAlive() const { return dontDestroy_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), std::type_index(typeid(T)));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& e : components_)
      if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.ptr.get());
    for (auto& e : components_)
      if (auto* p = dynamic_cast<T*>(e.ptr.get())) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& e : components_)
      if (auto* p = dynamic_cast<T*>(e.ptr.get())) out.push_back(p);
    return out;
  }
  // Searches this object and its descendants, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy())
      if (T* p = GetComponent<T>()) return p;
    for (GameObject* child : Children())
      if (T* p = child->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  std::vector<Component*> AllComponents() const;
  std::vector<GameObject*> Children() const;
  // The same without building a list, for per-frame paths (drawing, picking). `fn` must not
  // add or remove components or children of this object.
  template <class Fn>
  void ForEachComponent(Fn&& fn) const {
    for (auto& e : components_) fn(e.ptr.get());
  }
  template <class T, class Fn>
  void ForEachComponentOf(Fn&& fn) const {
    for (auto& e : components_)
      if (T* p = KindOf<T>(e.ptr.get())) fn(p);
  }
  template <class Fn>
  void ForEachChild(Fn&& fn) const;
  int childCount() const;
  GameObject* childAt(int i) const;

  // Calls the named operation on every component that has one; an inactive object gets none.
  // Returns whether any component took it.
  bool SendMessage(std::string_view op, std::optional<int> arg = std::nullopt);

  // Engine bookkeeping.
  bool pendingDestroy_ = false;
  uint64_t order_ = 0;

 private:
  friend class World;
  friend class Component;
  struct Entry {
    std::unique_ptr<Component> ptr;
    std::type_index type;
  };
  explicit GameObject(std::string n);
  void Attach(std::unique_ptr<Component> c, std::type_index type);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy())
      for (T* p : GetComponents<T>()) out.push_back(p);
    for (GameObject* child : Children()) child->CollectInChildren<T>(out, includeInactive);
  }

  Transform* transform_ = nullptr;
  std::vector<Entry> components_;
  bool activeSelf_ = true;
  bool dontDestroy_ = false;
};

template <class Fn>
void GameObject::ForEachChild(Fn&& fn) const {
  const int n = childCount();
  for (int i = 0; i < n; ++i) fn(childAt(i));
}

}  // namespace eng
