/*
 * Owns the objects and runs their life: set-up, activation, updates, pointer events, routines,
 * delayed calls and removal. During a build, new objects and components are only queued, and the
 * end of the outermost build wakes them in creation order; outside one, a component on an active
 * object wakes as it is attached. Destroy requests set marks, and FlushDestroyed later sends the
 * callbacks and frees. Frame fixes the order of the steps within a frame. Hooks may change the
 * world during a walk, so many loops here use copies, indexes or a size fixed beforehand.
 */
#include "engine/core/World.h"

#include "engine/core/Input.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <exception>
#include <string>

namespace eng {
namespace {

// Slack in seconds for waits and delayed calls: ten steps of 0.1 add up to 0.9999999999999999,
// which must still count as reaching 1.
constexpr double kWorldEps = 1e-6;

// Pre-order walk of an object and its descendants.
template <class F>
void Walk(GameObject* o, F&& f) {
  f(o);
  for (GameObject* c : o->Children()) Walk(c, f);
}

// Calls hook on every live, enabled component of o (index loop: hooks may add components).
template <class F>
void ForEnabled(GameObject* o, F&& hook) {
  auto comps = o->AllComponents();
  for (Component* c : comps)
    if (c->alive() && c->enabled() && c->awoken_) hook(c);
}

}  // namespace

World& World::Get() {
  static World w;
  return w;
}

namespace {
// Objects go first: their OnDisable and OnDestroy may still reach the other subsystems.
[[maybe_unused]] const bool kWorldReset = RunState::Register(
    "World", [] { World::Get().Clear(); }, RunState::Phase::Objects);
}  // namespace

void World::AddSystem(Phase phase, std::function<void()> fn) {
  systems_.emplace_back(phase, std::move(fn));
}

GameObject* World::NewObject(std::string name, std::unique_ptr<Transform> t, GameObject* parent) {
  auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* o = obj.get();
  // Objects and components take numbers from one counter, so order_ gives creation order across
  // both. SetupPending sorts by it, and BuildDiscarded uses it to tell new components from old
  // ones.
  o->order_ = nextOrder_++;
  objects_.push_back(std::move(obj));
  ++building_;  // the transform is not a behaviour; attach it quietly
  o->transform_ = t.get();
  o->Attach(std::move(t), std::type_index(typeid(Transform)));
  --building_;
  if (parent) o->transform_->SetParent(parent->transform(), false);
  if (building_ > 0) pendingSetup_.push_back(o);
  o->transform_->awoken_ = true;
  o->transform_->started_ = true;
  return o;
}

void World::OnAttached(GameObject* o, Component* c) {
  c->order_ = nextOrder_++;
  components_.push_back(c);
  if (building_ > 0) {
    pendingSetup_.push_back(o);
    return;
  }
  if (!o->destroyed() && o->activeInHierarchy()) {
    // Set before the hook, so a nested wake-up finds it done. Awake may remove or disable the
    // component or switch the object off, hence the second check before OnEnable.
    c->awoken_ = true;
    c->Awake();
    if (c->alive() && c->enabled() && o->activeInHierarchy()) c->OnEnable();
  }
}

void World::Awaken(GameObject* o) {
  auto comps = o->AllComponents();
  for (Component* c : comps) {
    if (!c->alive() || !o->activeInHierarchy()) continue;
    // An object can be queued because a component was added to one already running; its earlier
    // components are awake and must not get a second OnEnable.
    bool first = !c->awoken_;
    if (first) {
      c->awoken_ = true;
      c->Awake();
    }
    if (first && c->enabled() && o->activeInHierarchy()) c->OnEnable();
  }
}

void World::EndBuild() {
  if (--building_ > 0) return;
  // Nested builds count down, 2 to 1 to 0, and only the last one sets up. A call without a build
  // reaches -1 and is put back to 0.
  building_ = 0;
  SetupPending();
}

// Marks the objects and their components dead, takes them out of their surviving parents'
// children and out of the frame's lists. Freeing them is the caller's.
void World::MarkDeadAndDetach(const std::vector<GameObject*>& gone) {
  for (GameObject* o : gone) {
    for (Component* c : o->AllComponents()) c->MarkDead();
    o->MarkDead();
    if (pressed_.get() == o) pressed_.reset();
  }
  // A second pass, since alive() tells survivors from the rest only after all are marked. A parent
  // that is going too keeps its list, as both are to be freed.
  for (GameObject* o : gone) {
    Transform* p = o->transform()->parent();
    if (p && p->gameObject()->alive()) {
      auto& sib = p->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), o->transform()), sib.end());
    }
  }
  std::erase_if(components_, [](Component* c) { return !c->alive(); });
  std::erase_if(pendingSetup_, [](GameObject* g) { return !g->alive(); });
}

