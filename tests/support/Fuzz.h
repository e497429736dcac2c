// A small seeded mutation fuzzer for the readers of outside input: it starts from good
// samples and damages them the ways files get damaged (cut short, bytes flipped, pieces
// repeated or lost) and the ways hostile input looks (deep nesting, huge numbers, control
// bytes, quotes). Seeded and bounded, so a failure repeats with its seed and case number.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

class Mutator {
 public:
  explicit Mutator(uint64_t seed) : rng_(seed) {}

  size_t Below(size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_);
  }

  // One damaged variant of a sample: one to four mutations on top of each other.
  std::string Mutate(std::string s) {
    int rounds = 1 + static_cast<int>(Below(4));
    for (int r = 0; r < rounds; ++r) MutateOnce(s);
    return s;
  }

 private:
  void MutateOnce(std::string& s) {
    static const std::vector<std::string_view> kPieces = {
        "[",      "{",           "]",   "}",   "\"",   "\\",   ",",       ":",       "1e400",
        "-1e400", "99999999999", "-0",  "3e9", "NaN",  "null", "true",    "\\u0000", "\\ud800",
        "\n",     "\r\n",        "#",   "@",   "(",    ")",    "\x1b[2J", "\x7f",    "\xff\xfe",
        "\xc3",   "tap",         "key", "set", "quit", " ",    "."};
    size_t at = Below(s.size() + 1);
    switch (Below(8)) {
      case 0:  // cut short, as a crash in the middle of a write leaves it
        s.resize(at);
        break;
      case 1:  // a flipped byte
        if (!s.empty()) s[Below(s.size())] ^= static_cast<char>(1 + Below(255));
        break;
      case 2:  // a byte of any value
        s.insert(at, 1, static_cast<char>(Below(256)));
        break;
      case 3:  // a hostile piece
        s.insert(at, kPieces[Below(kPieces.size())]);
        break;
      case 4: {  // a lost piece
        size_t n = Below(s.size() - std::min(at, s.size()) + 1);
        s.erase(std::min(at, s.size()), n);
        break;
      }
      case 5: {  // a repeated piece
        size_t n = Below(std::min<size_t>(64, s.size() - std::min(at, s.size())) + 1);
        std::string piece = s.substr(std::min(at, s.size()), n);
        s.insert(at, piece);
        break;
      }
      case 6:  // deep nesting
        s.insert(at, std::string(1 + Below(200), Below(2) ? '[' : '{'));
        break;
      default:  // a long run of digits, a number no type holds
        s.insert(at, std::string(1 + Below(400), static_cast<char>('0' + Below(10))));
        break;
    }
  }

  std::mt19937_64 rng_;
};

}  // namespace fuzz
