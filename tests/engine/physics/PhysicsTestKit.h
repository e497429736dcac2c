// Shared set-up for the physics tests: a clean world and clock, and small scene helpers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace physics_test {

using namespace eng;

// The base class set-up runs first, then physics is installed and gravity is put back to 9.81 down
// the y axis, so a test may change gravity without upsetting the next one.
class PhysicsFixture : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    Physics::Install();
    Physics::setGravity({0, -9.81f, 0});
  }
  void TearDown() override { play::FreshRun::TearDown(); }
  // Each frame advances 1/60 s, so Frames(60) is one second at time scale 1; zero or less runs
  // nothing.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Frame(1.0 / 60);
  }
};

inline GameObject* Make(const std::string& name, Vector3 pos = {}) {
  GameObject* o = GameObject::Create(name);
  o->transform()->setPosition(pos);
  return o;
}

// A mesh of quads given by their four corners (each split into two triangles).
inline Mesh Quads(const std::vector<std::array<Vector3, 4>>& quads) {
  Mesh m;
  for (const auto& q : quads) {
    // Has to be read before the corners are appended: the second quad gets base 4 and the
    // triangles 4, 5, 6 and 4, 6, 7.
    int base = m.VertexCount();
    for (const Vector3& v : q) m.vertices.push_back(v);
    // Both triangles share the diagonal from corner 0 to corner 2, so corners must be listed in
    // order around the quad; reversing that order turns the face the other way.
    for (int i : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + i);
  }
  return m;
}

// A closed UV sphere (rings x segments), centred on the origin, front faces outwards.
inline Mesh Ball(float r, int rings, int segments) {
  Mesh m;
  // Runs to rings inclusive, giving rings + 1 rows; the first and last rows collapse onto the
  // poles, so one triangle of each pair there has no area.
  for (int i = 0; i <= rings; ++i) {
    float th = kPi * static_cast<float>(i) / static_cast<float>(rings);
    for (int j = 0; j < segments; ++j) {
      float ph = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
      m.vertices.push_back(
          {r * std::sin(th) * std::cos(ph), r * std::cos(th), r * std::sin(th) * std::sin(ph)});
    }
  }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      // The modulo joins the last column to the first: with 12 segments, j = 11 takes its
      // neighbour from column 0.
      int a = i * segments + j, b = i * segments + (j + 1) % segments;
      int c = a + segments, d = b + segments;
      for (int k : {a, b, c, b, d, c}) m.triangles.push_back(k);
    }
  return m;
}

// Records contact hooks as "Hook:other object".
class ContactLog : public Component {
 public:
  // One list for 3D and 2D hooks keeps their relative order; names are copied in, so entries
  // outlive the objects.
  std::vector<std::string> events;
  std::vector<Collision> stays;
  void OnTriggerEnter(Collider* o) override { events.push_back("Enter:" + o->gameObject()->name); }
  void OnTriggerExit(Collider* o) override { events.push_back("Exit:" + o->gameObject()->name); }
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("CollisionEnter:" + c.gameObject->name);
  }
  void OnCollisionStay(const Collision& c) override { stays.push_back(c); }
  void OnTriggerEnter2D(Collider2D* o) override {
    events.push_back("Enter2D:" + o->gameObject()->name);
  }
  void OnTriggerExit2D(Collider2D* o) override {
    events.push_back("Exit2D:" + o->gameObject()->name);
  }
};

}  // namespace physics_test