void World::BuildDiscarded(const std::function<void()>& build,
                           const std::function<void(const std::vector<GameObject*>&)>& look) {
  // The build must only append to objects_: entries from index first onwards are taken as made by
  // it and are freed by the resize at the end. building_ is lowered directly instead of through
  // EndBuild, so nothing is woken.
  const size_t first = objects_.size();
  const uint64_t firstOrder = nextOrder_;
  ++building_;
  build();
  --building_;
  std::vector<GameObject*> made;
  for (size_t i = first; i < objects_.size(); ++i) made.push_back(objects_[i].get());
  if (look) look(made);
  // Components the builder added to objects that were already there go too, unwoken.
  std::vector<Component*> added;
  for (size_t i = 0; i < first; ++i)
    for (auto& e : objects_[i]->components_)
      if (e.ptr->order_ >= firstOrder) added.push_back(e.ptr.get());
  // Marked first so that the sweep in MarkDeadAndDetach takes them out of components_. Only then
  // may the erase below free them, or that list would hold dangling pointers.
  for (Component* c : added) c->MarkDead();
  MarkDeadAndDetach(made);
  for (Component* c : added)
    std::erase_if(c->gameObject()->components_, [c](auto& e) { return e.ptr.get() == c; });
  objects_.resize(first);
}

void World::SetupPending() {
  // The queue is emptied first, so objects queued by a hook wait for a later pass. Sorting also
  // puts duplicates side by side for unique: orders 7, 3, 7 become 3, 7.
  auto pending = std::move(pendingSetup_);
  pendingSetup_.clear();
  std::sort(pending.begin(), pending.end(),
            [](GameObject* a, GameObject* b) { return a->order_ < b->order_; });
  pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
  for (GameObject* o : pending)
    if (o->alive() && !o->destroyed() && o->activeInHierarchy()) Awaken(o);
}

void World::OnActivationChanged(GameObject* o, bool wasActive) {
  if (building_ > 0) return;  // the set-up pass looks at the final state
  bool now = o->activeInHierarchy();
  if (now == wasActive) return;
  if (now)
    EnableTree(o);  // only the part of the subtree that became active
  else
    DisableTree(o, o);
}

// The walks copy each object's components (and then its children) into a list kept for their
// depth, as callbacks may add or remove some; the kept lists make a warm walk allocation-free.
namespace {
// Claims one slot of walkLists_ for the length of a walk: the outer walk gets 0, a walk begun
// inside it gets 1, and the destructor gives the slot back on each way out, exceptions included.
struct WalkDepth {
  explicit WalkDepth(size_t& d) : depth(d), at(d++) {}
  ~WalkDepth() { --depth; }
  size_t& depth;
  size_t at;
};
}  // namespace

void World::WalkComponents(size_t at, const GameObject* g) {
  if (walkLists_.size() <= at) walkLists_.resize(at + 1);
  auto& list = walkLists_[at].components;
  list.clear();
  g->ForEachComponent([&](Component* c) { list.push_back(c); });
}

