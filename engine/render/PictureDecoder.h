// SVG pictures decoded on worker threads ahead of their first draw, for runs that draw every
// frame (a window): a scene's pictures start decoding while it is built, side by side, and the
// first draw takes them ready, or decodes one itself when no worker has begun it yet. Headless
// runs never start one (they decode only what a screenshot draws, at its first read).
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace eng {

class PictureDecoder {
 public:
  // One picture's decode, shared by the worker that may run it and the picture that waits.
  class Job {
   public:
    explicit Job(std::shared_ptr<const std::string> svgText);
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    // The decoded pixels (the caller owns them), or nullptr with the decoder's message in
    // *error. Decodes on the calling thread when no worker has begun; waits for one that has.
    SDL_Surface* Take(std::string* error);
    // Whether Take would not wait for a worker: the pixels are decoded, or no worker will
    // decode them (the pool dropped the job, so the first read decodes them itself).
    bool settled();

    // The pool's: decodes unless some thread has already claimed the job; or lets the job go
    // without running it.
    void RunIfUnclaimed();
    void Drop();

   private:
    void Decode();

    std::shared_ptr<const std::string> text_;
    std::mutex m_;
    std::condition_variable doneCv_;
    bool claimed_ = false, done_ = false, dropped_ = false;
    SDL_Surface* out_ = nullptr;
    std::string error_;
  };

  // The decode of an SVG file's text, queued for the workers (started at the first call).
  static std::shared_ptr<Job> Start(std::shared_ptr<const std::string> svgText);
  // Drops the queued jobs (their pictures decode at their first read) and ends the workers.
  static void Stop();
  // How many workers the pool starts (by default one less than the cores, 1 to 4). 0 queues
  // jobs that no worker takes until a later call gives the pool workers again: tests hold
  // pictures undecoded this way.
  static void SetWorkerCount(int count);
};

}  // namespace eng
