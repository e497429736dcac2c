#include "engine/render/ScenePictures.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Graphics.h"

#include <memory>
#include <optional>
#include <vector>

namespace eng {
namespace {

// Texts made per frame while a scene is prepared: a title of the largest size takes about
// 3 ms, so a frame stays well inside a 60 fps frame.
constexpr double kTextBudgetMs = 4.0;
// A frame whose own work already took this long leaves the step to a later frame, for at most
// this many frames in a row (a machine too busy for a short frame still gets it done).
constexpr double kBusyFrameMs = 10.0;
constexpr int kMostDeferred = 60;

struct Prep {
  std::optional<int> pending;  // the scene whose builder runs at the next step
  std::vector<std::shared_ptr<Texture>> pictures;
  size_t textsLeft = 0;
  int deferred = 0;  // frames in a row too long for the step
};

Prep& P() {
  static Prep p;
  return p;
}

[[maybe_unused]] const bool kReset = RunState::Register(
    "ScenePictures", [] { P() = Prep{}; }, RunState::Phase::Engine);

}  // namespace

void ScenePictures::Prepare(int buildIndex) {
  if (!Graphics::decodesAhead() || SceneManager::GetScenePathByBuildIndex(buildIndex).empty())
    return;
  P().pending = buildIndex;
}

bool ScenePictures::Ready() {
  Prep& p = P();
  if (p.pending || p.textsLeft > 0) return false;
  for (const auto& t : p.pictures)
    if (!t->ready()) return false;
  p.pictures.clear();  // all ready: nothing to look at again
  return true;
}

void ScenePictures::PrepareNow(int buildIndex) {
  Prepare(buildIndex);
  if (P().pending) Build();
}

void ScenePictures::Build() {
  Prep& p = P();
  const int index = *p.pending;
  p.pending.reset();
  Graphics::BeginGathering();
  SceneManager::BuildDiscarded(index, [](const std::vector<GameObject*>& made) {
    for (GameObject* o : made)
      for (Component* c : o->AllComponents())
        if (auto* ahead = dynamic_cast<MadeAhead*>(c)) ahead->MakeAhead();
  });
  p.pictures = Graphics::EndGathering();
  p.textsLeft = Graphics::MakeQueuedTexts(0);  // from the next step on
}

void ScenePictures::Step(double frameMs) {
  Prep& p = P();
  if (!p.pending && p.textsLeft == 0) return;
  if (frameMs > kBusyFrameMs && p.deferred < kMostDeferred) {
    ++p.deferred;
    return;
  }
  p.deferred = 0;
  if (p.pending)
    Build();
  else if (p.textsLeft > 0)
    p.textsLeft = Graphics::MakeQueuedTexts(kTextBudgetMs);
}

}  // namespace eng
