/*
 * Turns each co_await into a record on the routine's promise: the kind of wait, plus the deadline,
 * frame, condition or child that ends it.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace eng {

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = WaitKind::Scaled;
  until = Time::timeExact() + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = WaitKind::Real;
  until = Time::realtimeExact() + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::Frame;
  frame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = WaitKind::Until;
  condition = std::move(w.condition);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
  wait = WaitKind::Child;
  // release() empties the nested Routine, so its destructor does not free the coroutine this
  // promise now points to.
  child = nested.release();
  return {};
}

}  // namespace eng
