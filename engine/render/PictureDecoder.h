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

   private:
    friend class PictureDecoder;
    // Decodes unless some thread has already claimed the job.
    void RunIfUnclaimed();
    void Decode();

    std::shared_ptr<const std::string> text_;
    std::mutex m_;
    std::condition_variable doneCv_;
    bool claimed_ = false, done_ = false;
    SDL_Surface* out_ = nullptr;
    std::string error_;
  };

  // The decode of an SVG file's text, queued for the workers (started at the first call).
  static std::shared_ptr<Job> Start(std::shared_ptr<const std::string> svgText);
  // Drops the queued jobs (their pictures decode at their first read) and ends the workers.
  static void Stop();
};

}  // namespace eng
