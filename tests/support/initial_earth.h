// What one press shows with the window's initial inputs (100 km to 200 km,
// 52 deg both, 3300 m/s) on Earth, with "." as the decimal separator: the
// body's radius and parameter and the eleven results, by the names of
// TTransferResult.
//
//   initial_earth::TransferTime == "2620.4405"
#pragma once

#include <string>

namespace initial_earth {

inline constexpr const char* Radius = "6371";  // km
inline constexpr const char* Mu = "398560";    // km^3/s^2
inline constexpr const char* V1 = "7848.039";
inline constexpr const char* V2 = "7788.0929";
inline constexpr const char* DV1 = "30.0301";
inline constexpr const char* DV2 = "29.9152";
inline constexpr const char* DVSum = "59.9453";
inline constexpr const char* TransferTime = "2620.4405";
inline constexpr const char* TransferHours = "0.7279";
inline constexpr const char* TransferDays = "0.0303";
inline constexpr const char* DVPlane = "0";
inline constexpr const char* DVTotal = "59.9453";
inline constexpr const char* Propellant = "1.8001";

// A shown text under another decimal separator: WithSeparator("1.8001", ',') == "1,8001".
inline std::string WithSeparator(std::string text, char separator) {
  for (char& c : text)
    if (c == '.') c = separator;
  return text;
}

}  // namespace initial_earth
