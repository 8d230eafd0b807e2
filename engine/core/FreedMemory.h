// Hands memory the program has freed back to the system. glibc keeps what a thread frees in
// that thread's arena and returns to the system only what lies at an arena's top: the
// temporaries of a load made on workers (the content's reach pass, a level's masks, the icon
// atlas) stay resident under the long-lived blocks made after them, tens of megabytes in a
// windowed start. Called where a load has just ended (the content is ready, a level is
// built), where the few milliseconds it takes are never seen. Nothing where the C library
// keeps no such arenas (the web build, whose memory cannot shrink anyway).
#pragma once

namespace jw {

void ReleaseFreedMemory();

}  // namespace jw
