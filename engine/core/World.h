// The object database and the frame loop. One frame runs, in this order:
//   input sampled and pointer routed -> physics step -> starts due -> updates ->
//   timed routines resume -> tween layers -> delayed calls by name -> late updates ->
//   drawing -> end of frame (destroyed objects go, preferences flush, a requested scene loads).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class World {
 public:
  static World& Get();

  // Engine systems hook into fixed points of the frame.
  // FrameStart runs right after the clock has advanced, before input is sampled (the input
  // script harness queues its events there).
  enum class Phase { FrameStart, Input, Physics, Tweens, Draw, EndOfFrame };
  void AddSystem(Phase phase, std::function<void()> fn);

  // Pickers used to route pointer presses: the topmost UI element under a screen point, and the
  // world object whose collider is under it. UI comes first; the world only gets presses that
  // no UI element took.
  using Picker = std::function<GameObject*(Vector2 screen)>;
  void SetUiPicker(Picker p) { uiPicker_ = std::move(p); }
  void SetWorldPicker(Picker p) { worldPicker_ = std::move(p); }
  GameObject* PickUi(Vector2 screen) const { return uiPicker_ ? uiPicker_(screen) : nullptr; }
  GameObject* PickWorld(Vector2 screen) const {
    return worldPicker_ ? worldPicker_(screen) : nullptr;
  }

  // Runs one frame whose real duration is realDelta seconds.
  void Frame(double realDelta);

  // Scene builders and templates create their objects between these; the set-up calls of the
  // new objects run at the outermost EndBuild, after every value has been set.
  void BeginBuild() { ++building_; }
  void EndBuild();
  // Runs `build` as a scene builder, then throws away every object it made before any of them
  // woke: none of their components gets a set-up, enable, disable or destroy call, and the
  // objects already there (and their pending destroys) are left as they were. What the builder
  // loaded on the way (pictures, texts) stays loaded: that is what it is run for. `look` sees
  // the objects made, in creation order, just before they go.
  void BuildDiscarded(const std::function<void()>& build,
                      const std::function<void(const std::vector<GameObject*>&)>& look = {});

  GameObject* Find(std::string_view name) const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (auto& o : objects_) {
      if (o->destroyed() || !o->activeInHierarchy()) continue;
      for (auto& e : o->components_)
        if (auto* p = dynamic_cast<T*>(e.ptr.get())) out.push_back(p);
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType() const {
    auto all = FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
  }
  // Every live object, in creation order (for drawing and queries).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineHandle h);
  void StopRoutinesOf(const Component* owner);
  size_t routineCount() const { return routines_.size(); }

  void Invoke(Component* target, std::string op, float delay);
  void CancelInvoke(const Component* target, std::string_view op);  // empty op: all
  bool IsInvoking(const Component* target, std::string_view op) const;
  // Runs fn after a delay in scaled seconds, unless owner has gone by then.
  void After(float delay, Ref<GameObject> owner, std::function<void()> fn);

  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // Removes every object, routine and pending call (tests and shutdown).
  void Clear();

  // Used by GameObject and Component.
  GameObject* NewObject(std::string name, std::unique_ptr<Transform> t, GameObject* parent);
  void OnAttached(GameObject* o, Component* c);
  void OnActivationChanged(GameObject* o, bool wasActive);
  void OnComponentEnabledChanged(Component* c);
  void MarkDestroy(GameObject* o);
  void MarkDestroy(Component* c);
  bool building() const { return building_ > 0; }

  // Scene loading (requested loads run at the end of the frame).
  void DestroySceneObjects();

 private:
  struct RoutineEntry {
    uint64_t id;
    Ref<Component> owner;
    Ref<GameObject> ownerObject;
    std::vector<Routine::Handle> stack;  // outermost first
    bool dead = false;
    bool running = false;
    int64_t startFrame = 0;
  };
  void RoutineFailed(RoutineEntry& e, const std::string& what);
  struct DelayedCall {
    Ref<Component> target;
    Ref<GameObject> owner;
    std::string op;
    std::function<void()> fn;
    double at;
    uint64_t seq;
    bool dead = false;
  };

  void Awaken(GameObject* o);
  void SetupPending();
  void MarkDeadAndDetach(const std::vector<GameObject*>& gone);
  void RunStarts();
  void RunUpdates(bool late);
  void ResumeRoutines();
  // Runs a routine until it next waits; false when it has ended.
  bool Step(RoutineEntry& e);
  bool Ready(const RoutineEntry& e) const;
  void RunDelayedCalls();
  void RoutePointer();
  void FlushDestroyed();
  void DestroyRoutine(RoutineEntry& e);
  void RemoveComponent(Component* c);
  void EnableTree(GameObject* g);
  void DisableTree(GameObject* root, GameObject* g);
  void WalkComponents(size_t at, const GameObject* g);
  void WalkChildren(size_t at, const GameObject* g);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order
  std::vector<GameObject*> pendingSetup_;
  std::vector<Component*> pendingComponentRemoval_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<DelayedCall> delayed_;
  std::vector<std::pair<Phase, std::function<void()>>> systems_;
  Picker uiPicker_, worldPicker_;
  Ref<GameObject> pressed_;
  bool pressedIsUi_ = false;
  int building_ = 0;
  uint64_t nextRoutineId_ = 1;
  uint64_t nextOrder_ = 1;
  uint64_t nextSeq_ = 1;
  bool anyDestroyPending_ = false;
  // The activation walks' lists, one pair per depth of the walk.
  struct WalkLists {
    std::vector<Component*> components;
    std::vector<GameObject*> children;
  };
  std::vector<WalkLists> walkLists_;
  size_t walkDepth_ = 0;
};

}  // namespace eng
