// A picture of a window as the taskbar's thumbnail and the live preview
// of Alt+Tab want it: the whole window with its frame, drawn by the window
// itself (PrintWindow, so a hidden window can be pictured too), scaled to
// fit `limit` with its aspect ratio kept, as a 32-bit top-down DIB section
// whose pixels are all opaque (the desktop window manager reads the alpha
// channel, which GDI leaves at 0).
//
//   HBITMAP thumbnail = WindowPicture(form, {200, 120});  // 683 x 445 -> 184 x 120
//   ...
//   DeleteObject(thumbnail);
//
// nullptr when the window or the limit has no area.
#pragma once

#include <windows.h>

// The largest size of width:height's aspect ratio inside `limit`.
SIZE FittedSize(SIZE size, SIZE limit);

HBITMAP WindowPicture(HWND window, SIZE limit);
