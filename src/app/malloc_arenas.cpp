#include "app/malloc_arenas.hpp"

#include <malloc.h>

namespace brindle {

namespace {
constexpr int kArenas = 1;
}  // namespace

void limitMallocArenas() {
    // A sanitizer's allocator ignores the setting; that run then keeps the allocator's own count.
    (void)mallopt(M_ARENA_MAX, kArenas);
}

}  // namespace brindle
