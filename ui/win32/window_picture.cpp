/*
 * Draws a window at full size into one bitmap, then scales that into a second, which the caller
 * owns. FittedSize chooses the second's size; its {0, 0} for an empty side ends the work before
 * any GDI object is made.
 */
#include "ui/win32/window_picture.h"

#include <algorithm>
#include <cstdint>

namespace {

HBITMAP TopDownSection(HDC dc, SIZE size, std::uint32_t*& pixels) {
  BITMAPINFO info{};
  // The negative height puts the top row first; 32-bit rows have no padding, so the pixels form
  // one plain array.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  pixels = static_cast<std::uint32_t*>(bits);
  return bitmap;
}

}  // namespace

SIZE FittedSize(SIZE size, SIZE limit) {
  if (size.cx <= 0 || size.cy <= 0 || limit.cx <= 0 || limit.cy <= 0) return {0, 0};
  // Compared as products, so that the side that meets the limit is exact.
  if (static_cast<long long>(size.cx) * limit.cy <= static_cast<long long>(size.cy) * limit.cx) {
    // For 683 x 445 in 200 x 120, 81960 <= 89000, so the height becomes 120 and the width 81960 /
    // 445, rounded to 184; max keeps a very thin window at least 1 wide.
    return {std::max(1, MulDiv(size.cx, limit.cy, size.cy)), limit.cy};
  }
  return {limit.cx, std::max(1, MulDiv(size.cy, limit.cx, size.cx))};
}

HBITMAP WindowPicture(HWND window, SIZE limit) {
  RECT frame{};
  if (!GetWindowRect(window, &frame)) return nullptr;
  const SIZE whole{frame.right - frame.left, frame.bottom - frame.top};
  const SIZE fitted = FittedSize(whole, limit);
  if (fitted.cx == 0) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC drawn = CreateCompatibleDC(screen);
  HDC scaled = CreateCompatibleDC(screen);
  std::uint32_t* drawnPixels = nullptr;
  std::uint32_t* pixels = nullptr;
  HBITMAP full = TopDownSection(screen, whole, drawnPixels);
  HBITMAP picture = TopDownSection(screen, fitted, pixels);
  if (full != nullptr && picture != nullptr) {
    HGDIOBJ fullBefore = SelectObject(drawn, full);
    HGDIOBJ pictureBefore = SelectObject(scaled, picture);
    PrintWindow(window, drawn, 0);
    SetStretchBltMode(scaled, HALFTONE);
    SetBrushOrgEx(scaled, 0, 0, nullptr);
    StretchBlt(scaled, 0, 0, fitted.cx, fitted.cy, drawn, 0, 0, whole.cx, whole.cy, SRCCOPY);
    // GDI may batch its drawing, so it must finish before the pixels are changed directly in
    // memory.
    GdiFlush();
    std::for_each(pixels, pixels + static_cast<std::size_t>(fitted.cx) * fitted.cy,
                  [](std::uint32_t& pixel) { pixel |= 0xFF000000u; });
    // Deselected first, since a bitmap still selected into a DC cannot be deleted.
    SelectObject(scaled, pictureBefore);
    SelectObject(drawn, fullBefore);
  } else if (picture != nullptr) {
    DeleteObject(picture);
    picture = nullptr;
  }
  if (full != nullptr) DeleteObject(full);
  DeleteDC(scaled);
  DeleteDC(drawn);
  ReleaseDC(nullptr, screen);
  return picture;
}
