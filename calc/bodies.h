// The ten central bodies and the choice of one of them.
//
// BodyTable holds each body's mean radius (m) and tabled gravitational
// parameter (km^3/s^2). Mu in m^3/s^2 is derived from MuKm3 by three
// multiplications by 1000 (DeriveMu), which every command does afresh.
// SelectBody copies the constants of the checked body into CurrentBody;
// with several checked, the last in TBodyId order wins, with none checked
// CurrentBody keeps what it had (0 and 0 at start).
//
//   TBodyChecks checks{};
//   checks[biMoon] = true;
//   DeriveMu();
//   SelectBody(checks);   // CurrentBody.Mu == 4903920000000.0
//   RadiusKm();           // 1737.4 rounded to extended, shown "1737.4"
#pragma once

#include <array>
#include <cstddef>

#include "convert/fpu/fpu.h"

// The order in which SelectBody asks the buttons.
enum TBodyId {
  biEarth,
  biMars,
  biVenus,
  biMercury,
  biJupiter,
  biSaturn,
  biUranus,
  biNeptune,
  biPluto,
  biMoon,
};
inline constexpr std::size_t kBodyCount = 10;

struct TBody {
  const char* ButtonCaption;  // UTF-8
  double Radius;              // m
  double MuKm3;               // km^3/s^2, as tabled
  double Mu;                  // m^3/s^2, set by DeriveMu
};

using TBodyTable = std::array<TBody, kBodyCount>;
extern TBodyTable BodyTable;

struct TCurrentBody {
  double Radius = 0;  // m
  double Mu = 0;      // m^3/s^2
};
extern TCurrentBody CurrentBody;

// Whether each body's button is checked, indexed by TBodyId.
using TBodyChecks = std::array<bool, kBodyCount>;

// Sets every Mu of BodyTable from its MuKm3. With the table as shipped it
// cannot fail; a MuKm3 edited beyond the double range fails with EOverflow
// at that body, after the bodies before it have their new Mu.
void DeriveMu();
const TCurrentBody& SelectBody(const TBodyChecks& isChecked);
// CurrentBody.Radius / 1000, kept in extended.
Extended RadiusKm();
// ((CurrentBody.Mu / 1000) / 1000) / 1000, kept in extended.
Extended MuKm3Shown();
