// Collision events between colliders moved by their transforms (a kinematic body) and static
// ones, and trigger events of bodies.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace eng;
using namespace physics_test;

namespace {

class ContactTest : public PhysicsFixture {
 protected:
  // A head: a mesh collider of radius 0.5 at the origin, with a log.
  void SetUp() override {
    PhysicsFixture::SetUp();
    head = Make("head", {0, 0, 0});
    head->AddComponent<MeshCollider>()->setSharedMesh(Ball(0.5f, 12, 16));
    headLog = head->AddComponent<ContactLog>();
  }
  // A "Deformer" hand: a kinematic body with a sphere, moved by its transform.
  GameObject* Hand(Collider::Shape shape, Vector3 at) {
    GameObject* h = Make("hand", at);
    h->tag = "Deformer";
    if (shape == Collider::Shape::Sphere)
      h->AddComponent<SphereCollider>()->radius = 0.1f;
    else
      h->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    h->AddComponent<Rigidbody>()->isKinematic = true;
    return h;
  }
  GameObject* head = nullptr;
  ContactLog* headLog = nullptr;
};

// The hand moves in from the side, rests pressed into the head, then leaves: the head gets one
// enter, a stay on every touching step with contact points on its surface under the hand, and
// the hand's tag.
TEST_F(ContactTest, KinematicHandIntoMeshGivesStaysWithContacts) {
  for (Collider::Shape shape : {Collider::Shape::Sphere, Collider::Shape::Box}) {
    SCOPED_TRACE(shape == Collider::Shape::Sphere ? "sphere hand" : "box hand");
    headLog->events.clear();
    headLog->stays.clear();
    GameObject* hand = Hand(shape, {1.55f, 0, 0});
    auto* handLog = hand->AddComponent<ContactLog>();
    Frames(3);
    EXPECT_TRUE(headLog->stays.empty());
    for (int i = 0; i < 10; ++i) {  // 1.55 -> 0.55: the hand pressed halfway in
      hand->transform()->Translate({-0.1f, 0, 0});
      Frames(1);
    }
    Frames(5);  // pressed in, not moving
    size_t touching = headLog->stays.size();
    EXPECT_EQ(touching, 6u);  // touching from the last move on, then on every resting step
    EXPECT_EQ(headLog->events, (std::vector<std::string>{"CollisionEnter:hand"}));
    EXPECT_EQ(handLog->events, (std::vector<std::string>{"CollisionEnter:head"}));
    EXPECT_EQ(handLog->stays.size(), touching);
    const Collision& last = headLog->stays.back();
    EXPECT_EQ(last.tag(), "Deformer");
    EXPECT_TRUE(last.CompareTag("Deformer"));
    EXPECT_EQ(last.gameObject, hand);
    EXPECT_EQ(last.transform, hand->transform());
    EXPECT_NE(last.rigidbody, nullptr);
    ASSERT_GE(last.contactCount(), 1);
    EXPECT_LE(last.contactCount(), 4);
    for (const ContactPoint& p : last.contacts) {
      EXPECT_NEAR(p.point.Length(), 0.5f, 0.02f);                  // on the head's surface
      EXPECT_LT(Vector3::Distance(p.point, {0.5f, 0, 0}), 0.15f);  // under the hand
      EXPECT_LT(p.normal.x, -0.5f);                                // from the hand towards the head
      EXPECT_EQ(p.thisCollider, head->GetComponent<MeshCollider>());
    }
    // The hand's view is the mirror: normals point from the head towards the hand.
    for (const ContactPoint& p : handLog->stays.back().contacts) EXPECT_GT(p.normal.x, 0.5f);
    hand->transform()->setPosition({2, 0, 0});
    Frames(3);
    EXPECT_EQ(headLog->stays.size(), touching);
    GameObject::Destroy(hand);
    Frames(1);
  }
}

// Without a body on either side, colliders do not report contacts to each other.
TEST_F(ContactTest, NoBodyNoContacts) {
  GameObject* hand = Make("hand", {0.5f, 0, 0});
  hand->AddComponent<SphereCollider>()->radius = 0.1f;
  Frames(3);
  EXPECT_TRUE(headLog->stays.empty());
  EXPECT_TRUE(headLog->events.empty());
}

// A body that passes through a trigger: one enter and one exit to both sides; a trigger never
// blocks the body.
TEST_F(ContactTest, BodyThroughTrigger) {
  head->SetActive(false);
  GameObject* gate = Make("gate", {0, 0, 0});
  auto* box = gate->AddComponent<BoxCollider>();
  box->isTrigger = true;
  auto* gateLog = gate->AddComponent<ContactLog>();
  GameObject* ball = Make("ball", {-2, 0, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.2f;
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->velocity = {3, 0, 0};
  auto* ballLog = ball->AddComponent<ContactLog>();
  Frames(120);
  EXPECT_EQ(gateLog->events, (std::vector<std::string>{"Enter:ball", "Exit:ball"}));
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"Enter:gate", "Exit:gate"}));
  EXPECT_NEAR(rb->position().x, 4, 1e-3f);
  EXPECT_TRUE(gateLog->stays.empty());
}

}  // namespace
