// Counts heap allocations of this program (the bench reports how many a warm
// frame makes) by replacing the global operator new. Counting only; nothing else
// changes.
#include <cstdlib>
#include <new>

#include "bench.h"

namespace {
unsigned long g_allocations = 0;
}  // namespace

// The replaced operator new allocates with malloc, so freeing with free is right;
// GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

namespace WobbleLooks {
unsigned long AllocationCount() {
    return g_allocations;
}
}  // namespace WobbleLooks
