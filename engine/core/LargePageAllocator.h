// Allocator for large arrays: pixel stores and the ray-cast trees. Fresh memory costs a page
// fault per 4 KiB when first touched (about 0.7 ms per MiB on our VMs, which is what a level
// start into fresh memory pays), and a tree that rays jump around in pays an
// address-translation miss every few nodes on top of the cache miss. So blocks of 2 MiB and
// more are aligned to 2 MiB and offered to the kernel for transparent huge pages (madvise):
// one fault and one translation per 2 MiB. Where the kernel declines, nothing changes but the
// alignment. Smaller blocks are aligned to a cache line (or the type's own alignment if larger).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace jw {

template <typename T>
struct LargePageAllocator {
  using value_type = T;
  static constexpr size_t kHugePage = size_t{2} << 20;
  static constexpr size_t kCacheLine = 64;

  LargePageAllocator() = default;
  template <typename U>
  constexpr LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n > (static_cast<size_t>(-1) - kHugePage) / sizeof(T)) throw std::bad_alloc();
    const size_t bytes = n * sizeof(T);
    const size_t align = bytes >= kHugePage ? kHugePage : (alignof(T) > kCacheLine ? alignof(T) : kCacheLine);
    // aligned_alloc wants a whole number of alignments.
    const size_t rounded = bytes == 0 ? align : (bytes + align - 1) / align * align;
    void* p = std::aligned_alloc(align, rounded);
    if (p == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage) madvise(p, rounded, MADV_HUGEPAGE);
#endif
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) noexcept { std::free(p); }

  template <typename U>
  bool operator==(const LargePageAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace jw
