/*
 * Reads a file into memory under a size limit and measures how deeply JSON text is nested before
 * it is parsed. Failures come back as values in FileText, with a file that does not exist kept
 * apart from one that cannot be read.
 */
#include "engine/core/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng::jsonfile {

FileText ReadRegularFile(const std::string& path, size_t maxBytes) {
  FileText out;
  // O_NONBLOCK: opening a FIFO nobody writes to would otherwise wait for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      out.missing = true;
    else
      out.error = std::strerror(errno);
    return out;
  }
  struct stat st {};
  // Checks the descriptor already open, not the path, so the file examined is the one that is
  // read.
  if (::fstat(fd, &st) != 0) {
    out.error = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    out.error = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file";
  } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    out.error = "it is larger than " + std::to_string(maxBytes) + " bytes";
  } else {
    out.text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // The file may grow while it is read: never take more than the limit.
    for (;;) {
      if (done == out.text.size()) {
        if (out.text.size() > maxBytes) break;
        // The buffer may reach one byte beyond the limit; a read that fills that byte proves the
        // file is too large. A 100-byte file fills its buffer, grows it to 4196, then reads 0 and
        // ends.
        out.text.resize(std::min(maxBytes + 1, out.text.size() + 4096));
      }
      ssize_t n = ::read(fd, out.text.data() + done, out.text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        out.error = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    out.text.resize(done);
    if (out.error.empty() && done > maxBytes)
      out.error = "it is larger than " + std::to_string(maxBytes) + " bytes";
  }
  ::close(fd);
  // A failed read never hands out partial text.
  if (!out.error.empty()) out.text.clear();
  return out;
}

// Counts brackets without matching their kinds, which is left to the parser. {"a":[1,"]"]} gives
// 2, as the quoted bracket is skipped, and "[[[" with a limit of 2 returns 3 at the third bracket.
int NestingDepth(std::string_view text, int maxDepth) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest > maxDepth) return maxDepth + 1;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace eng::jsonfile
