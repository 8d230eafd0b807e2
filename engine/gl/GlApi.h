// The OpenGL entry points the renderer uses: epoxy on the desktop (core 3.3 or ES 3.0 contexts),
// the browser's WebGL2 through emscripten's GLES 3.0 headers on the web. The renderer uses only
// the shared subset, so nothing else differs.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