// Does not grow walkLists_, so WalkComponents must have run for the same depth first.
void World::WalkChildren(size_t at, const GameObject* g) {
  auto& list = walkLists_[at].children;
  list.clear();
  for (int i = 0; i < g->childCount(); ++i) list.push_back(g->childAt(i));
}

void World::EnableTree(GameObject* g) {
  if (!g->activeSelf()) return;
  WalkDepth d(walkDepth_);
  // By index: a deeper walk may grow walkLists_ and move the lists.
  WalkComponents(d.at, g);
  for (size_t i = 0; i < walkLists_[d.at].components.size(); ++i) {
    Component* c = walkLists_[d.at].components[i];
    if (!c->alive() || !g->activeInHierarchy()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    // Sent to components woken earlier too, unlike in Awaken: each return to active is a new
    // enable.
    if (c->alive() && c->enabled() && g->activeInHierarchy()) c->OnEnable();
  }
  WalkChildren(d.at, g);
  for (size_t i = 0; i < walkLists_[d.at].children.size(); ++i)
    EnableTree(walkLists_[d.at].children[i]);
}

void World::DisableTree(GameObject* root, GameObject* g) {
  // The root may already be switched off itself, so it is let through. Any other object that is
  // off was inactive before the change, and so was everything below it.
  if (g != root && !g->activeSelf()) return;
  WalkDepth d(walkDepth_);
  WalkComponents(d.at, g);
  for (size_t i = 0; i < walkLists_[d.at].components.size(); ++i) {
    Component* c = walkLists_[d.at].components[i];
    if (!c->alive()) continue;
    StopRoutinesOf(c);
    if (c->awoken_ && c->enabled()) c->OnDisable();
  }
  WalkChildren(d.at, g);
  for (size_t i = 0; i < walkLists_[d.at].children.size(); ++i)
    DisableTree(root, walkLists_[d.at].children[i]);
}

void World::OnComponentEnabledChanged(Component* c) {
  GameObject* o = c->gameObject();
  if (building_ > 0 || !o || o->destroyed() || !o->activeInHierarchy() || !c->awoken_) return;
  if (c->enabled())
    c->OnEnable();
  else
    c->OnDisable();
}

void World::MarkDestroy(GameObject* o) {
  if (!o || o->destroyed() || o->pendingDestroy_) return;
  Walk(o, [](GameObject* g) { g->pendingDestroy_ = true; });
  anyDestroyPending_ = true;
}

void World::MarkDestroy(Component* c) {
  if (!c || !c->alive() || dynamic_cast<Transform*>(c)) return;
  pendingComponentRemoval_.push_back(c);
  anyDestroyPending_ = true;
}

GameObject* World::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroyed() && o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

void World::RemoveComponent(Component* c) {
  GameObject* o = c->gameObject();
  StopRoutinesOf(c);
  CancelInvoke(c, "");
  if (c->awoken_ && c->enabled() && o->activeInHierarchy()) c->OnDisable();
  if (c->awoken_) c->OnDestroy();
  c->MarkDead();
  auto& v = o->components_;
  v.erase(std::remove_if(v.begin(), v.end(), [c](auto& e) { return e.ptr.get() == c; }), v.end());
}

void World::FlushDestroyed() {
  while (anyDestroyPending_) {
    // Lowered before the hooks run, so a destroy request made by one of them raises it again and
    // brings another turn of the loop.
    anyDestroyPending_ = false;
    auto comps = std::move(pendingComponentRemoval_);
    pendingComponentRemoval_.clear();
    for (Component* c : comps)
      if (c->alive()) RemoveComponent(c);

    std::vector<GameObject*> dying;
    for (auto& o : objects_)
      if (o->pendingDestroy_ && o->alive()) dying.push_back(o.get());
    if (dying.empty()) continue;
    // Disabled calls first, then destroyed calls, each in creation order.
    for (GameObject* o : dying) {
      bool active = o->activeInHierarchy();
      for (Component* c : o->AllComponents()) {
        if (!c->alive()) continue;
        StopRoutinesOf(c);
        if (active && c->awoken_ && c->enabled()) c->OnDisable();
      }
    }
    // No dying object is marked dead until all of them have had their callbacks, so an OnDestroy
    // can still reach the others.
    for (GameObject* o : dying)
      for (Component* c : o->AllComponents())
        if (c->alive() && c->awoken_) c->OnDestroy();
    MarkDeadAndDetach(dying);  // then freed below
    for (auto& r : routines_)
      if (!r->dead && !r->owner) DestroyRoutine(*r);
    std::erase_if(routines_, [](auto& r) { return r->dead; });
    std::erase_if(objects_, [](auto& o) { return !o->alive(); });
  }
  std::erase_if(components_, [](Component* c) { return !c->alive(); });
}

void World::DestroySceneObjects() {
  for (auto& o : objects_) {
    // Only roots are asked: MarkDestroy takes the whole tree, so keptAlive on a root saves its
    // descendants, and on a child it is not looked at.
    if (o->transform()->parent()) continue;
    if (!o->keptAlive()) MarkDestroy(o.get());
  }
  FlushDestroyed();
}

void World::Clear() {
  for (auto& o : objects_) MarkDestroy(o.get());
  FlushDestroyed();
  for (auto& r : routines_) DestroyRoutine(*r);
  routines_.clear();
  delayed_.clear();
  pendingSetup_.clear();
  pendingComponentRemoval_.clear();
  pressed_.reset();
  building_ = 0;
}

// ---- frame -------------------------------------------------------------------------------

void World::Frame(double realDelta) {
  auto runPhase = [this](Phase p) {
    for (size_t i = 0; i < systems_.size(); ++i)
      if (systems_[i].first == p) systems_[i].second();
  };
  Time::Advance(realDelta);
  runPhase(Phase::FrameStart);
  Input::Sample();
  runPhase(Phase::Input);
  // A control answers a tap only after its Start ran (Start may disable it): the objects a
  // scene load made last frame start before the pointer is routed.
  RunStarts();
  RoutePointer();
  runPhase(Phase::Physics);
  RunStarts();
  RunUpdates(false);
  ResumeRoutines();
  runPhase(Phase::Tweens);
  RunDelayedCalls();
  RunUpdates(true);
  runPhase(Phase::Draw);
  // Removal waits until updates, routines and late updates are over, and the scene load comes
  // last, when none of this frame's walks over components_ is in progress.
  FlushDestroyed();
  runPhase(Phase::EndOfFrame);
  SceneManager::ProcessPendingLoad();
}

void World::RunStarts() {
  // The size is read each turn, so a component attached by a Start can get its own Start in the
  // same pass.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->started_ || !c->awoken_ || !c->alive() || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
}

void World::RunUpdates(bool late) {
  // Fixed at the start: with 10 components, one attached during the pass lands at index 10 and
  // waits. The second bound covers a list that shrinks.
  size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c->started_ || !c->alive() || !c->isActiveAndEnabled()) continue;
    if (late)
      c->LateUpdate();
    else
      c->Update();
  }
}

