/*
 * Builds the worksheets that the report tests print, with a fixed date, time and title so that the
 * expected bytes do not change from run to run. A loan starts as a worksheet holding the entry
 * data, takes on step, adjustable or equal terms if it has them, and is then computed by the
 * engine. That order matters: the computation reads the terms back out of the worksheet's screens,
 * so terms set afterwards would not reach the request. The finished worksheet carries both the
 * request bytes and the payment.
 */
#pragma once
// Loans for the report tests: a worksheet filled as the entry and term screens would leave it, and its request
// computed by the engine in process, the way the program fills it for a computation.

#include "worksheet.hpp"

#include "direct_services.hpp"
#include "request_fixture.hpp"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kv::worksheet::testing {

namespace e = screens::kva001;
namespace va = screens::kva001a;
namespace ab = screens::kva001b;
namespace eq = screens::kva001j;

struct StepTerms {
  std::int64_t rate, term, amort;  // thousandths of a percent, months, months
  char basis;
};

// The loans below fill this by position, and all members after the date share one type, so two
// values swapped, or a member moved, would still compile and quietly describe another loan.
struct AdjustableTerms {
  std::string_view indexUsed;
  std::string_view indexDate;  // MMDDYY
  std::int64_t indexRate, margin, increaseCap, maxRate, decreaseCap, minRate;
  std::int64_t firstRateChange, rateFrequency, firstPaymentChange, paymentFrequency;
  std::int64_t maxPaymentChange, maxBalance, projectedRate;
};

/// The entry data of a loan; amounts in cents, rates in thousandths of a percent.
struct LoanEntry {
  std::string_view description1, description2, description3;
  std::int64_t term, balloon, rate, amount;
  // Numbers of the boxes to tick. The list does not own its elements, so a LoanEntry is best built
  // in the call that uses it, as the loans below do.
  std::initializer_list<int> boxes = {};
};

/// A worksheet as the initialisation leaves it, then filled with the loan.
inline Worksheet worksheetWith(const LoanEntry& loan) {
  Worksheet sheet;
  sheet.entry.setField(e::kKeyLegend, "F5=FILE");
  sheet.entry.setUnits(e::kVersion, kVersionHundredths);
  // Rows count from 1. The first starts with basis "O" and the rest blank; `setSteps` later
  // overwrites just the rows it is given.
  for (int r = 1; r <= va::kRows; ++r) sheet.variableTerms.setField(va::basisField(r), r == 1 ? "O" : " ");
  sheet.entry.setField(e::kDescription1, loan.description1);
  sheet.entry.setField(e::kDescription2, loan.description2);
  sheet.entry.setField(e::kDescription3, loan.description3);
  sheet.entry.setUnits(e::kTerm, loan.term);
  sheet.entry.setUnits(e::kBalloon, loan.balloon);
  sheet.entry.setUnits(e::kRate, loan.rate);
  sheet.entry.setUnits(e::kAmount, loan.amount);
  for (int k : loan.boxes) sheet.entry.setField(e::boxField(k), "X");
  return sheet;
}

// Step 0 goes to row 1, and so on. There must be no more steps than `va::kRows`; rows past the
// last step keep what they held.
inline void setSteps(Worksheet& sheet, const std::vector<StepTerms>& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    sheet.variableTerms.setUnits(va::rateField(r), steps[i].rate);
    sheet.variableTerms.setUnits(va::rateTermField(r), steps[i].term);
    sheet.variableTerms.setUnits(va::amortField(r), steps[i].amort);
    sheet.variableTerms.setField(va::basisField(r), std::string(1, steps[i].basis));
  }
}

// Fills the terms but does not tick the adjustable box. The loan must name that box in its entry
// data, or `computeInProcess` leaves these terms out of the request.
inline void setAdjustable(Worksheet& sheet, const AdjustableTerms& t) {
  auto& c = sheet.adjustableTerms;
  c.setField(ab::kIndexUsed, t.indexUsed);
  c.setField(ab::kIndexDate, t.indexDate);
  c.setUnits(ab::kIndexRate, t.indexRate);
  c.setUnits(ab::kMargin, t.margin);
  c.setUnits(ab::kIncreaseCap, t.increaseCap);
  c.setUnits(ab::kMaxRate, t.maxRate);
  c.setUnits(ab::kDecreaseCap, t.decreaseCap);
  c.setUnits(ab::kMinRate, t.minRate);
  c.setUnits(ab::kFirstRateChange, t.firstRateChange);
  c.setUnits(ab::kRateFrequency, t.rateFrequency);
  c.setUnits(ab::kFirstPaymentChange, t.firstPaymentChange);
  c.setUnits(ab::kPaymentFrequency, t.paymentFrequency);
  c.setUnits(ab::kMaxPaymentChange, t.maxPaymentChange);
  c.setUnits(ab::kMaxBalance, t.maxBalance);
  c.setUnits(ab::kProjectedRate, t.projectedRate);
}

inline void setEqual(Worksheet& sheet, std::int64_t qualifyingRate, std::int64_t paymentChange) {
  sheet.equalTerms.setUnits(eq::kQualifyingRate, qualifyingRate);
  sheet.equalTerms.setUnits(eq::kPaymentChange, paymentChange);
}

