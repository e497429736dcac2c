// Counts the heap allocations of the test process, so a test can check that steady frames
// allocate nothing. The count covers every thread; tests read it around the code they measure.
#pragma once

#include <cstdint>

namespace allocations {

// Allocations made by operator new since the process started.
uint64_t Count();

}  // namespace allocations
