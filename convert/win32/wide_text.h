// Texts between the core, which holds UTF-8, and the W functions of
// Windows, which take and give UTF-16. Invalid sequences become U+FFFD in
// either direction; nothing is dropped.
//
//   Wide("Земля") == L"Земля"        Utf8(L"1737,4") == "1737,4"
#pragma once

#include <string>
#include <string_view>

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);
