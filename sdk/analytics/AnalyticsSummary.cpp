/*
 * Turns the analytics event log into a plain text report. After the arguments are read, ReadLog
 * goes over the file of waiting events and then the log itself, handing each line to a callback.
 * For the log, that callback parses the line as JSON and adds it to counters held as locals of
 * RunAnalyticsSummary. The report is printed only after the whole log has been read, so a read
 * error leaves no half-finished summary on the output. Nothing is kept between calls.
 */
#include "sdk/analytics/AnalyticsSummary.h"

#include "engine/core/JsonFile.h"
#include "sdk/analytics/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace sdk {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: duoplay analytics summary [--data-dir DIR]\n";

// Keys in the order they were first seen, with a value each.
template <class V>
class Ordered {
 public:
  // Finds the value for a key, adding a value-initialised one (zero counts) when the key is new.
  // The reference points into a vector, so it holds only until the next new key is added; use it
  // at once.
  V& operator[](const std::string& key) {
    auto it = index_.find(key);
    if (it != index_.end()) return items_[it->second].second;
    // The size before the append is the position the new item will get, so this must come before
    // emplace_back.
    index_[key] = items_.size();
    items_.emplace_back(key, V{});
    return items_.back().second;
  }
  std::vector<std::pair<std::string, V>>& items() { return items_; }
  bool empty() const { return items_.empty(); }

 private:
  // Holds positions and not pointers, because the vector moves its items when it grows.
  std::map<std::string, size_t> index_;
  std::vector<std::pair<std::string, V>> items_;
};

struct Funnel {
  int started = 0, completed = 0, failed = 0;
};
// The interstitial and reward counts come from "ad" events, the app-open count from two custom
// event names; they meet in one row when the provider text is the same.
struct AdCounts {
  int interstitial = 0, reward = 0, appOpen = 0;
  int total() const { return interstitial + reward + appOpen; }
};

std::string Shown(const std::string& s) { return s.empty() ? "(empty)" : s; }

// A missing key and a value that is not text both give an empty string, so an event with odd
// fields is still counted.
std::string Text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The -1 for a missing or non-integer value matches no status and no ad type, so the callers'
// comparisons simply count nothing.
int Int(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<int>() : -1;
}

// A plain text table: the first column left-aligned, the others right-aligned.
void PrintTable(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
  if (rows.empty()) return;
  // The first row sets the number of columns; no later row may have more cells, or the width
  // lookup would run past the end.
  std::vector<size_t> width(rows[0].size(), 0);
  for (auto& r : rows)
    for (size_t i = 0; i < r.size(); ++i) width[i] = std::max(width[i], r[i].size());
  for (auto& r : rows) {
    std::string line = "  ";
    for (size_t i = 0; i < r.size(); ++i) {
      std::string pad(width[i] - r[i].size(), ' ');
      // With widths 5 and 3, the row "Boss", "12" becomes two spaces, "Boss ", two spaces and "
      // 12". Trailing padding is then stripped.
      line += i == 0 ? r[i] + pad : "  " + pad + r[i];
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\n";
  }
}

// Reads the lines of a log the game writes, as far as it is safe: only a regular file (a FIFO
// or a device would block or never end), at most `maxBytes` of it, a line longer than an
// event can be skipped without being held. `onLine` gets each line without its newline, or
// nullopt for a line over Analytics::kMaxEventBytes.
struct LogRead {
  bool missing = false;
  std::string error;    // why the file could not be read at all
  bool cutOff = false;  // the file is larger than the limit: the rest is left out
};

LogRead ReadLog(const fs::path& path, size_t maxBytes,
                const std::function<void(std::optional<std::string_view>)>& onLine) {
  LogRead r;
  // O_NONBLOCK lets the open of a FIFO return without waiting for a writer. The type is checked on
  // the open descriptor, so the file checked is the file read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR means a part of the path is not a directory, so the file cannot exist there either;
    // both cases count as missing and not as an error.
    if (errno == ENOENT || errno == ENOTDIR)
      r.missing = true;
    else
      r.error = std::strerror(errno);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.error = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    r.error = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file";
  } else {
    std::string line;
    bool tooLong = false;
    std::vector<char> buf(64 * 1024);
    size_t total = 0;
    while (total < maxBytes) {
      // The last read is shortened to what is left of the limit, so `total` never goes past
      // maxBytes.
      ssize_t n = ::read(fd, buf.data(), std::min(buf.size(), maxBytes - total));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        r.error = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      total += static_cast<size_t>(n);
      for (const char* p = buf.data(); p < buf.data() + n;) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', buf.data() + n - p));
        const char* end = nl ? nl : buf.data() + n;
        // `line` carries over from one read to the next, which joins a line split between two
        // buffers. A line of 65536 bytes is still passed on; at 65537 it is dropped and the rest
        // is skipped up to its newline. As one append adds at most a 64 KiB buffer, no more than
        // 128 KiB is held.
        if (!tooLong) {
          line.append(p, end);
          if (line.size() > Analytics::kMaxEventBytes) {
            tooLong = true;
            line.clear();
          }
        }
        // Without a newline the rest of the buffer belongs to a line that goes on in the next
        // read; `p` has not moved, so the loop has to end here.
        if (!nl) break;
        if (tooLong)
          onLine(std::nullopt);
        else
          onLine(line);
        line.clear();
        tooLong = false;
        p = nl + 1;
      }
    }
    // The last line may have no newline, so what is still held is delivered here. After a read
    // error it is not.
    if (r.error.empty()) {
      if (tooLong)
        onLine(std::nullopt);
      else if (!line.empty())
        onLine(line);
      // Stopping at the limit does not tell a file of exactly maxBytes from a larger one; one more
      // byte read does.
      char probe = 0;
      if (total >= maxBytes && ::read(fd, &probe, 1) == 1) r.cutOff = true;
    }
  }
  ::close(fd);
  return r;
}

}  // namespace

