/*
 * Keeps named recipes and the clips made from them, so repeated requests for a name share one clip
 * until it is registered again or the run resets. Prepare passes every name through Get on the
 * calling thread, then gives the resulting clips to one worker, which only reads their samples.
 * The two maps have no lock, so Register, Get and Prepare belong on one thread.
 */
#include "engine/audio/Synth.h"

#include "engine/core/RunState.h"

#include <algorithm>
#include <map>
#include <thread>

namespace eng {
namespace {

struct Entry {
  Synth::Recipe make;
  std::optional<size_t> samples;
};

struct Book {
  std::vector<std::string> names;  // registration order
  std::map<std::string, Entry, std::less<>> recipes;
  std::map<std::string, AudioClipPtr, std::less<>> made;
};

Book& B() {
  static Book b;
  return b;
}

// The worker of Prepare and the clips it renders; the clips are let go on the main thread, after
// the worker has ended (a clip's end reaches the sound device).
struct Worker {
  std::thread thread;
  std::vector<AudioClipPtr> clips;
  ~Worker() { Stop(); }
  // The join comes first because the thread holds bare pointers into clips; with no thread running
  // it is skipped, so repeated calls do no harm.
  void Stop() {
    if (thread.joinable()) thread.join();
    clips.clear();
  }
};

Worker& W() {
  static Worker w;
  return w;
}

// The made clips go; the recipes are the run's set-up and stay.
[[maybe_unused]] const bool kSynthReset = RunState::Register(
    "Synth",
    [] {
      W().Stop();
      B().made.clear();
    },
    RunState::Phase::Engine);

void Add(std::string name, Entry entry) {
  Book& b = B();
  if (std::find(b.names.begin(), b.names.end(), name) == b.names.end()) b.names.push_back(name);
  // Without this, Get would go on returning the clip of the replaced recipe. Holders of the old
  // clip keep it.
  b.made.erase(name);
  b.recipes[std::move(name)] = std::move(entry);
}

}  // namespace

void Synth::Register(std::string name, Recipe make) { Add(std::move(name), {std::move(make), {}}); }

void Synth::Register(std::string name, size_t samples, Recipe make) {
  Add(std::move(name), {std::move(make), samples});
}

AudioClipPtr Synth::Get(std::string_view name) {
  Book& b = B();
  if (auto it = b.made.find(name); it != b.made.end()) return it->second;
  auto r = b.recipes.find(name);
  if (r == b.recipes.end() || !r->second.make) return nullptr;
  const Entry& e = r->second;
  // The test is whether a length was given, so a length of 0 still defers rendering.
  auto clip = e.samples ? std::make_shared<AudioClip>(std::string(name), *e.samples, e.make)
                        : std::make_shared<AudioClip>(std::string(name), e.make());
  b.made.emplace(std::string(name), clip);
  return clip;
}

std::optional<std::vector<float>> Synth::Render(std::string_view name) {
  auto r = B().recipes.find(name);
  if (r == B().recipes.end() || !r->second.make) return std::nullopt;
  return r->second.make();
}

const std::vector<std::string>& Synth::Names() { return B().names; }

void Synth::Prepare() {
  Worker& w = W();
  w.Stop();
  for (const std::string& name : B().names)
    if (AudioClipPtr clip = Get(name)) w.clips.push_back(clip);
  std::vector<const AudioClip*> todo;
  for (const AudioClipPtr& c : w.clips) todo.push_back(c.get());
  // The raw pointers stay valid because w.clips holds a reference to each clip until Stop has
  // joined.
  w.thread = std::thread([todo = std::move(todo)] {
    for (const AudioClip* c : todo) c->samples();
  });
}

void Synth::Finish() { W().Stop(); }

}  // namespace eng
