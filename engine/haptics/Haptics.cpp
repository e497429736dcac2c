/*
 * Turns a preset into a trace record and a timed rumble on the attached controllers. The trace
 * goes out first, so it appears even when no controller can rumble. Play then brings the shared
 * list of open controllers up to date and rumbles each one; Shutdown closes and empties that list.
 */
#include "engine/haptics/Haptics.h"

#include "engine/core/Trace.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace eng {
namespace {

struct Rumble {
  Uint16 low, high;  // motor strengths 0..0xFFFF
  Uint32 ms;
};

// A light tap is a tick on the fast motor; heavier presets add the slow motor and last longer.
Rumble RumbleOf(HapticPreset p) {
  switch (p) {
    case HapticPreset::Light:
      return {0x1000, 0x4000, 40};
    case HapticPreset::Medium:
      return {0x5000, 0x9000, 90};
    case HapticPreset::Heavy:
      return {0xC000, 0xFFFF, 180};
  }
  return {0, 0, 0};
}

// Controllers stay open between plays: closing one cuts its rumble short.
std::vector<SDL_GameController*>& Open() {
  static std::vector<SDL_GameController*> v;
  return v;
}

// Lost controllers are closed and dropped first, then the ones not yet in the list are opened.
void RefreshControllers() {
  auto& open = Open();
  std::erase_if(open, [](SDL_GameController* c) {
    if (SDL_GameControllerGetAttached(c)) return false;
    SDL_GameControllerClose(c);
    return true;
  });
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // Device indices shift as controllers come and go, so the instance id decides whether one is
    // already open.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    bool known = false;
    for (SDL_GameController* c : open)
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) known = true;
    if (!known)
      if (SDL_GameController* c = SDL_GameControllerOpen(i)) open.push_back(c);
  }
}

}  // namespace

std::string_view Haptics::Name(HapticPreset p) {
  switch (p) {
    case HapticPreset::Light:
      return "light";
    case HapticPreset::Medium:
      return "medium";
    case HapticPreset::Heavy:
      return "heavy";
  }
  return "light";
}

void Haptics::Play(HapticPreset preset) {
  Trace::Emit("haptic", {{"preset", std::string(Name(preset))}});
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  RefreshControllers();
  Rumble r = RumbleOf(preset);
  // A new rumble replaces the running one: Light during Heavy's 180 ms leaves just 40 ms more.
  for (SDL_GameController* c : Open()) SDL_GameControllerRumble(c, r.low, r.high, r.ms);
}

void Haptics::Shutdown() {
  for (SDL_GameController* c : Open()) SDL_GameControllerClose(c);
  // Leaves no closed handles behind for a later Play.
  Open().clear();
}

}  // namespace eng