int RunAnalyticsSummary(const std::vector<std::string>& args, const std::string& dataDir) {
  return RunAnalyticsSummary(args, dataDir, std::cout, std::cerr);
}

int RunAnalyticsSummary(const std::vector<std::string>& argsIn, const std::string& dataDir,
                        std::ostream& out, std::ostream& err) {
  std::vector<std::string> args = argsIn;
  // Removed in this order, so "analytics summary --data-dir X", "summary --data-dir X" and
  // "--data-dir X" all give the same result.
  if (!args.empty() && args[0] == "analytics") args.erase(args.begin());
  if (!args.empty() && args[0] == "summary") args.erase(args.begin());
  std::string dir = dataDir;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return 0;
    }
    if (a == "--data-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        err << "duoplay analytics summary: --data-dir needs a directory\n" << kUsage;
        return 2;
      }
      dir = args[++i];
    } else if (a.rfind("--data-dir=", 0) == 0 && a.size() > 11) {
      // 11 is the length of "--data-dir=". With nothing after the equals sign the argument is
      // refused as unknown. When the option is repeated, the last one counts.
      dir = a.substr(11);
    } else {
      err << "duoplay analytics summary: unknown argument \"" << a << "\"\n" << kUsage;
      return 2;
    }
  }

  // The events wait for initialisation in their own file; only their number is shown.
  const fs::path pendingPath = fs::path(dir) / Analytics::kPendingFile;
  int pending = 0;
  LogRead pendingRead =
      ReadLog(pendingPath, Analytics::kMaxPendingBytes, [&](std::optional<std::string_view> l) {
        // A line too long to hold arrives as nullopt and still counts as one event; a blank line
        // does not. The null test must come first, as it guards the access.
        if (!l || !l->empty()) ++pending;
      });
  // A failure here is only reported. The summary goes on and the return value is left to the event
  // log.
  if (!pendingRead.error.empty())
    err << "duoplay analytics summary: cannot read " << pendingPath.string() << ": "
        << pendingRead.error << "\n";

  int total = 0, damaged = 0;
  std::map<std::string, int> byType;
  std::set<std::string> sessions;
  std::string first, last;
  std::map<std::string, int> byName;
  Ordered<Funnel> funnel;
  Ordered<AdCounts> ads;
  std::map<std::string, std::pair<int, double>> purchases;  // currency -> count, sum

  auto count = [&](std::optional<std::string_view> line) {
    // Blank lines are neither events nor damage. An overlong line has no text to parse, so it
    // leaves `parsed` empty and counts as damaged below.
    if (line && line->empty()) return;
    std::string problem;
    std::optional<nlohmann::json> parsed;
    if (line) parsed = eng::jsonfile::Parse(*line, problem);
    if (!parsed || !parsed->is_object() || !parsed->contains("type")) {
      ++damaged;
      return;
    }
    const nlohmann::json& j = *parsed;
    ++total;
    const std::string type = Text(j, "type");
    ++byType[type];
    // Events without a session id share the empty string and together add one session.
    sessions.insert(Text(j, "session"));
    const std::string ts = Text(j, "ts");
    if (!ts.empty()) {
      // Timestamps are compared as text, so the range follows their sort order and not their place
      // in the log.
      if (first.empty() || ts < first) first = ts;
      if (ts > last) last = ts;
    }
    if (type == "custom") {
      const std::string name = Text(j, "name");
      ++byName[name];
      if (name == "Admob_AppOpen_Displayed") ++ads["Admob"].appOpen;
      if (name == "Applovin_AppOpen_Displayed") ++ads["Applovin"].appOpen;
    } else if (type == "progression") {
      // The one-argument level forms name the scene in the stage; the mode forms put the
      // level in the value and the mode in the environment.
      std::string scene = j.contains("value")
                              ? Shown(Text(j, "value")) + " [" + Shown(Text(j, "environment")) + "]"
                              : Shown(Text(j, "stage"));
      // An event with value "7" and environment "Hard" counts under "7 [Hard]"; one without a
      // value counts under its stage. The row appears even when the status below matches nothing.
      Funnel& f = funnel[scene];
      int status = Int(j, "status");
      // The numbers are those of ProgressionStatus: 0 started, 1 completed, 2 failed.
      if (status == 0) ++f.started;
      if (status == 1) ++f.completed;
      if (status == 2) ++f.failed;
    } else if (type == "ad") {
      AdCounts& a = ads[Shown(Text(j, "provider"))];
      // The numbers are those of AdType: 0 interstitial, 1 reward.
      if (Int(j, "adType") == 0) ++a.interstitial;
      if (Int(j, "adType") == 1) ++a.reward;
    } else if (type == "purchase") {
      auto& p = purchases[Shown(Text(j, "currency"))];
      ++p.first;
      // A purchase without a numeric amount still raises the count but adds nothing to the sum.
      if (j.contains("amount") && j["amount"].is_number()) p.second += j["amount"].get<double>();
    }
  };

  const fs::path log = fs::path(dir) / Analytics::kEventsFile;
  LogRead read = ReadLog(log, Analytics::kMaxSummaryBytes, count);
  if (!read.error.empty()) {
    err << "duoplay analytics summary: cannot read " << log.string() << ": " << read.error << "\n";
    return 1;
  }
  if (read.missing) {
    out << "No analytics events in " << dir << " (there is no " << Analytics::kEventsFile << ").\n";
    if (pending > 0)
      out << pending << " event(s) still wait for the service to initialise ("
          << Analytics::kPendingFile << ").\n";
    return 0;
  }

  out << "Analytics summary of " << log.string() << "\n";
  out << "  " << total << " event(s) in " << sessions.size() << " session(s)";
  if (!first.empty()) out << ", " << first << " to " << last;
  out << "\n";
  // The four named types need not add up to the total: an event of another type is in the total
  // only. Looking up an absent type adds it with 0.
  out << "  by type: custom " << byType["custom"] << ", progression " << byType["progression"]
      << ", ad " << byType["ad"] << ", purchase " << byType["purchase"] << "\n";
  if (damaged > 0) out << "  " << damaged << " damaged line(s) skipped\n";
  if (read.cutOff)
    out << "  only the first " << Analytics::kMaxSummaryBytes / (1024 * 1024)
        << " MB of the log were read; the rest is left out\n";
  if (pending > 0)
    out << "  " << pending << " event(s) still wait for the service to initialise ("
        << Analytics::kPendingFile << ")\n";

  out << "\nEvents by name\n";
  if (byName.empty()) {
    out << "  (none)\n";
  } else {
    std::vector<std::pair<std::string, int>> names(byName.begin(), byName.end());
    // The map delivers names alphabetically and the stable sort keeps that order among equal
    // counts: a 2, b 2, c 5 prints as c, a, b.
    std::stable_sort(names.begin(), names.end(),
                     [](auto& a, auto& b) { return a.second > b.second; });
    std::vector<std::vector<std::string>> rows;
    for (auto& [name, n] : names) rows.push_back({Shown(name), std::to_string(n)});
    PrintTable(out, rows);
  }

  out << "\nLevels per scene (started -> completed / failed)\n";
  if (funnel.empty()) {
    out << "  (none)\n";
  } else {
    std::vector<std::vector<std::string>> rows{
        {"Scene", "Started", "Completed", "Failed", "Completed %"}};
    for (auto& [scene, f] : funnel.items()) {
      std::string pct = "-";
      // Whole-number division rounds down: 2 completed of 3 started gives 200 / 3 = 66%. Without a
      // start the column stays "-", which also avoids dividing by zero.
      if (f.started > 0) pct = std::to_string(f.completed * 100 / f.started) + "%";
      rows.push_back({scene, std::to_string(f.started), std::to_string(f.completed),
                      std::to_string(f.failed), pct});
    }
    PrintTable(out, rows);
  }

  out << "\nAdvertisements shown per provider\n";
  if (ads.empty()) {
    out << "  (none)\n";
  } else {
    std::vector<std::vector<std::string>> rows{
        {"Provider", "Interstitial", "Rewarded", "App-open", "Total"}};
    for (auto& [provider, a] : ads.items())
      rows.push_back({provider, std::to_string(a.interstitial), std::to_string(a.reward),
                      std::to_string(a.appOpen), std::to_string(a.total())});
    PrintTable(out, rows);
  }

  if (!purchases.empty()) {
    out << "\nPurchases\n";
    std::vector<std::vector<std::string>> rows{{"Currency", "Count", "Amount"}};
    for (auto& [currency, p] : purchases) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.2f", p.second);
      rows.push_back({currency, std::to_string(p.first), buf});
    }
    PrintTable(out, rows);
  }
  return 0;
}

}  // namespace sdk
