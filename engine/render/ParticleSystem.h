// Bursts of confetti: coloured squares, circles and stars thrown out of the object, falling
// and fluttering in world space. The emitter is wherever the object is when a particle is
// born, so a moving object leaves its confetti behind. Play and Stop are traced.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Graphics.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

// Shapes as bits, so a system can throw several kinds.
enum ParticleShape : int { kParticleSquare = 1, kParticleCircle = 2, kParticleStar = 4 };

struct Particle {
  Vector3 position, velocity;
  float age = 0, lifetime = 1;
  float size = 0.2f;                        // world units
  float angle = 0, spin = 0;                // degrees, degrees per second
  float flutterPhase = 0, flutterRate = 0;  // squares and stars turn over like paper
  Color color = Color::white();
  int shape = kParticleSquare;
};

class ParticleSystem : public Component, public WorldDrawable {
 public:
  float duration = 1.0f;  // one emission cycle, seconds
  bool loop = false;      // start a new cycle (and burst) when one ends
  bool playOnAwake = true;
  int burstCount = 40;       // particles at the start of each cycle
  float rateOverTime = 0;    // more particles per second while a cycle runs
  Vector2 startSpeed{4, 8};  // min, max; world units per second
  Vector2 startLifetime{1.5f, 2.5f};
  Vector2 startSize{0.15f, 0.3f};
  float gravityModifier = 1;   // times 9.81 downwards
  float drag = 1.2f;           // share of speed lost per second, so confetti drifts
  Vector3 direction{0, 1, 0};  // in the object's space
  float spreadAngle = 50;      // half-angle of the cone around direction; 180: every way
  float shapeRadius = 0;       // particles start this far around the emitter
  int shapes = kParticleSquare | kParticleCircle | kParticleStar;
  std::vector<Color> colors = {Color::Hex(0xFFD54F), Color::Hex(0xFF7043), Color::Hex(0x66BB6A),
                               Color::Hex(0x9575CD), Color::Hex(0x1E88E5), Color::Hex(0xE53935),
                               Color::Hex(0x4FC3F7), Color::white()};
  bool useUnscaledTime = false;
  int maxParticles = 1000;

  // Starts a cycle with its burst (a system already emitting carries on). Traced.
  void Play();
  // Ends emission; particles in the air finish their flight unless clear. Traced.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Throws n particles now, playing or not.
  void Emit(int n);
  // From Play until it stops: emitting, or its particles still in the air.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Advances the particles by dt seconds (Update does this with the frame's delta).
  void Simulate(float dt);

  int sortingOrder() const override { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  void Start() override;
  void Update() override;
  void DrawWorld(const Camera& cam) override;

 private:
  float Rand(float a, float b);
  void Spawn();
  int sortingOrder_ = 0;
  std::vector<Particle> particles_;
  bool playing_ = false, emitting_ = false, everPlayed_ = false;
  float cycleTime_ = 0, emitDebt_ = 0;
  uint64_t rng_ = 0;
  std::shared_ptr<Texture> pictures_[3];
  bool picturesLoaded_ = false;
  // The drawing's vertex lists, kept so a steady frame of particles allocates nothing.
  std::vector<SDL_Vertex> batch_[3];
  std::vector<SDL_Vertex> flat_;  // shapes whose picture is missing
};

}  // namespace eng
