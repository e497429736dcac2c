// The game's own sounds, made in code: short, soft and cheerful. Each clip has a stable name:
//   click1, click2         soft taps for buttons
//   pop1, pop2, pop3       bubble pops (high, higher, low) for picks and flips
//   chime                  rising four-note bell arpeggio for a success
//   cheer                  bright arpeggio over a noise swell for a win
//   boing                  gentle wobbling spring for a miss
//   fail                   soft falling "aww" for a lost round
//   whoosh1, whoosh2       rising and falling air sweeps for throws and swings
//   slap                   noise crack over a low thump; the loudest sound of the game
//   tick, tick_go          countdown blip and its higher final "go"
//   sparkle                a few high bell twinkles for an unlock
//   music_loop             15.2 s seamless tune in C (melody, bass, pads, shaker)
//   music_loop2            13.7 s seamless tune in G, the alternative track
// Every clip is peak-normalised below 0.9 (slap 0.85, the music 0.5) and starts and ends at
// silence; the music tunes wrap their note tails round so the loop point cannot be heard.
// The recipes are registered with eng::Synth, so every scene finds them by name there.
#pragma once

#include <string>
#include <vector>

class GameSounds {
 public:
  // Registers every recipe above with eng::Synth, once (it also runs before main()).
  static void Install();
  // Every name above, in that order.
  static const std::vector<std::string>& Names();
};
