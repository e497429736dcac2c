/*
 * Scene-object calls that leave creation, lookup and destruction to the World and answer the rest
 * from the object's own flags, transform and component list. SetActive and Attach change this
 * object first and then tell the World. Walks up to parents and down to children go through
 * transforms, so an object without a transform counts as a root with no children.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return World::Get().NewObject(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject* GameObject::CreateWith(std::string name, std::unique_ptr<Transform> t,
                                   GameObject* parent) {
  return World::Get().NewObject(std::move(name), std::move(t), parent);
}

GameObject* GameObject::Find(std::string_view name) { return World::Get().Find(name); }

void GameObject::Destroy(GameObject* o, float delay) {
  if (!o || o->destroyed() || o->pendingDestroy_) return;
  if (delay > 0) {
    // The callback holds a Ref rather than the bare pointer, because the object may be gone before
    // the delay runs out; it then does nothing.
    World::Get().After(delay, Ref<GameObject>(o), [r = Ref<GameObject>(o)] {
      if (r) World::Get().MarkDestroy(r.get());
    });
    return;
  }
  World::Get().MarkDestroy(o);
}

void GameObject::Destroy(Component* c) {
  if (c) World::Get().MarkDestroy(c);
}

void GameObject::DontDestroyOnLoad(GameObject* o) {
  if (!o) return;
  if (o->transform()->parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects: " + o->name);
    return;
  }
  o->dontDestroy_ = true;
}

// Walks from this object up to its root; a single inactive ancestor makes the whole branch below
// it inactive.
bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o;) {
    if (!o->activeSelf_) return false;
    Transform* p = o->transform_ ? o->transform_->parent() : nullptr;
    o = p ? p->gameObject() : nullptr;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Taken before the flag changes, because the World is told the earlier state. Under an inactive
  // parent it is false both before and after.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  World::Get().OnActivationChanged(this, was);
}

std::vector<Component*> GameObject::AllComponents() const {
  std::vector<Component*> out;
  for (auto& e : components_) out.push_back(e.ptr.get());
  return out;
}

int GameObject::childCount() const { return transform_ ? transform_->childCount() : 0; }

GameObject* GameObject::childAt(int i) const {
  Transform* t = transform_ ? transform_->GetChild(i) : nullptr;
  return t ? t->gameObject() : nullptr;
}

std::vector<GameObject*> GameObject::Children() const {
  std::vector<GameObject*> out;
  if (transform_)
    for (Transform* t : transform_->children()) out.push_back(t->gameObject());
  return out;
}

bool GameObject::SendMessage(std::string_view op, std::optional<int> arg) {
  if (destroyed() || !activeInHierarchy()) return false;
  bool any = false;
  // Index loop: an operation may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].ptr.get();
    // A component that takes the call does not stop the loop. Activity was checked once above, so
    // an operation that deactivates the object does not keep the later components from getting
    // theirs.
    if (c->alive() && c->CallOp(op, arg)) any = true;
  }
  return any;
}

void GameObject::Attach(std::unique_ptr<Component> c, std::type_index type) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  // The back pointer and the list entry are both in place before the World hears of the component.
  components_.push_back({std::move(c), type});
  World::Get().OnAttached(this, raw);
}

}  // namespace eng
