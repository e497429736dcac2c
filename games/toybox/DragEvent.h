// An event without arguments, as the drag component raises them: handlers are added and removed
// by the id Add returns; raising one with no handlers does nothing.
#pragma once

#include <functional>
#include <utility>
#include <vector>

class DragEvent {
 public:
  int Add(std::function<void()> handler);
  void Remove(int id);
  // Runs every handler (none: nothing happens).
  void Raise() const;
  int count() const { return static_cast<int>(handlers_.size()); }

 private:
  std::vector<std::pair<int, std::function<void()>>> handlers_;
  int next_ = 1;
};