void World::RoutePointer() {
  auto send = [](GameObject* o, void (Component::*hook)()) {
    if (!o || o->destroyed()) return;
    ForEnabled(o, [hook](Component* c) { (c->*hook)(); });
  };
  if (Input::GetMouseButtonDown(0)) {
    pressed_.reset();
    Vector2 p = Input::mousePosition();
    if (GameObject* ui = PickUi(p)) {
      // Climbs from the object hit to the nearest one with an enabled component that takes the
      // pointer, so a press on a label inside a button can reach the button. When none takes it,
      // the world behind is not tried.
      for (GameObject* g = ui; g;) {
        bool takes = false;
        for (Component* c : g->AllComponents())
          if (c->enabled() && c->TakesPointer()) takes = true;
        if (takes) {
          pressed_ = g;
          pressedIsUi_ = true;
          break;
        }
        Transform* par = g->transform()->parent();
        g = par ? par->gameObject() : nullptr;
      }
    } else if (GameObject* w = PickWorld(p)) {
      pressed_ = w;
      pressedIsUi_ = false;
    }
    send(pressed_.get(), &Component::OnPointerDown);
  } else if (Input::GetMouseButton(0)) {
    send(pressed_.get(), &Component::OnPointerDrag);
  }
  if (Input::GetMouseButtonUp(0)) {
    send(pressed_.get(), &Component::OnPointerUp);
    pressed_.reset();
  }
}

