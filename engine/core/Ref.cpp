/*
 * Ends the program when an empty Ref is dereferenced, first logging the reason and printing it to
 * stderr, flushed because abort need not flush streams.
 */
#include "engine/core/Ref.h"

#include "engine/core/Trace.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

void EmptyRefUsed(bool wasSet) {
  const char* why = wasSet ? "its target has been destroyed" : "it was never set";
  const std::string text = std::string("eng::Ref: dereference of an empty Ref (") + why +
                           "); test the Ref before reaching through it";
  Debug::LogError(text);
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace eng