/// The request the program sends for the worksheet ("B": the payment computed), run by the engine in process;
/// afterwards Payment Amount holds the payment, as after a computation.
inline void computeInProcess(Worksheet& sheet, char loanType) {
  namespace rq = engine::request;
  using engine::testing::Request;
  // Taken from the ticked box and not from `loanType`: the adjustable loan below is sent with a
  // blank type.
  const bool adjustable = sheet.ticked(box::kAdjustable);
  Request r = Request::loan('B', sheet.entry.field(e::kTerm), sheet.entry.units(e::kRate),
                            sheet.entry.units(e::kAmount), loanType);
  r.setText(rq::balloonMonths, sheet.entry.field(e::kBalloon));
  r.setText(rq::adjustableFlag, adjustable ? "X" : " ");
  if (loanType == 'C' || loanType == 'S' || loanType == 'J') {
    std::vector<engine::testing::StepRow> rows;
    // Sends every row of the screen, unused ones included, so a three-step loan still passes
    // `va::kRows` rows. The basis is the first character of its field.
    for (int k = 1; k <= va::kRows; ++k) {
      const auto& v = sheet.variableTerms;
      rows.push_back({v.units(va::rateField(k)), v.units(va::rateTermField(k)), v.units(va::amortField(k)),
                      v.field(va::basisField(k))[0]});
    }
    r.steps(rows);
  }
  if (loanType == 'E') {
    // `altRate` and `altMonths` are shared slots: here they carry the qualifying rate and the
    // payment change, in the adjustable block the projected rate and the first rate change. A loan
    // that was both would have them set twice.
    r.set(rq::altRate, sheet.equalTerms.units(eq::kQualifyingRate));
    r.set(rq::altMonths, sheet.equalTerms.units(eq::kPaymentChange));
  }
  if (adjustable) {
    const auto& c = sheet.adjustableTerms;
    r.set(rq::armRateDecreaseCap, c.units(ab::kDecreaseCap)).set(rq::armRateIncreaseCap, c.units(ab::kIncreaseCap));
    r.set(rq::armMinRate, c.units(ab::kMinRate)).set(rq::armMaxRate, c.units(ab::kMaxRate));
    r.set(rq::armMaxPaymentChange, c.units(ab::kMaxPaymentChange));
    r.set(rq::altMonths, c.units(ab::kFirstRateChange)).set(rq::armRateFrequency, c.units(ab::kRateFrequency));
    r.set(rq::armFirstPaymentChange, c.units(ab::kFirstPaymentChange));
    r.set(rq::armPaymentFrequency, c.units(ab::kPaymentFrequency)).set(rq::armMaxBalance, c.units(ab::kMaxBalance));
    r.set(rq::altRate, c.units(ab::kProjectedRate));
  }
  engine::testing::DirectServices services;
  r.run(services);
  // Has to follow the run, so that the worksheet receives the bytes as the engine left them,
  // schedule included. `sheet.request` must be at least as long as the request.
  std::copy(r.bytes().begin(), r.bytes().end(), sheet.request.begin());
  sheet.entry.setUnits(e::kPayment, r.get(rq::payment));
}

inline constexpr std::string_view kDate = "07/04/95";
inline constexpr std::string_view kTime = "09:05:03";
// Padded with two blanks to the 40 columns the heading gives the title, which lets a test compare
// the whole field.
inline constexpr std::string_view kTitleSetting = "FIRST SAVINGS AND LOAN OF EXAMPLEVILLE  ";

/// The loans the report tests print.
inline Worksheet fixedLoan() {
  Worksheet sheet = worksheetWith({"FIXED RATE PURCHASE, 30 YEARS", "123 MAIN STREET", "", 360, 0, 7125, 15000000});
  computeInProcess(sheet, ' ');
  return sheet;
}

inline Worksheet stepLoan() {
  Worksheet sheet = worksheetWith(
      {"STEP RATE, THREE STEPS", "", "RECAST AFTER THE FIRST YEAR", 360, 0, 10500, 10000000, {box::kStepRate}});
  // The terms add up to the loan's: 12 + 12 + 336 = 360 months. The last step's 10.500 % is also
  // the rate on the entry screen.
  setSteps(sheet, {{8500, 12, 360, 'O'}, {9500, 12, 360, 'R'}, {10500, 336, 336, 'R'}});
  computeInProcess(sheet, 'S');
  return sheet;
}

inline Worksheet adjustableLoan() {
  // 7.125 % on $120,000.00. The maximum rate set below, 13.125 %, lies 6 points above the starting
  // rate and the increase cap is 2.000 %, which is the 2/6 of the description.
  Worksheet sheet = worksheetWith({"ONE YEAR ADJUSTABLE", "CAPS 2/6", "", 360, 0, 7125, 12000000, {box::kAdjustable}});
  setAdjustable(sheet,
                {"ONE YEAR TREASURY", "010590", 5000, 2750, 2000, 13125, 2000, 5000, 12, 12, 12, 12, 7500, 125, 9000});
  computeInProcess(sheet, ' ');
  return sheet;
}

inline Worksheet equalLoan() {
  Worksheet sheet = worksheetWith({"EQUAL LOAN, TAKE ONE", "", "", 360, 0, 10500, 10000000, {box::kEqual}});
  // A qualifying rate of 8.000 % against the entry rate of 10.500 %, with 13 as the payment
  // change. The ticked box alone would not send them; the type 'E' does.
  setEqual(sheet, 8000, 13);
  computeInProcess(sheet, 'E');
  return sheet;
}

}  // namespace kv::worksheet::testing
