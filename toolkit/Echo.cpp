/*
 * Wraps messages in colour markup and sends them to the debug log; white goes out without markup.
 */
#include "toolkit/Echo.h"

#include "engine/core/Trace.h"

#include <string>

namespace {

// Coloured("red", "low") logs <color=red>low</color>. The message is not escaped, so markup inside
// it reaches the log as written.
void Coloured(std::string_view colour, std::string_view message) {
  std::string line = "<color=";
  line.append(colour).append(">").append(message).append("</color>");
  eng::Debug::Log(line);
}

}  // namespace

void Echo::EchoWhite(std::string_view Message) { eng::Debug::Log(Message); }
void Echo::EchoRed(std::string_view Message) { Coloured("red", Message); }
void Echo::EchoYellow(std::string_view Message) { Coloured("yellow", Message); }
void Echo::EchoGreen(std::string_view Message) { Coloured("green", Message); }
void Echo::EchoBlue(std::string_view Message) { Coloured("blue", Message); }
void Echo::EchoBlack(std::string_view Message) { Coloured("black", Message); }
