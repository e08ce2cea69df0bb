#pragma once
/// Seeded random requests of every loan kind, the same for a given id on every machine: the golden records and
/// the old-against-new engine comparison (bench/engine/engine_compare.cpp) both draw them.

#include "korvald1.h"
#include "loader/module_loader.hpp"
#include "request_fixture.hpp"
#include "seeded_rng.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine::testing {

namespace rq = request;
namespace st = rq::step_row;
namespace ir = rq::insurance_row;

// A row's position in kKinds is what an id selects: with 21 rows, ids 0 and 21 are both fixed and
// id 20 is wild. Inserting or reordering rows therefore changes the requests of existing ids.
struct Kind {
  const char* name;
  char type;
  bool adjustable;
};

// clang-format off
inline const Kind kKinds[] = {
    {"fixed", ' ', false},         {"fixedAdjustable", ' ', true}, {"biweekly", 'B', false},
    {"biweeklyAdjustable", 'B', true}, {"buydown", 'C', false},   {"buydownAdjustable", 'C', true},
    {"equal", 'E', false},         {"growingEquity", 'G', false},  {"interestOnly", 'I', false},
    {"interestThenStep", 'J', false}, {"interestThenStepAdjustable", 'J', true},
    {"step", 'S', false},          {"stepAdjustable", 'S', true},  {"graduated1", '1', false},
    {"graduated2", '2', false},    {"graduated3", '3', false},     {"graduated4", '4', false},
    {"graduated5", '5', false},    {"addOn", 'R', false},          {"graduatedAdjustable", '2', true},
    {"wild", ' ', false},
};
// clang-format on
inline constexpr int kKindCount = static_cast<int>(sizeof kKinds / sizeof kKinds[0]);

// Pads with zeros and keeps the last three digits: 7 gives 007, 1000 gives 000.
inline std::string threeDigits(std::int64_t n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(n % 1000));
  return buf;
}

// Draws the number of digits first, so that small amounts come up as often as large ones. Four
// digits give 1000 to 9999, which is 10.00 to 99.99; nine reach 9,999,999.99.
inline std::int64_t amountCents(Rng& rng) {
  const std::int64_t digits = rng.in(4, 9);
  std::int64_t top = 1;
  for (std::int64_t d = 0; d < digits; ++d) top *= 10;
  return rng.in(top / 10, top - 1);
}

// Gives month, day and year as six digits. Days stop at 28 so that the date exists in every month.
inline std::string date(Rng& rng) {
  const int month = static_cast<int>(rng.in(1, 12));
  const int day = static_cast<int>(rng.in(1, 28));
  const int year = static_cast<int>(rng.in(80, 99));
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", month, day, year);
  return buf;
}

inline void fillSteps(Rng& rng, Request& r, std::int64_t term, std::int64_t rate) {
  const std::int64_t steps = rng.in(1, 5);
  std::int64_t used = 0;
  for (std::int64_t k = 1; k <= steps; ++k) {
    // The last step often takes what is left of the term. Earlier steps may already have passed
    // it: with a term of 60 and 96 months used this is -36, which is stored below as 12 months, or
    // as 360 if the amortization copied it.
    const std::int64_t months = k == steps && rng.chance(60) ? term - used
                                                             : rng.pick({0L, 12L, 12L, 24L, 36L, 60L, rng.in(1, 120)});
    const std::int64_t amort = rng.pick({0L, 360L, months, term, rng.in(1, 480)});
    const auto at = [&](auto f) { return rq::stepRows.at(static_cast<std::size_t>(k), f); };
    r.set(at(st::rate), k == 1 && rng.chance(20) ? 0 : rate + rng.in(-3000, 3000) + (k - 1) * 500);
    r.set(at(st::rateMonths), months < 0 ? 12 : months);
    r.set(at(st::amortMonths), amort < 0 ? 360 : amort);
    writeChar(r.bytes(), at(st::basis), rng.pick({'O', 'R', ' ', 'R'}));
    used += months;
  }
}

