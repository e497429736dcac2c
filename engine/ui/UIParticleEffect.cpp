/*
 * Simulates a burst of confetti pieces on the CPU and draws the visible ones as one batch of
 * triangles. Burst fills parts_ in the element's local UI space, Update moves, ages and drops the
 * pieces, and DrawUi only reads them, mapping each point to the screen. playing_ gates Update
 * alone, so every place that clears it also leaves parts_ empty; otherwise frozen pieces would
 * stay on screen.
 */
#include "engine/ui/UIParticleEffect.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

#include <cmath>

namespace eng {

void UIParticleEffect::Play() {
  Trace::Emit("particles", {{"object", name()}, {"action", "play"}});
  playing_ = true;
  Burst();
}

void UIParticleEffect::Stop() {
  Trace::Emit("particles", {{"object", name()}, {"action", "stop"}});
  playing_ = false;
  parts_.clear();
}

// Drops the pieces as Stop does but without a trace record; enabling the element again does not
// resume the burst.
void UIParticleEffect::OnDisable() {
  playing_ = false;
  parts_.clear();
}

void UIParticleEffect::Burst() {
  parts_.clear();
  RectTransform* rt = rectTransform();
  Vector2 origin = rt ? rt->rect().center() : Vector2{0, 0};
  for (int i = 0; i < count; ++i) {
    Piece p;
    float a = (direction + Random::Range(-spread * 0.5f, spread * 0.5f)) * kDeg2Rad;
    float speed = Random::Range(speedMin, speedMax);
    p.pos = origin;
    p.vel = {std::cos(a) * speed, std::sin(a) * speed};
    p.angle = Random::Range(0.0f, 360.0f);
    p.spin = Random::Range(-540.0f, 540.0f);
    p.size = Random::Range(sizeMin, sizeMax);
    p.age = 0;
    p.life = lifetime * Random::Range(0.7f, 1.0f);
    p.color = colors.empty()
                  ? Color::white()
                  : colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
    // Mixed rolls 0, 1 or 2 and makes a dot on 0, so about one piece in three is round.
    p.round = shape == Shape::Circles || (shape == Shape::Mixed && Random::Range(0, 3) == 0);
    parts_.push_back(p);
  }
}

void UIParticleEffect::Update() {
  if (!playing_) return;
  float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  for (Piece& p : parts_) {
    p.age += dt;
    p.vel.y -= gravity * dt;
    // Raising the factor to dt keeps the drag independent of the frame rate: 35 % of the speed is
    // left after one second, about 59 % after half a second.
    p.vel = p.vel * std::pow(0.35f, dt);  // air drag, so pieces flutter down
    p.pos += p.vel * dt;
    p.angle += p.spin * dt;
  }
  std::erase_if(parts_, [](const Piece& p) { return p.age >= p.life; });
  if (parts_.empty()) {
    if (loop)
      Burst();
    else
      playing_ = false;
  }
}

void UIParticleEffect::DrawUi(float groupAlpha) {
  RectTransform* rt = rectTransform();
  if (!rt || parts_.empty()) return;
  Affine2D m = rt->LocalToScreen();
  std::vector<SDL_Vertex> verts;
  std::vector<Vector2> pts;
  for (const Piece& p : parts_) {
    float left = p.life - p.age;
    // Full opacity until the last 30 % of the life: with a life of 1 s, 0.15 s left gives 0.15 /
    // 0.3 = 0.5.
    float fade = Clamp01(left / (0.3f * p.life));
    Color c = p.color * color_;
    c.a *= groupAlpha * fade;
    if (c.a <= 0.001f) continue;
    pts.clear();
    float ca = std::cos(p.angle * kDeg2Rad), sa = std::sin(p.angle * kDeg2Rad);
    if (p.round) {
      constexpr int kSides = 10;
      float r = p.size * 0.4f;
      for (int i = 0; i < kSides; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / kSides;
        pts.push_back(m.Apply({p.pos.x + std::cos(a) * r, p.pos.y + std::sin(a) * r}));
      }
    } else {
      // Paper strips: longer than wide, tumbling.
      float hw = p.size * 0.5f, hh = p.size * 0.3f;
      for (Vector2 q : {Vector2{-hw, -hh}, Vector2{hw, -hh}, Vector2{hw, hh}, Vector2{-hw, hh}})
        pts.push_back(m.Apply({p.pos.x + q.x * ca - q.y * sa, p.pos.y + q.x * sa + q.y * ca}));
    }
    AppendFan(verts, pts, c);
  }
  if (!verts.empty()) Graphics::DrawTriangles(verts.data(), static_cast<int>(verts.size()));
}

}  // namespace eng