// ---- routines ----------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner || !owner->alive() || !owner->gameObject() || owner->gameObject()->destroyed() ||
      !owner->gameObject()->activeInHierarchy()) {
    Debug::LogWarning("A timed routine could not start because its object is inactive");
    return {};
  }
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutineId_++;
  e->owner = owner;
  e->ownerObject = owner->gameObject();
  e->stack.push_back(routine.release());
  e->startFrame = Time::frameCount();
  RoutineEntry* raw = e.get();
  routines_.push_back(std::move(e));
  // The first step runs before the handle is returned, up to the first wait. A routine that ends
  // there gives a handle that StopRoutine ignores.
  RoutineHandle h{raw->id};
  if (!Step(*raw)) DestroyRoutine(*raw);
  return h;
}

void World::RoutineFailed(RoutineEntry& e, const std::string& what) {
  const std::string name = e.ownerObject ? e.ownerObject->name : std::string("a destroyed object");
  Debug::LogError("A timed routine of " + name + " threw and was ended: " + what);
  e.dead = true;
}

bool World::Step(RoutineEntry& e) {
  e.running = true;
  // The stack holds a routine and the children it waits on, innermost last. When A waits on B, [A]
  // becomes [A, B] and B runs at once; when B ends it is popped and A resumes in the same call.
  // The loop stops at a wait that is not for a child.
  while (!e.dead && !e.stack.empty()) {
    Routine::Handle top = e.stack.back();
    // A routine that throws is ended and freed; the error names its object, and the frame and
    // every other routine go on.
    try {
      top.resume();
    } catch (const std::exception& ex) {
      RoutineFailed(e, ex.what());
      break;
    } catch (...) {
      RoutineFailed(e, "an unknown error");
      break;
    }
    // The routine may have been stopped from inside its own step. DestroyRoutine then only set the
    // flag, and the caller frees the frames after Step returns false.
    if (e.dead) break;
    if (top.done()) {
      top.destroy();
      e.stack.pop_back();
      continue;  // the parent resumes at once
    }
    auto& pr = top.promise();
    if (pr.wait == WaitKind::Child && pr.child) {
      e.stack.push_back(std::exchange(pr.child, {}));
      continue;
    }
    break;
  }
  e.running = false;
  return !e.dead && !e.stack.empty();
}

bool World::Ready(const RoutineEntry& e) const {
  const auto& pr = e.stack.back().promise();
  switch (pr.wait) {
    case WaitKind::Frame:
      return Time::frameCount() > pr.frame;
    case WaitKind::Scaled:
      return Time::timeExact() + kWorldEps >= pr.until;
    case WaitKind::Real:
      return Time::realtimeExact() + kWorldEps >= pr.until;
    case WaitKind::Until:
      return !pr.condition || pr.condition();
    case WaitKind::Child:
    case WaitKind::None:
      return true;
  }
  return true;
}

void World::ResumeRoutines() {
  // Routines started during the pass have just had their first step, so they are left for the next
  // frame. The sweep comes after the loop, which keeps the indexes right.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.dead) continue;
    if (!e.owner || !e.ownerObject || e.ownerObject->destroyed()) {
      DestroyRoutine(e);
      continue;
    }
    if (e.stack.empty()) {
      DestroyRoutine(e);
      continue;
    }
    if (Ready(e) && !Step(e)) DestroyRoutine(e);
  }
  std::erase_if(routines_, [](auto& r) { return r->dead && !r->running; });
}

