/*
 * Builds one clip list on the first call and shares it with later callers.
 */
#include "shell/SoundContainer.h"

#include "engine/audio/Synth.h"

std::shared_ptr<const SoundContainer> SoundContainer::Standard() {
  static const std::shared_ptr<const SoundContainer> standard = [] {
    auto c = std::make_shared<SoundContainer>();
    // Positions are the sound numbers, so reordering names changes what callers hear.
    for (const char* name :
         {"click1", "pop1", "cheer", "whoosh1", "click2", "pop2", "chime", "whoosh2"})
      c->AudiosClip.push_back(eng::Synth::Get(name));
    return c;
  }();
  return standard;
}
