/*
 * Answers 2D point and ray queries, and tells triggers and their partners when they start or stop
 * overlapping; nothing is moved here. Queries take their colliders from Candidates, most recently
 * created first, and test the exact shapes; ray hits are then put in order of distance. Step
 * gathers the overlapping pairs in key order, compares them with the list kept in Previous(), and
 * sends exits before enters. The trigger setting and that list are static and are reset by a
 * callback registered with RunState.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Geometry.h"

#include <algorithm>

namespace eng {
namespace {

bool& HitTriggers() {
  static bool on = true;
  return on;
}

bool Queryable(const Collider2D* c, int mask) {
  return c->InWorld() && LayerMask(mask).Contains(c->layer()) && (!c->isTrigger || HitTriggers());
}

// Most recently created object first, then most recently created collider.
bool Before(const Collider2D* a, const Collider2D* b) {
  if (a->gameObject()->order_ != b->gameObject()->order_)
    return a->gameObject()->order_ > b->gameObject()->order_;
  return a->order_ > b->order_;
}

std::vector<Collider2D*> Candidates(int layerMask) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : Collider2D::All())
    if (Queryable(c, layerMask)) out.push_back(c);
  std::sort(out.begin(), out.end(), Before);
  return out;
}

using Key = std::pair<uint64_t, uint64_t>;

struct Pair {
  Ref<Collider2D> a, b;
};
// Overlapping pairs, sorted by key; kept vectors, so steps with overlaps allocate nothing once
// warm.
using Pairs = std::vector<std::pair<Key, Pair>>;

Pairs& Previous() {
  static Pairs pairs;
  return pairs;
}

// Binary search, so pairs must be sorted by key; Step sorts before it stores or asks.
bool Holds(const Pairs& pairs, const Key& key) {
  auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                             [](const auto& e, const Key& k) { return e.first < k; });
  return it != pairs.end() && it->first == key;
}

// The constant is there so that Register runs during static initialisation. After the reset, pairs
// that still overlap are reported as entering.
[[maybe_unused]] const bool kPhysics2DReset = RunState::Register(
    "Physics2D",
    [] {
      HitTriggers() = true;
      Previous().clear();
    },
    RunState::Phase::Engine);

template <class F>
void Deliver(Collider2D* c, F&& hook) {
  GameObject* o = c->gameObject();
  if (!o || !o->alive() || !o->activeInHierarchy()) return;
  for (Component* comp : o->AllComponents())
    if (comp->alive() && comp->awoken_ && comp->enabled()) hook(comp);
}

}  // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : Candidates(layerMask))
    if (c->OverlapPoint(point)) out.push_back(c);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int layerMask) {
  std::vector<RaycastHit2D> hits;
  if (!(distance >= 0)) return hits;
  Vector2 d = direction.Normalized();
  // Without a direction or a length there is no ray to follow, so the query asks which shapes
  // contain the origin; such a hit keeps the distance a new RaycastHit2D starts with.
  bool pointOnly = (d.x == 0 && d.y == 0) || distance == 0;
  for (Collider2D* c : Candidates(layerMask)) {
    geom::Shape2D s = c->worldShape();
    RaycastHit2D h;
    if (pointOnly) {
      if (!s.Contains(origin)) continue;
      h.point = origin;
      h.normal = -d;
    } else {
      float t;
      Vector2 n;
      if (!s.Ray(origin, d, distance, t, n)) continue;
      h.point = origin + d * t;
      h.normal = n;
      h.distance = t;
    }
    h.collider = c;
    h.transform = c->transform();
    hits.push_back(h);
  }
  // Stable, so among equal distances the more recently created collider stays first, and Raycast
  // returns it.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.distance < b.distance;
  });
  return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  auto hits = RaycastAll(origin, direction, distance, layerMask);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, int layerMask) {
  // When start equals end, both direction and distance are zero and this becomes a point test at
  // start.
  return RaycastAll(start, end - start, Vector2::Distance(start, end), layerMask);
}

bool Physics2D::queriesHitTriggers() { return HitTriggers(); }
void Physics2D::setQueriesHitTriggers(bool on) { HitTriggers() = on; }

void Physics2D::Step(float dt) {
  if (!(dt > 0)) return;
  // Lists kept between steps: a step without overlapping triggers allocates nothing.
  static std::vector<Collider2D*> live;
  static std::vector<geom::Shape2D> shapes;
  static std::vector<Bounds> boxes;
  live.clear();
  for (Collider2D* c : Collider2D::All())
    if (c->InWorld()) live.push_back(c);
  shapes.resize(live.size());
  boxes.resize(live.size());
  for (size_t i = 0; i < live.size(); ++i) {
    shapes[i] = live[i]->worldShape();
    boxes[i] = shapes[i].Aabb();
  }
  static Pairs now, old;
  now.clear();
  for (size_t i = 0; i < live.size(); ++i) {
    // A pair needs at least one trigger, so two solid colliders raise nothing here.
    if (!live[i]->isTrigger) continue;
    for (size_t j = 0; j < live.size(); ++j) {
      if (j == i || live[j]->gameObject() == live[i]->gameObject()) continue;
      // Two triggers would otherwise be listed from both sides; a non-trigger gets no turn as i
      // and must be accepted at any index.
      if (live[j]->isTrigger && j < i) continue;  // seen from j
      if (!geom::AabbOverlap(boxes[i], boxes[j]) || !geom::Overlap(shapes[i], shapes[j])) continue;
      // The older collider becomes a, so orders 9 and 4 give the key {4, 9} whichever was i.
      Collider2D* a = live[i]->order_ < live[j]->order_ ? live[i] : live[j];
      Collider2D* b = a == live[i] ? live[j] : live[i];
      now.push_back({{a->order_, b->order_}, {a, b}});
    }
  }
  // In key order, one entry a key (a key names both colliders, so equal keys are equal pairs).
  std::sort(now.begin(), now.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  now.erase(std::unique(now.begin(), now.end(),
                        [](const auto& x, const auto& y) { return x.first == y.first; }),
            now.end());
  // The swap hands last step's pairs to old and leaves Previous() a used buffer to fill, which
  // saves allocating. Both lines run before any hook, so a hook that clears Previous() does not
  // disturb the loops.
  old.swap(Previous());
  Previous().assign(now.begin(), now.end());
  for (auto& [key, p] : old) {
    if (Holds(now, key) || !p.a || !p.b) continue;
    Deliver(p.a.get(), [&](Component* c) {
      // Asked again for each component, since an earlier hook may have destroyed the other
      // collider.
      if (p.b) c->OnTriggerExit2D(p.b.get());
    });
    Deliver(p.b.get(), [&](Component* c) {
      if (p.a) c->OnTriggerExit2D(p.a.get());
    });
  }
  for (auto& [key, p] : now) {
    if (Holds(old, key) || !p.a || !p.b) continue;
    Deliver(p.a.get(), [&](Component* c) {
      if (p.b) c->OnTriggerEnter2D(p.b.get());
    });
    Deliver(p.b.get(), [&](Component* c) {
      if (p.a) c->OnTriggerEnter2D(p.a.get());
    });
  }
}

}  // namespace eng
