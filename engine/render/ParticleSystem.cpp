/*
 * Simulates and draws short-lived confetti particles. Play starts a cycle with a burst, and each
 * Simulate step moves and expires the live particles before emitting new ones, with every birth
 * going through Emit and its cap. Drawing turns each particle into a screen-space quad, grouped by
 * shape so that each picture needs one draw call. Random values come from one private sequence, so
 * adding or reordering Rand calls changes the look of every later particle.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <functional>

namespace eng {

// Its own generator, seeded from the object's name: confetti looks the same on every run and
// never shifts the game's random sequence.
float ParticleSystem::Rand(float a, float b) {
  // Zero marks an unseeded generator and is also a state that xorshift can never leave, so the
  // lowest bit is forced on.
  if (rng_ == 0) rng_ = std::hash<std::string>{}(name()) | 1u;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 7;
  rng_ ^= rng_ << 17;
  // The top 24 bits fit a float exactly, which keeps u at or above 0 and below 1.
  float u = static_cast<float>(rng_ >> 40) / static_cast<float>(1u << 24);
  return a + (b - a) * u;
}

void ParticleSystem::Play() {
  Trace::Emit("particles", {{"object", name()}, {"action", "play"}});
  everPlayed_ = true;
  if (emitting_) return;
  playing_ = emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  Trace::Emit("particles", {{"object", name()}, {"action", "stop"}});
  // Set here too, so a Stop that comes before Start also cancels playOnAwake.
  everPlayed_ = true;
  emitting_ = false;
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Start() {
  if (playOnAwake && !everPlayed_) Play();
}

void ParticleSystem::Emit(int n) {
  for (int i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  Transform* t = transform();
  Vector3 axis = t->TransformDirection(direction).Normalized();
  if (axis.SqrLength() < 1e-12f) axis = {0, 1, 0};
  // A random direction inside the cone around axis.
  Vector3 side = std::fabs(axis.z) < 0.9f ? Vector3::Cross(axis, {0, 0, 1}).Normalized()
                                          : Vector3::Cross(axis, {1, 0, 0}).Normalized();
  Vector3 side2 = Vector3::Cross(axis, side);
  float cosMax = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kDeg2Rad);
  // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap. A
  // spreadAngle of 0 gives c = 1 and s = 0, straight along axis; 180 lets c reach -1, which covers
  // the full sphere.
  float c = Rand(cosMax, 1), s = std::sqrt(std::max(0.0f, 1 - c * c));
  float phi = Rand(0, 2 * kPi);
  // Flat scenes keep confetti in the picture plane; spread mostly across x/y.
  Vector3 dir = axis * c + (side * std::cos(phi) + side2 * std::sin(phi)) * s;

  Particle p;
  Vector2 off = {Rand(-1, 1), Rand(-1, 1)};
  p.position = t->position() + Vector3{off.x, off.y, 0} * shapeRadius;
  p.velocity = dir.Normalized() * Rand(startSpeed.x, startSpeed.y);
  // The minimum keeps the lifetime above zero, as DrawWorld divides by it.
  p.lifetime = std::max(Rand(startLifetime.x, startLifetime.y), 0.01f);
  p.size = Rand(startSize.x, startSize.y);
  p.angle = Rand(0, 360);
  p.spin = Rand(-360, 360);
  p.flutterPhase = Rand(0, 2 * kPi);
  p.flutterRate = Rand(4, 10);
  if (!colors.empty()) {
    // Scaling can round up to colors.size() itself, so the index is held to the last entry.
    size_t k = std::min(colors.size() - 1,
                        static_cast<size_t>(Rand(0, static_cast<float>(colors.size()))));
    p.color = colors[k];
  }
  int kinds[3], nk = 0;
  // Collects the enabled shapes so each is equally likely: shapes = 5 gives squares and stars, nk
  // = 2. With no known bit set, the particle is a square.
  for (int bit : {kParticleSquare, kParticleCircle, kParticleStar})
    if (shapes & bit) kinds[nk++] = bit;
  p.shape = nk ? kinds[std::min(nk - 1, static_cast<int>(Rand(0, static_cast<float>(nk))))]
               : kParticleSquare;
  particles_.push_back(p);
}

void ParticleSystem::Update() {
  Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  const Vector3 g{0, -9.81f * gravityModifier, 0};
  // With drag 1.2 and dt 0.1 a particle keeps 0.88 of its speed. The floor at 0 stops a long step
  // from reversing its direction.
  float keep = std::max(0.0f, 1 - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
    p.flutterPhase += p.flutterRate * dt;
  }
  // Expired particles leave before emission, which frees their places under maxParticles; new ones
  // are first moved in the next step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    cycleTime_ += dt;
    // Fractions of a particle carry over between steps: a rate of 10 with dt 0.25 owes 2.5, so 2
    // are emitted and 0.5 is kept.
    emitDebt_ += rateOverTime * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= n;
    Emit(n);
    if (cycleTime_ >= duration) {
      if (loop && duration > 0) {
        // The overshoot carries into the next cycle. A step that spans several cycles still gives
        // one burst: 2.3 with duration 1 leaves 0.3.
        cycleTime_ = std::fmod(cycleTime_, duration);
        Emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

namespace {

SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255 + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace

void ParticleSystem::DrawWorld(const Camera& cam) {
  if (particles_.empty()) return;
  if (!picturesLoaded_) {
    // Set before loading, so the pictures are requested once and not again on every frame.
    picturesLoaded_ = true;
    const char* files[3] = {"particles/confetti_square.svg", "particles/confetti_circle.svg",
                            "particles/confetti_star.svg"};
    for (int i = 0; i < 3; ++i) pictures_[i] = Graphics::LoadTexture(files[i]);
  }
  auto& batch = batch_;
  auto& flat = flat_;
  for (auto& b : batch) b.clear();
  flat.clear();
  for (const Particle& p : particles_) {
    Vector3 s = cam.WorldToScreenPoint(p.position);
    if (!cam.orthographic && s.z < cam.nearClipPlane) continue;
    float half = p.size * 0.5f * cam.PixelsPerUnit(s.z);
    // Shrink and fade over the last quarter of the flight.
    float left = 1 - p.age / p.lifetime;
    // With an eighth of the life left, fade is 0.5 and the size factor is 0.4 + 0.3 = 0.7.
    float fade = std::clamp(left / 0.25f, 0.0f, 1.0f);
    half *= 0.4f + 0.6f * fade;
    Color c = p.color;
    c.a *= fade;
    SDL_Color k = ToSdl(c);
    int kind = p.shape == kParticleCircle ? 1 : (p.shape == kParticleStar ? 2 : 0);
    // Paper turning over: the quad narrows along one axis and back.
    float fx = kind == 1 ? 1.0f : std::max(0.15f, std::fabs(std::cos(p.flutterPhase)));
    float a = -p.angle * kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
    auto corner = [&](float x, float y, float u, float v) {
      // Narrowing comes before rotation, so the fold line turns with the piece.
      float lx = x * half * fx, ly = y * half;
      return SDL_Vertex{{s.x + lx * ca - ly * sa, s.y + lx * sa + ly * ca}, k, {u, v}};
    };
    SDL_Vertex q[4] = {corner(-1, -1, 0, 0), corner(1, -1, 1, 0), corner(1, 1, 1, 1),
                       corner(-1, 1, 0, 1)};
    const Texture* pic = pictures_[kind].get();
    // A missing or placeholder picture sends the quad to the untextured list, where it appears as
    // a plain coloured shape.
    auto& out = pic && !pic->placeholder ? batch[kind] : flat;
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(q[i]);
  }
  for (int i = 0; i < 3; ++i)
    if (!batch[i].empty())
      Graphics::DrawTriangles(batch[i].data(), static_cast<int>(batch[i].size()),
                              pictures_[i].get());
  if (!flat.empty()) Graphics::DrawTriangles(flat.data(), static_cast<int>(flat.size()));
}

}  // namespace eng