inline void fillAdjustable(Rng& rng, Request& r, std::int64_t term, std::int64_t rate) {
  writeChar(r.bytes(), rq::adjustableFlag, rng.chance(90) ? 'X' : 'Y');
  r.set(rq::altRate, rng.chance(10) ? 0 : std::max<std::int64_t>(100, rate + rng.in(-5000, 6000)));
  const std::int64_t first = rng.pick({0L, 6L, 12L, 12L, 24L, 36L, 60L, term, rng.in(1, term + 24)});
  r.set(rq::altMonths, first);
  r.set(rq::armRateFrequency, rng.pick({0L, 6L, 12L, 12L, 24L, rng.in(1, 60)}));
  // The first payment change may fall right after the first rate period (13 for 12 months), on its
  // last month, or up to 24 months past the loan's end.
  r.set(rq::armFirstPaymentChange, rng.pick({0L, first + 1, first, rng.in(1, term + 24)}));
  r.set(rq::armPaymentFrequency, rng.pick({0L, 6L, 12L, 12L, 24L}));
  r.set(rq::armMaxPaymentChange, rng.pick({0L, 0L, 7500L, rng.in(100, 20000)}));
  r.set(rq::armMaxBalance, rng.pick({0L, 0L, 110L, 125L, rng.in(100, 200)}));
  r.set(rq::armRateIncreaseCap, rng.pick({0L, 1000L, 2000L, rng.in(1, 5000)}));
  r.set(rq::armRateDecreaseCap, rng.pick({0L, 1000L, 2000L, rng.in(1, 5000)}));
  r.set(rq::armMinRate, rng.pick({0L, 0L, std::max<std::int64_t>(1, rate - rng.in(0, 4000))}));
  r.set(rq::armMaxRate, rng.pick({0L, 0L, rate + rng.in(0, 8000), rng.in(1000, 25000)}));
}

// A few input fields given raw bytes: invalid packed or display digits the engine must normalise.
inline void scramble(Rng& rng, Request& r) {
  // clang-format off
  const FieldInfo fields[] = {rq::payment.info, rq::noteRate.info, rq::altRate.info, rq::altMonths.info,
                              rq::loanAmount.info, rq::gpmVariant.info, rq::insuranceBasis.info,
                              rq::balloonMonths.info, rq::prepaidFinanceCharge.info, rq::armMaxRate.info,
                              rq::stepRows.at(1, st::rateMonths).info, rq::insuranceRates.at(1, ir::rate).info};
  // clang-format on
  for (int n = 0, count = static_cast<int>(rng.in(1, 4)); n < count; ++n) {
    const FieldInfo f = rng.pick(fields);
    const std::size_t at = f.offset + static_cast<std::size_t>(rng.in(0, static_cast<std::int64_t>(f.length) - 1));
    // Replaces one byte inside the field and leaves its other bytes alone, so a field can be
    // partly valid.
    r.bytes()[at] = static_cast<unsigned char>(rng.next());
  }
}

// A few packed inputs given another valid sign nibble (A, B, E or F): valid, yet not as the engine writes them.
inline void resign(Rng& rng, Request& r) {
  // clang-format off
  const FieldInfo fields[] = {rq::payment.info, rq::noteRate.info, rq::altRate.info, rq::altMonths.info,
                              rq::loanAmount.info, rq::prepaidFinanceCharge.info, rq::reserved42.info,
                              rq::armFirstPaymentChange.info, rq::armRateFrequency.info, rq::armMaxRate.info,
                              rq::armMinRate.info, rq::armRateIncreaseCap.info,
                              rq::stepRows.at(1, st::rate).info, rq::stepRows.at(1, st::rateMonths).info,
                              rq::stepRows.at(2, st::amortMonths).info, rq::stepRows.at(3, st::rate).info,
                              rq::insuranceRates.at(1, ir::rate).info, rq::insuranceRates.at(2, ir::months).info};
  // clang-format on
  for (int n = 0, count = static_cast<int>(rng.in(1, 3)); n < count; ++n) {
    const FieldInfo f = rng.pick(fields);
    unsigned char& last = r.bytes()[f.offset + f.length - 1];
    // The last packed byte holds the final digit in its high half and the sign in its low half, so
    // 0x5C can become 0x5B. A, E and F read as plus, but B reads as minus, so the value itself can
    // change.
    last = static_cast<unsigned char>((last & 0xF0) | rng.pick({0xA, 0xB, 0xE, 0xF}));
  }
}

/// Each period's extra payment in cents, as KORVALD1_WITH_EXTRAS gives them back.
using RowExtras = std::array<long long, KORVALD1_MAX_PERIODS>;

