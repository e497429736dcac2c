/*
 * Decodes SVG text into surfaces on a small pool of threads, with the caller able to do the work
 * itself. Start queues a job and wakes a worker; whichever thread claims the job first decodes it,
 * and Take waits for that result and hands it over. The pool's mutex guards the queue and each job
 * has its own mutex for its state, so decoding runs with neither held.
 */
#include "engine/render/PictureDecoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

namespace eng {
namespace {

// A few workers and their queue; the pictures first asked for are decoded first.
struct DecoderPool {
  std::mutex m;
  std::condition_variable wake;
  std::deque<std::shared_ptr<PictureDecoder::Job>> queue;
  std::vector<std::thread> threads;
  bool stopping = false;
  int workers = -1;  // -1: from the cores

  ~DecoderPool() { StopAll(); }

  void StopAll() {
    {
      std::lock_guard<std::mutex> lock(m);
      stopping = true;
      for (auto& job : queue) job->Drop();
      queue.clear();
    }
    wake.notify_all();
    // Joining happens with the mutex released, because a worker must take it again to see stopping
    // and return.
    for (std::thread& t : threads)
      if (t.joinable()) t.join();
    threads.clear();
    std::lock_guard<std::mutex> lock(m);
    // Resetting the state lets a later Start build a new pool of threads.
    stopping = false;
    workers = -1;
  }
};

DecoderPool& Pool() {
  static DecoderPool pool;
  return pool;
}

int WorkerCount(const DecoderPool& p) {
  if (p.workers >= 0) return p.workers;
  const unsigned cores = std::thread::hardware_concurrency();
  // An unknown core count is reported as 0 and gives one worker; 4 cores give 3, and 8 are capped
  // at 4.
  return static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u));
}

// Callers hold p.m, so new threads block at their first lock until the caller has finished with
// the pool.
void StartWorkers(DecoderPool& p) {
  for (int i = 0; i < WorkerCount(p); ++i)
    p.threads.emplace_back([&p] {
      while (true) {
        std::shared_ptr<PictureDecoder::Job> next;
        {
          std::unique_lock<std::mutex> lock(p.m);
          p.wake.wait(lock, [&p] { return p.stopping || !p.queue.empty(); });
          if (p.stopping) return;
          next = std::move(p.queue.front());
          p.queue.pop_front();
        }
        next->RunIfUnclaimed();
      }
    });
}

}  // namespace

PictureDecoder::Job::Job(std::shared_ptr<const std::string> svgText) : text_(std::move(svgText)) {}

PictureDecoder::Job::~Job() {
  if (out_) SDL_FreeSurface(out_);
}

void PictureDecoder::Job::Decode() {
  // SDL reads the text in place without copying it; text_ keeps it alive for the whole decode.
  SDL_RWops* rw = SDL_RWFromConstMem(text_->data(), static_cast<int>(text_->size()));
  SDL_Surface* decoded = rw ? IMG_LoadTyped_RW(rw, 1, "SVG") : nullptr;
  if (decoded && decoded->format->format != SDL_PIXELFORMAT_ARGB8888) {
    // In the frame's own format, so the first draw does not convert a large picture either.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    // If the conversion fails, the surface is kept in the format it was decoded to.
    if (argb) {
      SDL_FreeSurface(decoded);
      decoded = argb;
    }
  }
  std::lock_guard<std::mutex> lock(m_);
  out_ = decoded;
  // SDL keeps its error message per thread, so it is saved here for a Take that may run on another
  // one.
  if (!decoded) error_ = IMG_GetError();
  done_ = true;
  doneCv_.notify_all();
}

// Testing and setting claimed_ under one lock ensures that a single thread decodes, even when a
// worker and Take arrive together.
void PictureDecoder::Job::RunIfUnclaimed() {
  {
    std::lock_guard<std::mutex> lock(m_);
    if (claimed_) return;
    claimed_ = true;
  }
  Decode();
}

bool PictureDecoder::Job::settled() {
  std::lock_guard<std::mutex> lock(m_);
  return done_ || (dropped_ && !claimed_);
}

void PictureDecoder::Job::Drop() {
  std::lock_guard<std::mutex> lock(m_);
  dropped_ = true;
}

SDL_Surface* PictureDecoder::Job::Take(std::string* error) {
  RunIfUnclaimed();
  std::unique_lock<std::mutex> lock(m_);
  doneCv_.wait(lock, [this] { return done_; });
  SDL_Surface* s = out_;
  // Ownership passes to the caller; clearing out_ keeps the destructor from freeing the surface as
  // well.
  out_ = nullptr;
  if (!s && error) *error = error_;
  return s;
}

std::shared_ptr<PictureDecoder::Job> PictureDecoder::Start(
    std::shared_ptr<const std::string> svgText) {
  auto job = std::make_shared<Job>(std::move(svgText));
  DecoderPool& p = Pool();
  {
    std::lock_guard<std::mutex> lock(p.m);
    p.queue.push_back(job);
    // With a worker count of 0 the list stays empty, and the job waits until Take decodes it or
    // workers are added.
    if (p.threads.empty()) StartWorkers(p);
  }
  p.wake.notify_one();
  return job;
}

void PictureDecoder::Stop() { Pool().StopAll(); }

void PictureDecoder::SetWorkerCount(int count) {
  DecoderPool& p = Pool();
  // The queue is kept across the change: only the threads are replaced.
  std::deque<std::shared_ptr<Job>> queued;
  {
    std::lock_guard<std::mutex> lock(p.m);
    // Moving the jobs out first means they are neither taken by the ending workers nor marked as
    // dropped.
    queued.swap(p.queue);
    p.stopping = true;
  }
  p.wake.notify_all();
  for (std::thread& t : p.threads)
    if (t.joinable()) t.join();
  p.threads.clear();
  std::lock_guard<std::mutex> lock(p.m);
  p.stopping = false;
  p.workers = count < 0 ? -1 : std::min(count, 16);
  p.queue.swap(queued);
  // With nothing queued no threads start now; the next Start creates them with the new count.
  if (!p.queue.empty()) StartWorkers(p);
}

}  // namespace eng
