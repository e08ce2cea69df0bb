#pragma once
// One request record of every loan kind, filled as the program fills them (a 360-period loan of 100,000.00
// at 10.500 %, plan code "03", no insurance basis set so the engine takes "F"), for the benchmark and the
// engine fuzz target's seeds.

#include "request_layout.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kv::bench {

namespace rq = kv::engine::request;
using Record = std::array<unsigned char, rq::kSize>;

struct StepRow {
  std::int64_t rate, months, amort;  // thousandths of a percent, months, months
  char basis;
};

struct LoanKind {
  std::string_view name;  // a short name for output and file names
  Record record;
};

namespace detail {

template <class V>
void set(Record& r, const NumberField<V>& f, std::int64_t units) {
  write(r, f, V::fromUnits(units));
}

inline Record loan(char code, char type = ' ', char flag = ' ') {
  Record r{};  // binary zero, as a caller clears it
  writeChar(r, rq::requestCode, code);
  writeText(r, TextField{rq::termMonths.info}, "360");
  writeText(r, TextField{rq::balloonMonths.info}, "000");
  writeText(r, rq::planCode, "03");
  writeChar(r, rq::loanType, type);
  writeChar(r, rq::adjustableFlag, flag);
  set(r, rq::noteRate, 10500);
  set(r, rq::loanAmount, 10000000);
  set(r, rq::payment, 0);
  return r;
}

inline Record withSteps(Record r, const std::vector<StepRow>& steps) {
  for (std::size_t k = 0; k < steps.size(); ++k) {
    set(r, rq::stepRows.at(k + 1, rq::step_row::rate), steps[k].rate);
    set(r, rq::stepRows.at(k + 1, rq::step_row::rateMonths), steps[k].months);
    set(r, rq::stepRows.at(k + 1, rq::step_row::amortMonths), steps[k].amort);
    writeChar(r, rq::stepRows.at(k + 1, rq::step_row::basis), steps[k].basis);
  }
  return r;
}

// The adjustable-rate terms screen: 2.000 % caps, 5.000 to 15.000 %, yearly changes projected to 13.000 %.
inline Record adjustable(Record r) {
  set(r, rq::armRateDecreaseCap, 2000);
  set(r, rq::armRateIncreaseCap, 2000);
  set(r, rq::armMinRate, 5000);
  set(r, rq::armMaxRate, 15000);
  set(r, rq::armMaxPaymentChange, 7500);
  set(r, rq::altMonths, 12);
  set(r, rq::armRateFrequency, 12);
  set(r, rq::armFirstPaymentChange, 13);
  set(r, rq::armPaymentFrequency, 12);
  set(r, rq::armMaxBalance, 125);
  set(r, rq::altRate, 13000);
  return r;
}

inline Record withDates(Record r, std::string_view loanDate, std::string_view firstPayment) {
  writeText(r, rq::aprDateFrom, loanDate);
  writeText(r, rq::aprDateTo, firstPayment);
  return r;
}

inline const std::vector<StepRow> kBuydownSteps{{8500, 12, 360, 'O'}, {9500, 12, 360, 'O'}, {10500, 336, 360, 'O'}};
inline const std::vector<StepRow> kSplitSteps{{9000, 60, 360, 'O'}, {11000, 300, 300, 'R'}};

}  // namespace detail

/// Every loan kind the program sends, with request "B" (payment and schedule), plus the fixed loan with
/// requests "1" and "A" (with and without the loan and first payment dates).
inline std::vector<LoanKind> loanKinds() {
  using namespace detail;
  std::vector<LoanKind> kinds{
      {"fixed-B", loan('B')},
      {"fixed-1", loan('1')},
      {"fixed-A", loan('A')},
      {"fixed-A-dates", withDates(loan('A'), "010190", "031590")},
      {"biweekly", loan('B', 'B')},
      {"gem", loan('B', 'G')},
      {"buydown", withSteps(loan('B', 'C'), kBuydownSteps)},
      {"equal",
       [] {
         Record r = loan('B', 'E');
         set(r, rq::altRate, 9500);
         set(r, rq::altMonths, 13);
         return r;
       }()},
      {"adjustable", adjustable(loan('B', ' ', 'X'))},
      {"interest-only", loan('B', 'I')},
      {"step", withSteps(loan('B', 'S'), kSplitSteps)},
      {"biweekly-adjustable", adjustable(loan('B', 'B', 'X'))},
      {"interest-only-step", withSteps(loan('B', 'J'), kSplitSteps)},
  };
  constexpr std::array<std::string_view, 5> kPlans{"gpm-1", "gpm-2", "gpm-3", "gpm-4", "gpm-5"};
  for (std::size_t n = 0; n < kPlans.size(); ++n) kinds.push_back({kPlans[n], loan('B', static_cast<char>('1' + n))});
  kinds.push_back({"gparm-3", adjustable(loan('B', '3', 'X'))});
  return kinds;
}

}  // namespace kv::bench
