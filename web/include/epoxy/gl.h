// The browser build's stand-in for libepoxy: WebGL2 is OpenGL ES 3.0, whose functions
// emscripten links directly, so there is nothing to load and the context is never desktop GL.
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
