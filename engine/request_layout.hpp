/*
 * Maps a flat byte record onto typed fields, so that code can reach an input or result by a
 * constant instead of a bare offset. Single values have offsets from the start of the record;
 * repeated groups are row sets, whose fields have offsets from the start of their own row.
 * Compile-time checks tie the two levels together: each row's fields must fill the row, the row
 * sizes must match the row sets, and the whole must fill the record. Moving or resizing a field
 * therefore means changing its neighbours and the matching layout list together.
 */
#pragma once
/// EngineRequest: the 16,473-byte record shared by the program and the engine, byte for byte.

#include "decimal/record.hpp"

#include <array>

namespace kv::engine::request {

inline constexpr std::size_t kSize = 16473;

using Money = SDecimal<7, 2>;
using LongMoney = SDecimal<11, 2>;
using Rate = SDecimal<2, 3>;
using Months = SDecimal<3, 0>;
using Term = UDecimal<3, 0>;

// clang-format off
//                                                               name                    offset length
inline constexpr auto requestCode           = text              ("requestCode",              0,  1);
// Display digits take one byte each, so three digits need three bytes.
inline constexpr auto termMonths            = display<3, 0, false>("termMonths",             1,  3);
inline constexpr auto balloonMonths         = display<3, 0, false>("balloonMonths",          4,  3);
inline constexpr auto planCode              = text              ("planCode",                 7,  2);
inline constexpr auto loanType              = text              ("loanType",                 9,  1);
inline constexpr auto insuranceBasis        = text              ("insuranceBasis",          10,  1);
inline constexpr auto adjustableFlag        = text              ("adjustableFlag",          11,  1);
inline constexpr auto gpmVariant            = display<1, 0, false>("gpmVariant",            12,  1);
// Packed digits sit two to a byte with the sign in the last half byte: 2 + 3 = 5 digits and a sign
// take 3 bytes.
inline constexpr auto altRate               = packed<2, 3, true>("altRate",                 13,  3);
inline constexpr auto altMonths             = packed<3, 0, true>("altMonths",               16,  2);
// A result lying among the inputs: clearing the schedule results must reach back to it.
inline constexpr auto subsidyTotal          = packed<7, 2, true>("subsidyTotal",            18,  5);
// Holds the byte that keeps noteRate at 24; without it the contiguity check fails.
inline constexpr auto reserved23            = reserved          ("reserved23",              23,  1);
inline constexpr auto noteRate              = packed<2, 3, true>("noteRate",                24,  3);
inline constexpr auto loanAmount            = packed<7, 2, true>("loanAmount",              27,  5);
inline constexpr auto payment               = packed<7, 2, true>("payment",                 32,  5);
inline constexpr auto prepaidFinanceCharge  = packed<7, 2, true>("prepaidFinanceCharge",    37,  5);
inline constexpr auto reserved42            = packed<2, 3, true>("reserved42",              42,  3);
inline constexpr auto annualPercentageRate  = packed<2, 3, true>("annualPercentageRate",    45,  3);
inline constexpr auto highestBalance        = packed<7, 2, true>("highestBalance",          48,  5);
inline constexpr auto totalInsurance        = packed<7, 2, true>("totalInsurance",          53,  5);
// Wider than a single amount because it is a sum: 700 payments of 9,999,999.99 come to
// 6,999,999,993.00, ten digits before the point. The schedule adds premiums to totalInsurance
// instead.
inline constexpr auto totalPaid             = packed<11, 2, true>("totalPaid",              58,  7);
inline constexpr auto streamCount           = packed<3, 0, true>("streamCount",             65,  2);
inline constexpr RowSet paymentStream{"paymentStream", 67, 9, 12};
// Row n starts at 175 + 23 x (n - 1), so row 360 is at 8432; the 700 rows end at 16275, where
// stepRows begins.
inline constexpr RowSet schedule{"schedule", 175, 23, 700};
inline constexpr RowSet stepRows{"stepRows", 16275, 8, 12};
inline constexpr RowSet insuranceRates{"insuranceRates", 16371, 5, 12};
inline constexpr auto aprDateFrom           = text              ("aprDateFrom",          16431,  6);
inline constexpr auto aprDateTo             = text              ("aprDateTo",            16437,  6);
inline constexpr auto armFirstPaymentChange = packed<3, 0, true>("armFirstPaymentChange", 16443,  2);
inline constexpr auto armPaymentFrequency   = packed<3, 0, true>("armPaymentFrequency",   16445,  2);
inline constexpr auto armMaxPaymentChange   = packed<2, 3, true>("armMaxPaymentChange",   16447,  3);
inline constexpr auto armMaxBalance         = packed<3, 0, true>("armMaxBalance",         16450,  2);
inline constexpr auto armRateFrequency      = packed<3, 0, true>("armRateFrequency",      16452,  2);
inline constexpr auto armRateDecreaseCap    = packed<2, 3, true>("armRateDecreaseCap",    16454,  3);
inline constexpr auto armRateIncreaseCap    = packed<2, 3, true>("armRateIncreaseCap",    16457,  3);
inline constexpr auto armMinRate            = packed<2, 3, true>("armMinRate",            16460,  3);
inline constexpr auto armMaxRate            = packed<2, 3, true>("armMaxRate",            16463,  3);
inline constexpr auto reserved16466         = reserved          ("reserved16466",        16466,  7);

/// paymentStream row: a run of equal payments.
namespace stream_row {
inline constexpr std::size_t kSize = 9;
inline constexpr auto count  = packed<3, 0, true>("count", 0, 2);
// The run's total, premiums included, not one payment: 12 periods of 500.00 with a 20.00 premium
// add up to 6,240.00.
inline constexpr auto amount = packed<11, 2, true>("amount", 2, 7);
inline constexpr std::array kLayout{count.info, amount.info};
static_assert(isContiguous(kLayout, kSize));
}  // namespace stream_row

/// schedule row n: period n.
namespace schedule_row {
inline constexpr std::size_t kSize = 23;
// Negative when the interest exceeds the payment: 500.00 paid against 520.00 interest gives
// -20.00, and the balance grows by 20.00.
inline constexpr auto principal = packed<7, 2, true>("principal", 0, 5);
// A small final residue may be moved from here to principal, which leaves the payment unchanged.
inline constexpr auto interest  = packed<7, 2, true>("interest", 5, 5);
inline constexpr auto insurance = packed<3, 2, true>("insurance", 10, 3);
// The balance after the period's extra payments. Those have no field in this row, so the balance
// can fall by more than the principal.
inline constexpr auto balance   = packed<7, 2, true>("balance", 13, 5);
// Principal plus interest; the premium is kept apart in insurance.
inline constexpr auto payment   = packed<7, 2, true>("payment", 18, 5);
inline constexpr std::array kLayout{principal.info, interest.info, insurance.info, balance.info, payment.info};
static_assert(isContiguous(kLayout, kSize));
}  // namespace schedule_row

/// stepRows row k: one rate step (or one leg of an adjustable rate path).
namespace step_row {
inline constexpr std::size_t kSize = 8;
// On a stepped loan, a zero rate in a row after the first ends the chain of steps.
inline constexpr auto rate        = packed<2, 3, true>("rate", 0, 3);
inline constexpr auto rateMonths  = packed<3, 0, true>("rateMonths", 3, 2);
// Sets the payment, while rateMonths sets how long it runs: 60 and 360 mean 60 periods at the
// payment of a 360-month loan.
inline constexpr auto amortMonths = packed<3, 0, true>("amortMonths", 5, 2);
// For steps after the first, R works the payment out from the remaining balance, and another value
// from the saved loan amount.
inline constexpr auto basis       = text("basis", 7, 1);
inline constexpr std::array kLayout{rate.info, rateMonths.info, amortMonths.info, basis.info};
static_assert(isContiguous(kLayout, kSize));
}  // namespace step_row

/// insuranceRates row k: an annual premium rate and the periods it applies.
namespace insurance_row {
inline constexpr std::size_t kSize = 5;
inline constexpr auto rate   = packed<1, 4, true>("rate", 0, 3);
inline constexpr auto months = packed<3, 0, true>("months", 3, 2);
inline constexpr std::array kLayout{rate.info, months.info};
static_assert(isContiguous(kLayout, kSize));
}  // namespace insurance_row
// clang-format on

static_assert(paymentStream.rowSize == stream_row::kSize && schedule.rowSize == schedule_row::kSize &&
              stepRows.rowSize == step_row::kSize && insuranceRates.rowSize == insurance_row::kSize);

// Presents a whole row set as one block, so the record check sees its full extent (12 x 9 = 108
// bytes for paymentStream) while the fields inside are checked per row.
inline constexpr FieldInfo rowsInfo(const RowSet& r) { return FieldInfo{r.name, r.offset, r.size(), Form::Text, 0}; }

// clang-format off
inline constexpr std::array kLayout{
    requestCode.info, termMonths.info, balloonMonths.info, planCode.info, loanType.info, insuranceBasis.info,
    adjustableFlag.info, gpmVariant.info, altRate.info, altMonths.info, subsidyTotal.info, reserved23.info,
    noteRate.info, loanAmount.info, payment.info, prepaidFinanceCharge.info, reserved42.info,
    annualPercentageRate.info, highestBalance.info, totalInsurance.info, totalPaid.info, streamCount.info,
    rowsInfo(paymentStream), rowsInfo(schedule), rowsInfo(stepRows), rowsInfo(insuranceRates), aprDateFrom.info,
    aprDateTo.info, armFirstPaymentChange.info, armPaymentFrequency.info, armMaxPaymentChange.info,
    armMaxBalance.info, armRateFrequency.info, armRateDecreaseCap.info, armRateIncreaseCap.info, armMinRate.info,
    armMaxRate.info, reserved16466.info};
// clang-format on
static_assert(isContiguous(kLayout, kSize), "EngineRequest: gap, overlap or a length that disagrees with its form");

}  // namespace kv::engine::request