/// The engine module found in `dir`.
class Engine {
 public:
  explicit Engine(const char* dir) : module_(loader::Module::load("KORVALD1", {dir})) {
    if (module_) withExtras_ = reinterpret_cast<WithExtras>(module_.symbol("KORVALD1_WITH_EXTRAS"));
  }
  bool loaded() const { return static_cast<bool>(module_) && withExtras_ != nullptr; }
  std::string error() const {
    return !module_ ? module_.error() : withExtras_ == nullptr ? "KORVALD1 has no KORVALD1_WITH_EXTRAS" : "";
  }
  void call(Request& r) const { module_.call(r.bytes().data()); }
  /// The call with extra payments; the console line is dropped. -1 when the engine refuses the list.
  int call(Request& r, const std::vector<korvald1_extra>& extras, RowExtras& rows) const {
    return withExtras_(r.bytes().data(), extras.data(), static_cast<int>(extras.size()), rows.data(), nullptr, nullptr);
  }

 private:
  using WithExtras = int (*)(unsigned char*, const korvald1_extra*, int, long long*, KORVALD1_CONSOLE, void*);
  loader::Module module_;
  WithExtras withExtras_ = nullptr;
};

/// The extra payments of request `id`, from a seed of their own so that the request stays as it is drawn: one to
/// four of every shape --extra takes (once, a range, to payoff, every n-th with or without an end), in periods
/// from the first to past the term, of amounts from a cent to the most a payment field holds.
inline std::vector<korvald1_extra> makeExtras(int id) {
  Rng rng(0x4b56455854524153ULL ^ static_cast<std::uint64_t>(id) * 0x9e3779b97f4a7c15ULL);
  std::vector<korvald1_extra> extras;
  for (std::int64_t n = 0, count = rng.in(1, 4); n < count; ++n) {
    korvald1_extra e{};
    const std::int64_t size = rng.in(1, 100);
    e.amount_cents = size <= 5    ? rng.in(1, 99)
                     : size <= 60 ? rng.in(100, 100000)
                     : size <= 95 ? rng.in(100000, 5000000)
                                  : rng.in(5000000, 999999999);
    e.first_period = static_cast<int>(rng.chance(20) ? rng.in(1, 3) : rng.in(1, 400));
    switch (rng.in(0, 4)) {
      case 0:  // once: N@P
        break;
      case 1:  // a range: N@P-Q
        e.every = 1;
        e.last_period = e.first_period + static_cast<int>(rng.in(0, 120));
        break;
      case 2:  // to payoff: N@P-
        e.every = 1;
        break;
      case 3:  // every n-th to payoff: N@P-/E
        e.every = static_cast<int>(rng.pick({2L, 6L, 12L, 12L, rng.in(2, 60)}));
        break;
      default:  // every n-th to an end: N@P-Q/E
        e.every = static_cast<int>(rng.pick({3L, 12L, rng.in(2, 40)}));
        e.last_period = e.first_period + static_cast<int>(rng.in(0, 300));
        break;
    }
    extras.push_back(e);
  }
  return extras;
}

