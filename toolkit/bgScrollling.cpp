/*
 * Scrolls a texture by writing an offset derived from game time into a shared material each frame.
 * The starting offset is read once at set-up and written back on disable, since other renderers
 * may share the material.
 */
#include "toolkit/bgScrollling.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {
constexpr const char* kProperty = "_MainTex";
constexpr int kParticleOrder = 50;
}  // namespace

void bgScrollling::Start() {
  auto* r = GetComponent<eng::MeshRenderer>();
  if (r && r->sharedMaterial()) savedOffset = r->sharedMaterial()->GetTextureOffset(kProperty);
  for (const char* name : {"collision", "partical1"}) {
    eng::GameObject* o = eng::GameObject::Find(name);
    auto* particles = o ? o->GetComponent<eng::ParticleSystem>() : nullptr;
    if (!particles) continue;
    particles->setSortingOrder(kParticleOrder);
    particles->Play();
  }
}

void bgScrollling::Update() {
  const float travelled = eng::Time::time() * speed;
  // Keeps only the fraction: 2.5 s at speed 0.5 travels 1.25 and gives 0.25. Rounding down makes a
  // negative speed work too: -0.25 gives 0.75.
  const float u = std::clamp(travelled - std::floor(travelled), 0.f, 1.f);
  // The text a stream would print ("%g"), made without the heap: this runs every frame.
  char line[32];
  const int n = std::snprintf(line, sizeof line, "X1 :%g", u);
  // A failed format returns a negative count, which becomes an empty line.
  eng::Debug::Log(std::string_view(line, n > 0 ? static_cast<size_t>(n) : 0));
  SetOffset({u, 0});
}

void bgScrollling::OnDisable() { SetOffset(savedOffset); }

void bgScrollling::SetOffset(eng::Vector2 offset) {
  auto* r = GetComponent<eng::MeshRenderer>();
  if (r && r->sharedMaterial()) r->sharedMaterial()->SetTextureOffset(kProperty, offset);
}
