/*
 * Answers ray and sphere queries over the colliders in the world, and runs the step that moves
 * rigid bodies and reports their contacts. Step pairs each live collider with the nearest live
 * body at or above its object and lets Simulate move the dynamic bodies as spheres. It then looks
 * for touching pairs at the new positions and passes them to DeliverEvents, which compares them
 * with the last step's pairs, kept in Previous(), to tell what has begun or ended. Settings and
 * that memory are static and are reset by a callback registered with RunState.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace eng {
namespace {

struct Settings {
  Vector3 gravity{0, -9.81f, 0};
  bool hitTriggers = true;
  float bounceThreshold = 1.0f;
};

Settings& Config() {
  static Settings s;
  return s;
}

// Defined below, beside the contact memory.
void ResetContacts();

// Nothing reads the constant; it exists so that Register runs during static initialisation. With
// the pair memory emptied, old pairs raise no exit after a reset.
[[maybe_unused]] const bool kPhysicsReset = RunState::Register(
    "Physics",
    [] {
      Config() = Settings{};
      ResetContacts();
    },
    RunState::Phase::Engine);

// ---- queries -----------------------------------------------------------------------------

bool LayerIn(int layer, int mask) { return LayerMask(mask).Contains(layer); }

bool Queryable(const Collider* c, int mask) {
  return c->InWorld() && LayerIn(c->layer(), mask) && (!c->isTrigger || Config().hitTriggers);
}

// Slab test that also accepts rays starting inside the box.
bool RayMeetsAabb(const Ray& ray, const Bounds& b, float maxDistance) {
  // Starting tmin at 0 drops boxes behind the origin and accepts one around it. For a box from 2
  // to 4 on x and a ray along +x, origin 3 gives -1 and 1, so the ray meets it; origin 5 gives -3
  // and -1, and tmax falls below tmin.
  float tmin = 0, tmax = maxDistance;
  for (int i = 0; i < 3; ++i) {
    float o = ray.origin[i], d = ray.direction[i];
    // A ray parallel to the slab would divide by nearly zero, and 0/0 on a face gives NaN, so its
    // origin decides alone.
    if (std::fabs(d) < 1e-12f) {
      if (o < b.min[i] || o > b.max[i]) return false;
      continue;
    }
    float t1 = (b.min[i] - o) / d, t2 = (b.max[i] - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  return true;
}

// A normalised direction has a squared length near 1, so anything under 0.5 marks an unusable one,
// and the callers then answer with no hit.
std::optional<Ray> Normalised(const Ray& ray) {
  Vector3 d = ray.direction.Normalized();
  if (d.SqrLength() < 0.5f) return std::nullopt;
  return Ray{ray.origin, d};
}

// ---- bodies ------------------------------------------------------------------------------

// The live bodies by their object: a sorted list (the first body of an object wins).
struct BodyMap {
  struct Entry {
    const GameObject* first;
    Rigidbody* second;
    size_t created;  // position in Rigidbody::All()
  };
  std::vector<Entry> items;
  // Binary search by object address, so items must be sorted by first, as LiveBodies leaves them.
  // An object without a live body gives nullptr.
  Rigidbody* Get(const GameObject* o) const {
    auto it = std::lower_bound(items.begin(), items.end(), o,
                               [](const Entry& e, const GameObject* k) { return e.first < k; });
    return it != items.end() && it->first == o ? it->second : nullptr;
  }
  size_t count(const GameObject* o) const { return Get(o) ? 1 : 0; }
  Rigidbody* at(const GameObject* o) const { return Get(o); }
};

// Made anew at each call into a list kept between steps, so a step allocates nothing.
const BodyMap& LiveBodies() {
  // The next call overwrites the list behind an earlier reference, so a caller that needs the map
  // for longer must copy it.
  static BodyMap m;
  m.items.clear();
  for (Rigidbody* rb : Rigidbody::All()) {
    GameObject* o = rb->gameObject();
    if (rb->alive() && o && !o->destroyed() && o->activeInHierarchy())
      m.items.push_back({o, rb, m.items.size()});
  }
  // Sorted by object, in creation order within one (the first body wins); std::sort with
  // the ties broken needs no buffer from the heap.
  std::sort(m.items.begin(), m.items.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.created < b.created;
  });
  m.items.erase(std::unique(m.items.begin(), m.items.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                m.items.end());
  return m;
}

// Climbs from the collider's own transform towards the root, so the nearest body wins. With
// nullptr, Simulate treats the collider as a fixed obstacle.
Rigidbody* BodyOf(const Collider* c, const BodyMap& bodies) {
  for (Transform* t = c->transform(); t; t = t->parent())
    if (Rigidbody* rb = bodies.Get(t->gameObject())) return rb;
  return nullptr;
}

// A dynamic body during one step: it collides as the sphere (centre, radius).
struct Sim {
  Rigidbody* rb = nullptr;
  // nullptr when the body has no non-trigger collider; it then moves without hitting anything.
  Collider* proxy = nullptr;
  Vector3 centre;
  float radius = 0;
  Vector3 offset;  // centre - body position
  Vector3 v;
};

// What a body may bump into this step, with the shape data taken once.
struct Obstacle {
  Collider* c = nullptr;
  Vector3 centre;
  float radius = 0;
  geom::Obb box;
  const MeshCollider* mesh = nullptr;
  std::vector<Vector3> tris;  // world corners, three per triangle within reach
};

// Box and mesh shrink to the sphere that fits their smallest extent, so corners and long ends
// reach outside it: half extents 1, 0.5 and 2 give a radius of 0.5.
void ProxySphere(const Collider* c, Vector3& centre, float& radius) {
  switch (c->shape()) {
    case Collider::Shape::Sphere: {
      auto* s = static_cast<const SphereCollider*>(c);
      centre = s->worldCenter();
      radius = s->worldRadius();
      break;
    }
    case Collider::Shape::Box: {
      geom::Obb b = static_cast<const BoxCollider*>(c)->worldBox();
      centre = b.centre;
      radius = std::min({b.half.x, b.half.y, b.half.z});
      break;
    }
    case Collider::Shape::Mesh: {
      Bounds b = c->bounds();
      Vector3 s = b.Size();
      centre = b.Center();
      radius = 0.5f * std::min({s.x, s.y, s.z});
      break;
    }
  }
  // Simulate divides by the radius to count sub-steps, so a flat shape must not give 0.
  radius = std::max(radius, 1e-3f);
}

// Moves the sphere out along n by pen and takes away the velocity into the surface: bounce
// for fast impacts, Coulomb friction on the sliding part.
void Push(Sim& s, Vector3 n, float pen, float bounce, float friction) {
  // n must be a unit vector pointing from the surface to the sphere. For a normal speed of -4, a
  // bounce of 0.5 and a threshold of 1, dvn is 6 and the body leaves at 2; friction of 0.3 may
  // then take up to 1.8 from the sliding speed.
  s.centre += n * pen;
  float vn = Vector3::Dot(s.v, n);
  if (vn >= 0) return;
  float e = -vn > Config().bounceThreshold ? bounce : 0.0f;
  float dvn = -(1 + e) * vn;
  s.v += n * dvn;
  Vector3 vt = s.v - n * Vector3::Dot(s.v, n);
  float lt = vt.Length();
  // Friction is capped at the sliding speed itself, so it can stop the slide but not reverse it.
  if (lt > 1e-9f) s.v -= vt * (std::min(lt, friction * dvn) / lt);
}

void Resolve(Sim& s, const Obstacle& o) {
  float bounce = 0.5f * (s.proxy->bounciness + o.c->bounciness);
  float friction = 0.5f * (s.proxy->friction + o.c->friction);
  float r = s.radius;
  // Used when the offset is too short to give a direction: back against the motion, or the
  // fallback for a body at rest.
  auto away = [&](Vector3 fallback) {
    Vector3 d = -s.v.Normalized();
    return d.SqrLength() > 0.5f ? d : fallback;
  };
  switch (o.c->shape()) {
    case Collider::Shape::Sphere: {
      Vector3 d = s.centre - o.centre;
      float dist = d.Length();
      if (dist < r + o.radius)
        Push(s, dist > 1e-6f ? d / dist : away({0, 1, 0}), r + o.radius - dist, bounce, friction);
      break;
    }
    case Collider::Shape::Box: {
      const geom::Obb& b = o.box;
      // A centre inside the box leaves through the nearest face, by pen + r so that the whole
      // sphere clears it. With half extents 1, 2, 1 and a local centre of (-0.8, 0.5, 0) the
      // depths are 0.2, 1.5 and 1, so it goes out along -x.
      if (b.Contains(s.centre)) {
        Vector3 l = b.ToLocal(s.centre);
        int axis = 0;
        float pen = b.half[0] - std::fabs(l[0]);
        for (int i = 1; i < 3; ++i)
          if (b.half[i] - std::fabs(l[i]) < pen) {
            pen = b.half[i] - std::fabs(l[i]);
            axis = i;
          }
        Push(s, b.axis[axis] * (l[axis] < 0 ? -1.0f : 1.0f), pen + r, bounce, friction);
        break;
      }
      Vector3 q = b.ClosestPoint(s.centre);
      Vector3 d = s.centre - q;
      float dist = d.Length();
      if (dist < r) Push(s, dist > 1e-6f ? d / dist : away({0, 1, 0}), r - dist, bounce, friction);
      break;
    }
    case Collider::Shape::Mesh: {
      for (size_t i = 0; i + 2 < o.tris.size(); i += 3) {
        const Vector3* t = &o.tris[i];
        Vector3 q = geom::ClosestPointOnTriangle(s.centre, t[0], t[1], t[2]);
        Vector3 d = s.centre - q;
        float dist = d.Length();
        if (dist >= r) continue;
        Vector3 n;
        if (dist > 1e-6f) {
          n = d / dist;
        } else {
          // The centre lies on the triangle, so the offset gives no direction. The face normal is
          // used, turned against the motion because either side of a triangle may be hit.
          n = Vector3::Cross(t[1] - t[0], t[2] - t[0]).Normalized();
          if (Vector3::Dot(n, s.v) > 0) n = -n;
        }
        Push(s, n, r - dist, bounce, friction);
      }
      break;
    }
  }
}

// live and att run in parallel: att[i] is the body of live[i], or nullptr. Transforms are written
// in the last loop, so obstacles are read where the step began.
void Simulate(float dt, const std::vector<Collider*>& live, const std::vector<Rigidbody*>& att,
              const BodyMap& bodies) {
  // One sim per dynamic body, in creation order.
  static std::vector<Sim> sims;
  sims.clear();
  for (Rigidbody* rb : Rigidbody::All()) {
    if (rb->isKinematic || !bodies.count(rb->gameObject()) || bodies.at(rb->gameObject()) != rb)
      continue;
    Sim s;
    s.rb = rb;
    // Picks the collider that stands for the body: one on the body's own object beats one on a
    // child, and there a sphere beats other shapes; otherwise the first found stays.
    for (size_t i = 0; i < live.size(); ++i) {
      if (att[i] != rb || live[i]->isTrigger) continue;
      bool own = live[i]->gameObject() == rb->gameObject();
      bool better = !s.proxy || (own && s.proxy->gameObject() != rb->gameObject()) ||
                    (own && live[i]->shape() == Collider::Shape::Sphere &&
                     s.proxy->shape() != Collider::Shape::Sphere);
      if (better) s.proxy = live[i];
    }
    Vector3 pos = rb->position();
    if (s.proxy)
      ProxySphere(s.proxy, s.centre, s.radius);
    else
      s.centre = pos;
    s.offset = s.centre - pos;
    Vector3 acc = rb->TakePendingAcceleration();
    if (rb->useGravity) acc += Config().gravity;
    s.v = rb->velocity + acc * dt;
    // The clamp lets strong drag stop a body but not turn it round: drag 100 at a dt of 0.02 would
    // otherwise give a factor of -1.
    s.v *= std::clamp(1.0f - rb->drag * dt, 0.0f, 1.0f);
    sims.push_back(s);
  }

  for (Sim& s : sims) {
    if (!s.proxy) {
      s.centre += s.v * dt;
      continue;
    }
    // Everything the sphere could reach this step, however it bounces.
    float reach = s.v.Length() * dt + s.radius + Physics::kContactOffset;
    Bounds swept{s.centre - Vector3{reach, reach, reach}, s.centre + Vector3{reach, reach, reach}};
    std::vector<Obstacle> near;
    for (size_t i = 0; i < live.size(); ++i) {
      Collider* c = live[i];
      if (c->isTrigger || att[i] == s.rb) continue;
      if (att[i] && !att[i]->isKinematic) continue;  // other dynamic bodies: handled below
      if (!geom::AabbOverlap(swept, c->bounds())) continue;
      Obstacle o;
      o.c = c;
      if (c->shape() == Collider::Shape::Sphere) {
        auto* sc = static_cast<SphereCollider*>(c);
        o.centre = sc->worldCenter();
        o.radius = sc->worldRadius();
      } else if (c->shape() == Collider::Shape::Box) {
        o.box = static_cast<BoxCollider*>(c)->worldBox();
      } else {
        o.mesh = static_cast<MeshCollider*>(c);
        const Matrix4x4 toWorld = c->transform()->localToWorldMatrix();
        for (int t : o.mesh->TrianglesNear(swept)) {
          Vector3 w[3];
          o.mesh->WorldTriangle(t, toWorld, w);
          if (geom::AabbOverlap(swept, geom::AabbOfPoints(w, 3)))
            o.tris.insert(o.tris.end(), w, w + 3);
        }
        if (o.tris.empty()) continue;
      }
      near.push_back(std::move(o));
    }
    // Small sub-steps so a fast ball cannot pass through a thin wall.
    float travel = s.v.Length() * dt;
    // Sub-steps aim at a quarter of the radius: radius 0.5 and a travel of 1 give 1 / 0.125 = 8.
    // Beyond a travel of 16 radii the cap of 64 makes them longer.
    int n = std::clamp(static_cast<int>(std::ceil(travel / (0.25f * s.radius))), 1, 64);
    float h = dt / static_cast<float>(n);
    for (int k = 0; k < n; ++k) {
      s.centre += s.v * h;
      // The second pass corrects a push out of one obstacle that drove the sphere into another, as
      // in a corner.
      for (int pass = 0; pass < 2; ++pass)
        for (const Obstacle& o : near) Resolve(s, o);
    }
  }

  // Dynamic spheres against each other: separate by inverse mass and exchange momentum.
  for (size_t i = 0; i < sims.size(); ++i)
    for (size_t j = i + 1; j < sims.size(); ++j) {
      Sim& a = sims[i];
      Sim& b = sims[j];
      if (!a.proxy || !b.proxy) continue;
      Vector3 d = b.centre - a.centre;
      float dist = d.Length(), reach = a.radius + b.radius;
      if (dist >= reach) continue;
      Vector3 n = dist > 1e-6f ? d / dist : Vector3{0, 1, 0};
      // A mass near zero counts as immovable here (inverse mass 0), and two such bodies are left
      // as they are.
      float wa = a.rb->mass > 1e-6f ? 1 / a.rb->mass : 0,
            wb = b.rb->mass > 1e-6f ? 1 / b.rb->mass : 0;
      if (wa + wb <= 0) continue;
      float pen = reach - dist;
      // The lighter body gives way more: with masses 1 and 3 and pen 0.4 the shares are 0.3 and
      // 0.1.
      a.centre -= n * (pen * wa / (wa + wb));
      b.centre += n * (pen * wb / (wa + wb));
      float vrel = Vector3::Dot(b.v - a.v, n);
      if (vrel >= 0) continue;
      float bounce = 0.5f * (a.proxy->bounciness + b.proxy->bounciness);
      float e = -vrel > Config().bounceThreshold ? bounce : 0.0f;
      // Turns the closing speed into a parting speed of e times its size. With the same masses,
      // vrel -4 and e 0.5 it is 6 / (4/3) = 4.5, so a changes by 4.5, b by 1.5, and they part at
      // 2.
      float impulse = -(1 + e) * vrel / (wa + wb);
      a.v -= n * (impulse * wa);
      b.v += n * (impulse * wb);
    }

  for (Sim& s : sims) {
    Rigidbody* rb = s.rb;
    rb->transform()->setPosition(s.centre - s.offset);
    rb->velocity = s.v;
    Vector3 aacc = rb->TakePendingAngularAcceleration();
    rb->angularVelocity += aacc * dt;
    rb->angularVelocity *= std::clamp(1.0f - rb->angularDrag * dt, 0.0f, 1.0f);
    float w = rb->angularVelocity.Length();
    if (w > 1e-6f) {
      Transform* t = rb->transform();
      // AngleAxis takes degrees, hence kRad2Deg: 2 rad/s over 0.02 s turns by about 2.3 degrees.
      // Multiplying on the left applies the turn about world axes.
      t->setRotation(Quaternion::AngleAxis(w * dt * kRad2Deg, rb->angularVelocity) * t->rotation());
    }
    rb->NoteMotion(dt);
  }
}

// ---- contact events ----------------------------------------------------------------------

using Key = std::pair<uint64_t, uint64_t>;
// The smaller order_ comes first, so 7 and 3 give {3, 7} whichever way the pair is named. The
// maps, sorted by this key, then go through pairs in creation order.
Key KeyOf(const Collider* a, const Collider* b) {
  return a->order_ < b->order_ ? Key{a->order_, b->order_} : Key{b->order_, a->order_};
}

struct Pair {
  // a is the collider that was passed first to contacts::Find, not necessarily the older one as in
  // the key, because the contacts are told from its side.
  Ref<Collider> a, b;
  std::vector<ContactPoint> contacts;  // as a sees them
};

struct Contacts {
  std::map<Key, Pair> triggers, collisions;
};

Contacts& Previous() {
  static Contacts c;
  return c;
}

void ResetContacts() { Previous() = Contacts{}; }

// Calls hook on the enabled components of the collider's object and of its body's object.
template <class F>
void Deliver(Collider* c, const BodyMap& bodies, F&& hook) {
  GameObject* objs[2] = {c->gameObject(), nullptr};
  if (Rigidbody* rb = BodyOf(c, bodies))
    if (rb->gameObject() != objs[0]) objs[1] = rb->gameObject();
  for (GameObject* o : objs) {
    if (!o || !o->alive() || !o->activeInHierarchy()) continue;
    for (Component* comp : o->AllComponents())
      if (comp->alive() && comp->awoken_ && comp->enabled()) hook(comp);
  }
}

// The collision as the side opposite `other` sees it.
Collision Seen(Collider* other, const std::vector<ContactPoint>& contacts, bool mirrored,
               const BodyMap& bodies) {
  Collision c;
  c.collider = other;
  c.gameObject = other->gameObject();
  c.transform = other->transform();
  c.rigidbody = BodyOf(other, bodies);
  c.contacts = contacts;
  if (mirrored)
    for (ContactPoint& p : c.contacts) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
  return c;
}

// Takes the maps by value and stores copies in Previous() before any hook runs, so the loops go
// over local maps that a hook cannot change through the shared memory.
void DeliverEvents(std::map<Key, Pair> triggers, std::map<Key, Pair> collisions) {
  Contacts& prev = Previous();
  std::map<Key, Pair> oldTriggers = std::move(prev.triggers);
  std::map<Key, Pair> oldCollisions = std::move(prev.collisions);
  prev.triggers = triggers;
  prev.collisions = collisions;
  // Bodies are looked up again: hooks may change activity, and the map must match it.
  auto bodies = [] { return LiveBodies(); };

  for (auto& [key, p] : oldTriggers) {
    // An exit is due for a pair of the last step that is missing now. A destroyed collider leaves
    // an empty Ref, and its pair ends without an event.
    if (triggers.count(key) || !p.a || !p.b) continue;
    BodyMap m = bodies();
    Deliver(p.a.get(), m, [&](Component* c) {
      if (p.b) c->OnTriggerExit(p.b.get());
    });
    Deliver(p.b.get(), m, [&](Component* c) {
      if (p.a) c->OnTriggerExit(p.a.get());
    });
  }
  for (auto& [key, p] : triggers) {
    if (oldTriggers.count(key) || !p.a || !p.b) continue;
    BodyMap m = bodies();
    Deliver(p.a.get(), m, [&](Component* c) {
      if (p.b) c->OnTriggerEnter(p.b.get());
    });
    Deliver(p.b.get(), m, [&](Component* c) {
      if (p.a) c->OnTriggerEnter(p.a.get());
    });
  }
  for (auto& [key, p] : collisions) {
    if (!p.a || !p.b) continue;
    BodyMap m = bodies();
    Collision forA = Seen(p.b.get(), p.contacts, false, m);
    Collision forB = Seen(p.a.get(), p.contacts, true, m);
    bool first = !oldCollisions.count(key);
    if (first) {
      Deliver(p.a.get(), m, [&](Component* c) { c->OnCollisionEnter(forA); });
      Deliver(p.b.get(), m, [&](Component* c) { c->OnCollisionEnter(forB); });
    }
    Deliver(p.a.get(), m, [&](Component* c) { c->OnCollisionStay(forA); });
    Deliver(p.b.get(), m, [&](Component* c) { c->OnCollisionStay(forB); });
  }
}

}  // namespace

// ---- public ------------------------------------------------------------------------------

bool Physics::Raycast(const Ray& rayIn, RaycastHit& hit, float maxDistance, int layerMask) {
  auto ray = Normalised(rayIn);
  // Written as a negation so that a NaN distance is refused together with negative ones.
  if (!ray || !(maxDistance >= 0)) return false;
  // Shrinks to the nearest hit so far, so boxes farther away are skipped without an exact test.
  // Without a hit, the caller's hit is left alone.
  float best = maxDistance;
  bool found = false;
  for (Collider* c : Collider::All()) {
    if (!Queryable(c, layerMask) || !RayMeetsAabb(*ray, c->bounds(), best)) continue;
    RaycastHit h;
    if (c->Raycast(*ray, h, best) && (!found || h.distance < hit.distance)) {
      hit = h;
      best = h.distance;
      found = true;
    }
  }
  return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  RaycastHit hit;
  return Raycast(ray, hit, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
  return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& rayIn, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  auto ray = Normalised(rayIn);
  if (!ray || !(maxDistance >= 0)) return hits;
  for (Collider* c : Collider::All()) {
    if (!Queryable(c, layerMask) || !RayMeetsAabb(*ray, c->bounds(), maxDistance)) continue;
    RaycastHit h;
    if (c->Raycast(*ray, h, maxDistance)) hits.push_back(h);
  }
  // Stable, so hits at equal distance keep the order of Collider::All().
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return hits;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 centre, float radius, int layerMask) {
  std::vector<Collider*> out;
  for (Collider* c : Collider::All()) {
    if (!Queryable(c, layerMask)) continue;
    Bounds b = c->bounds();
    if (!geom::AabbOverlap(b, {centre, centre}, radius)) continue;
    if ((c->ClosestPoint(centre) - centre).Length() <= radius) out.push_back(c);
  }
  return out;
}

Vector3 Physics::gravity() { return Config().gravity; }
void Physics::setGravity(Vector3 g) { Config().gravity = g; }
bool Physics::queriesHitTriggers() { return Config().hitTriggers; }
void Physics::setQueriesHitTriggers(bool on) { Config().hitTriggers = on; }
float Physics::bounceThreshold() { return Config().bounceThreshold; }
void Physics::setBounceThreshold(float speed) { Config().bounceThreshold = std::max(0.0f, speed); }

void Physics::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  World::Get().AddSystem(World::Phase::Physics, [] {
    float dt = Time::deltaTime();
    Physics::Step(dt);
    Physics2D::Step(dt);
  });
}

void Physics::Step(float dt) {
  // Refuses zero, negative and NaN. The remembered pairs stay untouched, so a pause neither ends
  // contacts nor starts them again.
  if (!(dt > 0)) return;
  // Lists kept between steps: a step without contacts allocates nothing.
  const BodyMap& bodies = LiveBodies();
  static std::vector<Collider*> live;
  static std::vector<Rigidbody*> att;
  static std::vector<Bounds> box;
  live.clear();
  for (Collider* c : Collider::All())
    if (c->InWorld()) live.push_back(c);
  att.resize(live.size());
  for (size_t i = 0; i < live.size(); ++i) att[i] = BodyOf(live[i], bodies);

  Simulate(dt, live, att, bodies);

  // Which pairs touch now that the bodies have moved.
  box.resize(live.size());
  for (size_t i = 0; i < live.size(); ++i) box[i] = live[i]->bounds();
  std::map<Key, Pair> triggers, collisions;
  for (size_t i = 0; i < live.size(); ++i) {
    if (!att[i]) continue;
    for (size_t j = 0; j < live.size(); ++j) {
      if (j == i || att[j] == att[i] || live[j]->gameObject() == live[i]->gameObject()) continue;
      // When both have bodies the pair would come up twice. A collider without a body gets no turn
      // as i, so it must be accepted at any index.
      if (att[j] && j < i) continue;  // that pair was seen from j
      if (!geom::AabbOverlap(box[i], box[j], kContactOffset)) continue;
      Collider* a = live[i];
      Collider* b = live[j];
      if (a->isTrigger || b->isTrigger) {
        // A trigger needs real overlap, hence a margin of 0, and its events carry no contact
        // points.
        if (contacts::Find(*a, *b, 0, nullptr)) triggers[KeyOf(a, b)] = {a, b, {}};
      } else {
        std::vector<ContactPoint> pts;
        if (contacts::Find(*a, *b, kContactOffset, &pts))
          collisions[KeyOf(a, b)] = {a, b, std::move(pts)};
      }
    }
  }
  DeliverEvents(std::move(triggers), std::move(collisions));
}

}  // namespace eng
