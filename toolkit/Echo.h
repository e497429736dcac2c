// Coloured console lines: the console reads <color=...> rich-text markup, so a warning in red or
// a progress note in green stands out among the engine's own lines.
#pragma once

#include <string_view>

class Echo {
 public:
  static void EchoWhite(std::string_view Message);
  static void EchoRed(std::string_view Message);
  static void EchoYellow(std::string_view Message);
  static void EchoGreen(std::string_view Message);
  static void EchoBlue(std::string_view Message);
  static void EchoBlack(std::string_view Message);
};
