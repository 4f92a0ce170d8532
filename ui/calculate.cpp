/*
 * Parses field texts into fixed-point numbers, passes them with the selected body to the transfer
 * computation and formats the results back. Parsing runs in two rounds around the body selection,
 * so statement order decides which fields a failure leaves changed.
 */
#include "ui/calculate.h"

#include <utility>

#include "calc/transfer.h"
#include "convert/arithmetic.h"
#include "convert/fixed4.h"

namespace {

TFixed4 ReadNumber(const TCalcFields& fields, TField field) { return ParseFixed4(fields.ReadField(field)); }

void WriteNumber(TCalcFields& fields, TField field, Extended value) {
  // Conversion and formatting finish before WriteField is called, so a failing value leaves the
  // old text.
  fields.WriteField(field, FormatFixed4(ToFixed4(value)));
}

}  // namespace

void Calculate(TCalcFields& fields) {
  DeriveMu();
  const TFixed4 i1 = ReadNumber(fields, TField::Edit13);
  const TFixed4 i2 = ReadNumber(fields, TField::Edit14);
  const TFixed4 exhaustVelocity = ReadNumber(fields, TField::Edit17);

  TBodyChecks checks{};
  for (std::size_t id = 0; id < kBodyCount; ++id) checks[id] = fields.isChecked(static_cast<TBodyId>(id));
  const TCurrentBody& body = SelectBody(checks);
  WriteNumber(fields, TField::Edit3, RadiusKm());
  WriteNumber(fields, TField::Edit4, MuKm3Shown());

  // A bad altitude stops here, with Edit3 and Edit4 already written for the selected body.
  const TFixed4 h1 = ReadNumber(fields, TField::Edit1);
  const TFixed4 h2 = ReadNumber(fields, TField::Edit2);
  const TTransferResult r = ComputeTransfer({h1, h2, i1, i2, exhaustVelocity, body.Radius, body.Mu});

  using arith::Widen;
  // Widening is exact and cannot fail, so the values can be gathered first;
  // the conversions still run, and may fail, one field at a time.
  const std::pair<TField, Extended> results[] = {
      {TField::Edit18, Widen(r.Propellant)}, {TField::Edit16, r.DVTotal},      {TField::Edit15, Widen(r.DVPlane)},
      {TField::Edit7, Widen(r.V1)},          {TField::Edit8, Widen(r.V2)},     {TField::Edit9, Widen(r.DVSum)},
      {TField::Edit5, Widen(r.DV1)},         {TField::Edit6, Widen(r.DV2)},    {TField::Edit10, Widen(r.TransferTime)},
      {TField::Edit11, r.TransferHours},     {TField::Edit12, r.TransferDays},
  };
  // Array order is write order: if Edit11 fails, the nine fields before it are already written and
  // Edit12 is not reached.
  for (const auto& [field, value] : results) WriteNumber(fields, field, value);
}