/// Request `id` of the seeded generator: kind id % kKindCount, the rest drawn from the id's own seed; a payment the
/// caller fixes is drawn near the payment `engine` computes for the loan.
inline Request makeRequest(const Engine& engine, int id) {
  // The product is formed before the exclusive or and wraps modulo 2^64. The id must not be
  // negative, because the remainder below would then index before the table.
  Rng rng(0x4b4f5256414c4431ULL ^ static_cast<std::uint64_t>(id) * 0x100000001b3ULL);
  const Kind& kind = kKinds[id % kKindCount];
  // The kinds listed with type 2 stand for any of the five graduated types, so graduatedAdjustable
  // covers them all.
  const char type = kind.type == '2' ? rng.pick({'1', '2', '3', '4', '5'}) : kind.type;

  std::int64_t term = rng.chance(55) ? rng.pick({60L, 120L, 180L, 240L, 300L, 360L, 360L}) : rng.in(1, 480);
  if (kind.type == 'B' && kind.adjustable && rng.chance(40)) term = rng.pick({36L, 48L, 60L, 72L});
  if (kind.type == 'R') term = rng.in(6, 360);
  std::int64_t rate = rng.chance(2) ? 0 : rng.in(500, 18000);
  if (kind.type == 'R' && rng.chance(30)) rate = rng.in(15000, 19999);
  // graduated plans have factors only on the table rates and for their two terms
  if (type >= '1' && type <= '5' && rng.chance(80)) {
    // Gives 8.000 % to 18.000 % in eighths of a percent. The requests that skip this keep their
    // free rate and term, so cases without a factor still occur.
    rate = 8000 + 125 * rng.in(0, 80);
    term = rng.pick({180L, 360L, 360L});
  }
  std::int64_t amount = amountCents(rng);
  // Add-on interest grows with amount, rate and years together: 9,999,999.99 at 19.999 % for 30
  // years adds about 60 million, six times the amount.
  if (kind.type == 'R' && rng.chance(30)) amount = rng.in(100000000, 999999999);

  const char code = rng.pick({'B', 'B', 'B', 'A', 'A', 'A', 'A', '1', '2', '2', 'Z'});
  Request r = Request::loan(code, threeDigits(term), rate, amount, type);
  // One draw decides among all the cases, which keeps them exclusive: 5 % blank, 5 % from 701 to
  // 999, 10 % within the term, and the rest as loan() left it.
  const std::int64_t balloonDraw = rng.in(1, 100);
  if (balloonDraw > 95) r.setText(rq::balloonMonths, "  ");
  else if (balloonDraw > 90) r.setText(rq::balloonMonths, threeDigits(rng.in(701, 999)));
  else if (balloonDraw > 80) r.setText(rq::balloonMonths, threeDigits(rng.in(1, term)));
  writeText(r.bytes(), rq::planCode, rng.pick({"03", "03", "03", "03", "03", "03", "03", "02", "S3", "  "}));
  writeChar(r.bytes(), rq::insuranceBasis, rng.pick({'\0', '\0', '\0', '\0', '\0', ' ', ' ', 'A', 'L', 'F', 'Q'}));
  if (rng.chance(35)) {
    for (std::int64_t k = 1, rows = rng.in(1, 4); k <= rows; ++k) {
      r.set(rq::insuranceRates.at(static_cast<std::size_t>(k), ir::rate), rng.in(0, 9999));
      r.set(rq::insuranceRates.at(static_cast<std::size_t>(k), ir::months),
            rng.pick({0L, 12L, 60L, 120L, rng.in(1, 400)}));
    }
  }
  // Written as a raw character through a TextField, so that x, which is no digit, can be stored
  // too.
  if (rng.chance(5)) writeChar(r.bytes(), TextField{rq::gpmVariant.info}, rng.pick({'3', '5', '1', 'x'}));
  if (rng.chance(30)) r.set(rq::prepaidFinanceCharge, rng.in(0, amount / 20));
  if (rng.chance(35)) {
    const std::string from = date(rng);
    std::string to = from;
    // Only the day changes, so both dates share month and year. The tens digit stays or moves up
    // one, wrapping from 2 to 0: day 28 can become 05, earlier than the start, and day 00 is
    // possible as well.
    to[2] = static_cast<char>('0' + (from[2] - '0' + rng.in(0, 1)) % 3);
    to[3] = static_cast<char>('0' + rng.in(0, 9));
    writeText(r.bytes(), rq::aprDateFrom, rng.chance(90) ? from : std::string("13x501"));
    writeText(r.bytes(), rq::aprDateTo, to);
  }
  if (type == 'E') {
    r.set(rq::altRate, rng.chance(10) ? 0 : std::max<std::int64_t>(100, rate - rng.in(0, 4000)));
    r.set(rq::altMonths, rng.pick({13L, 25L, 25L, 0L, rng.in(1, 60)}));
  }
  if (type == 'S' || type == 'J' || type == 'C') fillSteps(rng, r, term, rate);
  if (kind.adjustable || rng.chance(4)) fillAdjustable(rng, r, term, rate);
  if (std::string_view(kind.name) == "wild") {
    // Only the record's byte changes; the local type stays blank. A wild step loan thus gets no
    // step rows drawn for it.
    writeChar(r.bytes(), rq::loanType, rng.pick({' ', 'B', 'C', 'E', 'G', 'I', 'J', 'S', '1', '6', '9', 'R', 'Z'}));
    scramble(rng, r);
  }
  // Comes after the other fields are drawn, since a later set would write the field afresh and
  // lose the altered sign.
  if (rng.chance(15)) resign(rng, r);

  // a payment the caller fixes: near the engine's own, a little above or below it
  if (code == '2' || rng.chance(10)) {
    // The engine writes its results into the record it is given, so it works on a copy and r keeps
    // its inputs.
    Request ask = r;
    writeChar(ask.bytes(), rq::requestCode, '1');
    engine.call(ask);
    const std::int64_t own = ask.get(rq::payment);
    // For 914.74 this gives 823.26 to 1,189.16, with fractions of a cent dropped. If the engine
    // finds no payment, the result is one cent. The figure depends on the engine passed in, so
    // requests meant to be identical must be drawn with engines that agree on it.
    r.set(rq::payment, rng.chance(5) ? 0 : std::max<std::int64_t>(1, own * rng.in(90, 130) / 100));
  }
  return r;
}

}  // namespace kv::engine::testing
