// What the two hand-game scenes build alike: the camera, plain sprites, the hands with their
// three frames, named sounds and particle systems. World unit = 100 logical pixels.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class ParticleSystem;
class Sprite;
class SpriteCollection;
class SpriteRenderer;
}  // namespace eng

namespace scenes::handkit {

constexpr float kPpu = 100;
// Sorting orders the kit's pieces use.
constexpr int kHandOrder = 10, kBurstOrder = 50;

// Logical screen pixels (origin top left, y down) to world units.
eng::Vector3 At(float px, float py);
void AddCamera();
eng::SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<eng::Sprite> sprite,
                               eng::Vector3 at, int order, eng::GameObject* parent = nullptr);
// The three frames with the sleeve in the player's colour; the wrist is the turning point.
std::shared_ptr<eng::SpriteCollection> HandFrames(eng::Color sleeve);
void AddHand(const std::string& name, std::shared_ptr<eng::SpriteCollection> frames,
             eng::Vector3 at, bool mirrored);
void AddSound(const std::string& name, const char* clip);
eng::ParticleSystem* AddBurst(const std::string& name, eng::Vector3 at);

// One burst of a winner's celebration: its object's name, where it starts (screen pixels) and
// the settings that differ from a plain burst.
struct BurstSettings {
  const char* name;
  float px, py;
  std::optional<int> burstCount{};
  std::optional<eng::Vector2> startSpeed{};
  std::optional<float> spreadAngle{};
  std::optional<eng::Vector3> direction{};
  std::optional<int> shapes{};
  std::optional<float> rateOverTime{};
  std::optional<float> duration{};
  std::optional<eng::Vector2> startLifetime{};
  std::optional<float> gravityModifier{};
};

// Adds the bursts of a celebration, in the order the game plays them.
void AddCelebration(const std::vector<BurstSettings>& bursts);

}  // namespace scenes::handkit
