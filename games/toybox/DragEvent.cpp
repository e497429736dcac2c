/*
 * Keeps handlers in the order they were added, under increasing ids, so removing one leaves the
 * other ids valid.
 */
#include "games/toybox/DragEvent.h"

#include <algorithm>

int DragEvent::Add(std::function<void()> handler) {
  handlers_.emplace_back(next_, std::move(handler));
  return next_++;
}

void DragEvent::Remove(int id) {
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                 [id](const auto& h) { return h.first == id; }),
                  handlers_.end());
}

// A handler removed during a raise still runs in that raise.
void DragEvent::Raise() const {
  auto handlers = handlers_;  // a handler may unsubscribe
  for (auto& [id, fn] : handlers)
    if (fn) fn();
}
