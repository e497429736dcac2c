// Safe references to engine objects. A Ref reads as empty once its target has been destroyed
// (at the end of the frame in which Destroy was called), so a static `instance` or a field that
// outlives its target never dangles.
#pragma once

#include <memory>

namespace eng {

// Reports a dereference of an empty Ref and stops: `wasSet` tells a destroyed target from a Ref
// that never had one.
[[noreturn]] void EmptyRefUsed(bool wasSet);

// Shared between an object and every Ref to it; the object clears `alive` when it goes.
struct Life {
  bool alive = true;
};

// Base of everything a Ref can point at (game objects and components).
class Object {
 public:
  Object() : life_(std::make_shared<Life>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }
  const std::shared_ptr<Life>& life() const { return life_; }
  bool alive() const { return life_->alive; }

 protected:
  void MarkDead() { life_->alive = false; }

 private:
  std::shared_ptr<Life> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), life_(target ? target->life() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other)
      : ptr_(other.get()), life_(other.get() ? other.get()->life() : nullptr) {}

  T* get() const { return (ptr_ && life_ && life_->alive) ? ptr_ : nullptr; }
  // Reaching through an empty Ref stops the program with a clear message instead of reading
  // null; test it first (`if (ref)`) wherever the target may be gone.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* Checked() const {
    T* p = get();
    if (!p) EmptyRefUsed(ptr_ != nullptr);
    return p;
  }

  T* ptr_ = nullptr;
  std::shared_ptr<Life> life_;
};

}  // namespace eng
