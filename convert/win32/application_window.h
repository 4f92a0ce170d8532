// The application's own top-level window on Windows: never shown, it
// carries the application's title (its window text, set by
// DeriveApplicationTitle) and owns the error boxes. The application object
// creates it and makes it known here before anything can fail.
//
//   SetApplicationWindow(hidden);
//   DeriveApplicationTitle();   // "manevr" for ...\manevr.exe
#pragma once

#include <windows.h>

void SetApplicationWindow(HWND window);
HWND ApplicationWindow();
