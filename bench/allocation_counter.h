#pragma once
// Counts the heap allocations of the whole bench binary (operator new is replaced once, in
// allocation_counter.cpp), so a benchmark can report how many an operation makes.

#include <cstdint>

namespace velloran::bench {

std::uint64_t allocations_so_far();

}  // namespace velloran::bench