void World::DestroyRoutine(RoutineEntry& e) {
  e.dead = true;
  if (e.running) return;  // Step sees the flag and the sweep frees it
  // Innermost child first, since it may still refer to values in the frame of the parent that
  // waits on it.
  for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) it->destroy();
  e.stack.clear();
}

void World::StopRoutine(RoutineHandle h) {
  for (auto& r : routines_)
    if (r->id == h.id && !r->dead) DestroyRoutine(*r);
}

void World::StopRoutinesOf(const Component* owner) {
  for (auto& r : routines_)
    if (!r->dead && r->owner.get() == owner) DestroyRoutine(*r);
}

// ---- delayed calls -----------------------------------------------------------------------

void World::Invoke(Component* target, std::string op, float delay) {
  if (!target) return;
  // Due on the scaled clock, so a time scale of 0 holds the call back. A negative delay counts as
  // 0.
  delayed_.push_back({Ref<Component>(target), Ref<GameObject>(target->gameObject()), std::move(op),
                      nullptr, Time::timeExact() + std::max(0.0f, delay), nextSeq_++});
}

void World::After(float delay, Ref<GameObject> owner, std::function<void()> fn) {
  delayed_.push_back(
      {nullptr, owner, "", std::move(fn), Time::timeExact() + std::max(0.0f, delay), nextSeq_++});
}

void World::CancelInvoke(const Component* target, std::string_view op) {
  // An empty op matches each call of the target. Entries are only marked here and leave the list
  // in RunDelayedCalls.
  for (auto& d : delayed_)
    if (d.target.get() == target && (op.empty() || d.op == op)) d.dead = true;
}

bool World::IsInvoking(const Component* target, std::string_view op) const {
  for (auto& d : delayed_)
    if (!d.dead && d.target.get() == target && (op.empty() || d.op == op)) return true;
  return false;
}

void World::RunDelayedCalls() {
  double now = Time::timeExact() + kWorldEps;
  std::vector<size_t> due;
  for (size_t i = 0; i < delayed_.size(); ++i)
    if (!delayed_[i].dead && delayed_[i].at <= now) due.push_back(i);
  // By due time, then by request: 2.0 (seq 5), 1.5 (seq 9) and 2.0 (seq 3) run as seq 9, 3, 5.
  std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
    return delayed_[a].at != delayed_[b].at ? delayed_[a].at < delayed_[b].at
                                            : delayed_[a].seq < delayed_[b].seq;
  });
  // Copied out and removed before any runs, because a call may add to delayed_ and move its
  // entries. One added with no delay waits for the next pass.
  std::vector<DelayedCall> calls;
  for (size_t i : due) {
    calls.push_back(delayed_[i]);
    delayed_[i].dead = true;
  }
  std::erase_if(delayed_, [](const DelayedCall& d) { return d.dead; });
  for (auto& d : calls) {
    if (d.fn) {
      if (d.owner) d.fn();
      continue;
    }
    Component* c = d.target.get();
    if (!c) continue;
    if (!c->CallOp(d.op))
      Debug::LogWarning("Trying to call " + d.op + " on " + c->name() + ": no such operation");
  }
}

void World::SendApplicationPause(bool paused) {
  // A copy, as a hook may attach components. Disabled components hear of the pause too, but those
  // of inactive objects do not; SendApplicationQuit reaches both.
  auto comps = components_;
  for (Component* c : comps)
    if (c->alive() && c->awoken_ && c->gameObject()->activeInHierarchy())
      c->OnApplicationPause(paused);
}

void World::SendApplicationQuit() {
  auto comps = components_;
  for (Component* c : comps)
    if (c->alive() && c->awoken_) c->OnApplicationQuit();
}

}  // namespace eng
