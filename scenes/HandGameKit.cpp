/*
 * Builds the pieces the hand-game scenes share, each as a new game object with one component
 * already set up. Positions given in screen pixels go through At, which puts the middle of a 1280
 * by 720 picture at the world origin. Sounds and bursts are created with playing on awake turned
 * off, so they wait for game code to start them.
 */
#include "scenes/HandGameKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteCollection.h"
#include "engine/render/SpriteRenderer.h"
#include "games/handgame/HandPictures.h"

namespace scenes::handkit {

using eng::Color;
using eng::GameObject;
using eng::Vector3;

// Subtracting y from 360 flips the axis, since screen y grows downwards. At(190, 395) gives (-4.5,
// -0.35), left of the centre and slightly below it.
Vector3 At(float px, float py) { return {(px - 640) / kPpu, (360 - py) / kPpu, 0}; }

void AddCamera() {
  GameObject* o = GameObject::Create("Main Camera");
  o->tag = "MainCamera";
  o->transform()->setPosition({0, 0, -10});
  auto* cam = o->AddComponent<eng::Camera>();
  cam->orthographic = true;
  // Matches At, which puts the top pixel row at 360 / 100 = 3.6; change the two together.
  cam->orthographicSize = 3.6f;
}

// The sprite may be null: the scenes do this for pictures that stay empty until a result is known.
// The renderer is returned so the caller can go on to tint it or add components to its object.
eng::SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<eng::Sprite> sprite,
                               Vector3 at, int order, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->setPosition(at);
  auto* r = o->AddComponent<eng::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->setSortingOrder(order);
  return r;
}

// The three frames with the sleeve in the player's colour. The wrist is the turning point, so a
// shaking fist swings up from the arm.
std::shared_ptr<eng::SpriteCollection> HandFrames(Color sleeve) {
  auto frames = std::make_shared<eng::SpriteCollection>();
  for (const char* frame : {"left-rock", "left-papper", "left-secor"}) {
    auto picture = HandPictures::Sleeved(std::string("handgame/") + frame + ".svg", sleeve, 91);
    picture->pivot = {0.2f, 0.45f};
    // Stored under the bare frame name, without folder or extension, because AddHand selects
    // "left-rock" by that key.
    frames->Add(frame, picture);
  }
  return frames;
}

void AddHand(const std::string& name, std::shared_ptr<eng::SpriteCollection> frames, Vector3 at,
             bool mirrored) {
  GameObject* o = GameObject::Create(name);
  o->transform()->setPosition(at);
  auto* hand = o->AddComponent<eng::CollectionSprite>();
  hand->collection = std::move(frames);
  hand->SetSprite("left-rock");
  hand->flipX = mirrored;
  hand->setSortingOrder(kHandOrder);
}

// The name is the object's, while clip picks the synthesized sound, so "well_done" can play
// "cheer".
void AddSound(const std::string& name, const char* clip) {
  auto* s = GameObject::Create(name)->AddComponent<eng::AudioSource>();
  s->clip = eng::Synth::Get(clip);
  s->playOnAwake = false;
}

eng::ParticleSystem* AddBurst(const std::string& name, Vector3 at) {
  GameObject* o = GameObject::Create(name);
  o->transform()->setPosition(at);
  auto* p = o->AddComponent<eng::ParticleSystem>();
  p->playOnAwake = false;
  p->setSortingOrder(kBurstOrder);
  return p;
}

void AddCelebration(const std::vector<BurstSettings>& bursts) {
  for (const BurstSettings& b : bursts) {
    eng::ParticleSystem* p = AddBurst(b.name, At(b.px, b.py));
    // The test is for presence, not value: a given 0 is still applied, and an empty setting keeps
    // the particle system's default.
    if (b.burstCount) p->burstCount = *b.burstCount;
    if (b.startSpeed) p->startSpeed = *b.startSpeed;
    if (b.spreadAngle) p->spreadAngle = *b.spreadAngle;
    if (b.direction) p->direction = *b.direction;
    if (b.shapes) p->shapes = *b.shapes;
    if (b.rateOverTime) p->rateOverTime = *b.rateOverTime;
    if (b.duration) p->duration = *b.duration;
    if (b.startLifetime) p->startLifetime = *b.startLifetime;
    if (b.gravityModifier) p->gravityModifier = *b.gravityModifier;
  }
}

}  // namespace scenes::handkit
