// The runtime's JavaScript functions that a file's EM_JS code calls, named
// beside that code so that the loader has them:
//
//   MANEVR_JS_DEPS(manevr_web_form, "$UTF8ToString,$stringToUTF8")
//
// The tag is unique among the files of a program. emscripten 3.1.69
// (Debian 13) puts into the loader only the runtime functions that some
// code names, and a call to one left out fails when it runs; 3.1.6
// (Debian 12) always has them, and has no EM_JS_DEPS.
#pragma once

#include <emscripten/emscripten.h>

#ifdef EM_JS_DEPS
#define MANEVR_JS_DEPS(tag, deps) EM_JS_DEPS(tag, deps)
#else
#define MANEVR_JS_DEPS(tag, deps)
#endif
