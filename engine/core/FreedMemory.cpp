#include "engine/core/FreedMemory.h"

#include <cstdlib>  // defines __GLIBC__ where it applies
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace jw {

void ReleaseFreedMemory() {
#if defined(__GLIBC__)
  // Every arena, and the free runs inside each, not only what lies at a top.
  malloc_trim(0);
#endif
}

}  // namespace jw
