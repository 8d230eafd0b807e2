#include "engine/core/FreedMemory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

// Sanitizers bring their own allocator, which keeps its own pools whatever glibc is asked.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define JW_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define JW_OWN_ALLOCATOR 1
#endif
#endif

namespace {

long ResidentKilobytes() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return -1;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// A worker's temporaries freed under a block it made after them (what a load leaves behind):
// free alone keeps them resident; releasing gives them back.
TEST(FreedMemoryTest, TemporariesFreedUnderALiveBlockGoBackToTheSystem) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "only glibc keeps freed memory in per-thread arenas";
#elif defined(JW_OWN_ALLOCATOR)
  GTEST_SKIP() << "a sanitizer's allocator, not glibc's, holds the memory here";
#endif
  if (ResidentKilobytes() < 0) GTEST_SKIP() << "no /proc/self/statm";
  constexpr size_t kBlock = 64 << 10;  // below the size glibc maps on its own
  constexpr size_t kBlocks = 512;      // 32 MB
  void* kept = nullptr;
  std::thread([&] {
    std::vector<void*> temporaries;
    for (size_t i = 0; i < kBlocks; ++i) {
      void* p = std::malloc(kBlock);
      ASSERT_NE(p, nullptr);
      // Touched through volatile: a plain memset before free may be left out.
      for (size_t b = 0; b < kBlock; b += 4096) static_cast<volatile char*>(p)[b] = 1;
      temporaries.push_back(p);
    }
    kept = std::malloc(kBlock);  // larger than any free block yet: from the arena's top
    for (void* p : temporaries) std::free(p);
  }).join();
  const long before = ResidentKilobytes();
  jw::ReleaseFreedMemory();
  const long after = ResidentKilobytes();
  std::free(kept);
  EXPECT_GT(before - after, 16 << 10) << "resident before " << before << " KB, after " << after << " KB";
}

}  // namespace
