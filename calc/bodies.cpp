#include "calc/bodies.h"

#include "convert/arithmetic.h"
#include "convert/arithmetic_batch.h"

TBodyTable BodyTable = {{
    {"Земля", 6371000, 398560, 0},
    {"Марс", 3390000, 42824, 0},
    {"Венера", 6052000, 324826, 0},
    {"Меркурий", 2440000, 22030, 0},
    {"Юпитер", 69911000, 126674592, 0},
    {"Сатурн", 58232000, 37927651, 0},
    {"Уран", 25362000, 5793364, 0},
    {"Нептун", 24622000, 6834129, 0},
    {"Плутон", 1195000, 825, 0},
    {"Луна", 1737400, 4903.92, 0},
}};

TCurrentBody CurrentBody;

namespace {

constexpr Extended kThousand = fpu::ExactInteger(1000);

template <class A>
double DerivedMu(const TBody& body) {
  auto value = A::Widen(body.MuKm3);
  for (int i = 0; i < 3; ++i) value = A::Mul(value, A::Constant(kThousand));
  return A::Store(value);
}

}  // namespace

void DeriveMu() {
  // One batch for the whole table. Only a table edited to absurd values
  // could fail; the checked steps then derive body by body, so that the
  // bodies before the failing one keep their new values.
  arith::batch::Begin();
  std::array<double, kBodyCount> mu;
  for (std::size_t id = 0; id < kBodyCount; ++id) mu[id] = DerivedMu<arith::BatchSteps>(BodyTable[id]);
  if (!arith::batch::Failed(mu)) {
    for (std::size_t id = 0; id < kBodyCount; ++id) BodyTable[id].Mu = mu[id];
    return;
  }
  for (TBody& body : BodyTable) body.Mu = DerivedMu<arith::CheckedSteps>(body);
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
  return arith::Batched([](auto A) { return A.Result(A.Div(A.Widen(CurrentBody.Radius), A.Constant(kThousand))); });
}

Extended MuKm3Shown() {
  return arith::Batched([](auto A) {
    auto value = A.Widen(CurrentBody.Mu);
    for (int i = 0; i < 3; ++i) value = A.Div(value, A.Constant(kThousand));
    return A.Result(value);
  });
}
