// A burst of confetti in UI space: coloured strips and dots shot out from the centre of the
// element's rectangle, falling and spinning, fading at the end of their life. Drawn in its
// canvas at its place in the hierarchy; runs on unscaled time by default so it plays over a
// stopped game. Play and Stop are traced as {"kind":"particles","object":name,"action":...}.
#pragma once

#include "engine/ui/Graphic.h"

#include <vector>

namespace eng {

class UIParticleEffect : public Graphic {
 public:
  enum class Shape { Mixed, Rects, Circles };

  UIParticleEffect() { raycastTarget = false; }

  int count = 40;
  float lifetime = 1.4f;                 // seconds; each piece lives 70 to 100 % of it
  float speedMin = 350, speedMax = 750;  // UI pixels per second
  float direction = 90;                  // degrees in UI space: 90 shoots up
  float spread = 360;                    // degrees around direction
  float gravity = 1200;                  // UI pixels per second squared, downwards
  float sizeMin = 12, sizeMax = 22;
  Shape shape = Shape::Mixed;
  bool loop = false;  // a new burst each time one ends, until Stop
  bool unscaledTime = true;
  std::vector<Color> colors{Color::Hex(0xFFD54F), Color::Hex(0xFF7043), Color::Hex(0x66BB6A),
                            Color::Hex(0x9575CD), Color::Hex(0x4FC3F7), Color::white()};

  // Starts a new burst (replacing one in flight).
  void Play();
  // Removes every piece at once.
  void Stop();
  bool isPlaying() const { return playing_; }
  size_t liveParticles() const { return parts_.size(); }

  void Update() override;
  void OnDisable() override;
  void DrawUi(float groupAlpha) override;

 private:
  struct Piece {
    Vector2 pos, vel;
    float angle, spin, size, age, life;
    Color color;
    bool round;
  };
  void Burst();

  std::vector<Piece> parts_;
  bool playing_ = false;
};

}  // namespace eng
