// The game's heap in use, from glibc's allocator statistics (--stats prints its peak; the
// benchmark report reads it per level). In a window the driver's own buffers come from the same
// heap; headless the process holds the game alone.
#pragma once

#include <malloc.h>

inline double HeapInUseMegabytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  // Every arena's allocated chunks and the blocks mapped by themselves.
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
  return 0.0;
#endif
}
