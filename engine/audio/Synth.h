// Sounds made in code, by name: recipes (functions that render a clip's samples, built from the
// blocks in engine/audio/SynthKit.h) are registered once, and a clip is made on first use and
// kept. The engine holds no recipes of its own; the game registers its sounds (shell/GameSounds.h).
//
// A recipe registered with its length gives a clip at once, whose samples are rendered only when
// something reads them: a headless run never does, and a run with a sound device renders them
// all on a worker thread as soon as the device opens (Prepare), so no frame waits for the music.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Synth {
 public:
  using Recipe = std::function<std::vector<float>()>;
  // Adds a recipe; a second one of the same name replaces the first. Without a length the clip
  // is rendered by the first Get.
  static void Register(std::string name, Recipe make);
  // A recipe whose clip has `samples` samples (what make returns).
  static void Register(std::string name, size_t samples, Recipe make);
  // The clip of that name, made on first use and kept; nullptr for an unknown name.
  static AudioClipPtr Get(std::string_view name);
  // The recipe's samples rendered now, apart from any kept clip (nullopt for an unknown name).
  static std::optional<std::vector<float>> Render(std::string_view name);
  // Every registered name, in registration order.
  static const std::vector<std::string>& Names();

  // Starts rendering every registered clip's samples on a worker thread; a clip read before
  // the worker reached it is rendered by the reader (each clip once). Finish waits for it.
  static void Prepare();
  static void Finish();
};

}  // namespace eng
