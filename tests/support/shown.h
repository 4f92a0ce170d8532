// How the tests look at values: as the texts the window would show, and as
// exact bit images.
#pragma once

#include <iomanip>
#include <ostream>
#include <string>

#include "convert/arithmetic.h"
#include "convert/fixed4.h"

inline std::string Shown(Extended value) { return FormatFixed4(ToFixed4(value)); }
inline std::string Shown(double value) { return Shown(arith::Widen(value)); }

inline std::ostream& operator<<(std::ostream& out, const Extended& value) {
  return out << std::hex << std::setfill('0') << std::setw(4) << value.signExponent << ':' << std::setw(16)
             << value.significand << std::dec;
}

// Runs body and names the failure kind it throws, or "none".
template <typename Body>
std::string FailureOf(Body&& body) {
  try {
    body();
  } catch (const Exception& failure) {
    return failure.ClassName();
  }
  return "none";
}

// Runs body and gives the message of the failure it throws, or "none".
template <typename Body>
std::string MessageOf(Body&& body) {
  try {
    body();
  } catch (const Exception& failure) {
    return failure.Message();
  }
  return "none";
}
