/*
 * Replaces the global operator new and delete with malloc and free, adding one to a relaxed atomic
 * counter on each request, failed ones included. The array new goes through the single form, so it
 * counts once.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> allocation_count{0};
}

std::uint64_t velloran::bench::allocations_so_far() {
  return allocation_count.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
  allocation_count.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would pass for running out of memory, so an empty request
  // takes one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
