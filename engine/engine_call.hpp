#pragma once
/// The working values of one engine call; rebuilt on every call, never kept.

#include "request_layout.hpp"
#include "service_calls.hpp"

#include <array>

namespace kv::engine {

using request::LongMoney;
using request::Money;
using request::Months;
using request::Rate;
using request::Term;

/// The graduated-payment factor request passed to the factor service.
inline constexpr std::size_t kGpmRequestSize = 20;

struct EngineCall {
  EngineCall(Bytes record, ServiceCalls& serviceCalls) : rec(record), services(serviceCalls) {}

  Bytes rec;
  ServiceCalls& services;

  char savedType = ' ';
  char savedFlag = ' ';
  Months savedTerm;
  Rate savedRate;
  Money savedPayment;
  Money savedAmount;
  Months scheduleLength;
  Money currentPayment;
  Money buydownPayment;
  Rate buydownRate;
  UDecimal<2, 0> gpmYear;  // graduated-plan year counter
  bool balloonDefaulted = false;
  bool deferralApplied = false;  // plan code "S3" has shortened the term and grown the amount
  std::array<unsigned char, kGpmRequestSize> gpmRequest{};
  Months streamCount;  // the record's streamCount while a schedule runs; written back at its end

  template <class V>
  V get(const NumberField<V>& f) const { return read(ConstBytes(rec), f); }
  template <class V>
  void set(const NumberField<V>& f, const V& v) { write(rec, f, v); }
  char getChar(const TextField& f) const { return readChar(ConstBytes(rec), f); }
  void setChar(const TextField& f, char c) { writeChar(rec, f, c); }
};

/// Space, or binary zero from a record cleared by another caller.
inline bool isBlankFlag(char c) { return c == ' ' || c == '\0'; }

/// The adjustable-rate projection is asked for: neither blank nor "N".
inline bool isAdjustable(char c) { return !isBlankFlag(c) && c != 'N'; }

/// Bi-weekly adjustable: type "B" with the record's flag not blank.
inline bool isBiweeklyAdjustable(const EngineCall& call) {
  return call.savedType == 'B' && !isBlankFlag(call.getChar(request::adjustableFlag));
}

}  // namespace kv::engine
