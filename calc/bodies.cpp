#include "calc/bodies.h"

#include "convert/arithmetic.h"
#include "convert/arithmetic_batch.h"

TBodyTable BodyTable = {{
    {"RadioButton1", "Земля", 6371000, 398560, 0},
    {"RadioButton3", "Марс", 3390000, 42824, 0},
    {"RadioButton5", "Венера", 6052000, 324826, 0},
    {"RadioButton6", "Меркурий", 2440000, 22030, 0},
    {"RadioButton2", "Юпитер", 69911000, 126674592, 0},
    {"RadioButton4", "Сатурн", 58232000, 37927651, 0},
    {"RadioButton7", "Уран", 25362000, 5793364, 0},
    {"RadioButton8", "Нептун", 24622000, 6834129, 0},
    {"RadioButton9", "Плутон", 1195000, 825, 0},
    {"RadioButton10", "Луна", 1737400, 4903.92, 0},
}};

TCurrentBody CurrentBody;

namespace {
constexpr Extended kThousand = fpu::ExactInteger(1000);
constexpr arith::batch::Value kThousandValue = arith::batch::FromExtended(kThousand);
}

void DeriveMu() {
  namespace batch = arith::batch;
  // One batch for the whole table, checked at its end; the checked steps
  // run only if it raised a failure (a table edited to absurd values).
  batch::Begin();
  std::array<double, kBodyCount> mu;
  for (std::size_t id = 0; id < kBodyCount; ++id) {
    batch::Value value = batch::Widen(BodyTable[id].MuKm3);
    for (int i = 0; i < 3; ++i) value = batch::Mul(value, kThousandValue);
    mu[id] = batch::Store(value);
  }
  if (!batch::Failed(mu)) {
    for (std::size_t id = 0; id < kBodyCount; ++id) BodyTable[id].Mu = mu[id];
    return;
  }
  for (TBody& body : BodyTable) {
    Extended value = arith::Widen(body.MuKm3);
    for (int i = 0; i < 3; ++i) value = arith::Mul(value, kThousand);
    body.Mu = arith::Store(value);
  }
}

const TCurrentBody& SelectBody(const TBodyChecks& isChecked) {
  for (std::size_t id = 0; id < kBodyCount; ++id) {
    if (!isChecked[id]) continue;
    CurrentBody.Radius = BodyTable[id].Radius;
    CurrentBody.Mu = BodyTable[id].Mu;
  }
  return CurrentBody;
}

Extended RadiusKm() {
  namespace batch = arith::batch;
  batch::Begin();
  const Extended km = batch::ToExtended(batch::Div(batch::Widen(CurrentBody.Radius), kThousandValue));
  if (!batch::Failed(km)) return km;
  return arith::Div(arith::Widen(CurrentBody.Radius), kThousand);
}

Extended MuKm3Shown() {
  namespace batch = arith::batch;
  batch::Begin();
  batch::Value fast = batch::Widen(CurrentBody.Mu);
  for (int i = 0; i < 3; ++i) fast = batch::Div(fast, kThousandValue);
  const Extended km3 = batch::ToExtended(fast);
  if (!batch::Failed(km3)) return km3;
  Extended value = arith::Widen(CurrentBody.Mu);
  for (int i = 0; i < 3; ++i) value = arith::Div(value, kThousand);
  return value;
}
