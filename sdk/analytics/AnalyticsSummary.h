// `duoplay analytics summary [--data-dir DIR]`: a readable summary of the analytics event log
// (events by name, a start/complete/fail funnel per scene, advertisements per provider).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace sdk {

// `args` are the words after "summary" (a leading "analytics" and "summary" are skipped too);
// `dataDir` is used unless --data-dir gives another. Prints to stdout, problems to stderr.
// Returns 0, 2 for a usage error, 1 when the event log cannot be read (not a regular file: a
// FIFO, a directory). Only regular files are read, at most Analytics::kMaxSummaryBytes of the
// log; a line longer than an event, nested too deep or not JSON counts as damaged.
int RunAnalyticsSummary(const std::vector<std::string>& args, const std::string& dataDir);
int RunAnalyticsSummary(const std::vector<std::string>& args, const std::string& dataDir,
                        std::ostream& out, std::ostream& err);

}  // namespace sdk
