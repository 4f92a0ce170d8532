// What the error boxes on Windows are told of the application: the window
// that owns them and whose text is the application's title, which
// DeriveApplicationTitle sets and ShowFailure reads back as the caption. It
// is the application object's own hidden top-level window (ui/win32/), named
// here before anything can fail and taken back (nullptr) before it goes.
//
//   SetBoxOwner(hidden);
//   DeriveApplicationTitle();   // "manevr" for ...\manevr.exe
#pragma once

#include <windows.h>

void SetBoxOwner(HWND window);
