#pragma once
/// The working values of one schedule run, shared by the period loop and the loans that hook into it.

#include "engine_call.hpp"

#include <array>
#include <cstdint>

namespace kv::engine {

using Premium = SDecimal<3, 2>;
using InsuranceRate = SDecimal<1, 4>;
using WideMoney = SDecimal<9, 2>;

inline constexpr Money kAllNines = Money::fromUnits(999999999);
inline constexpr std::size_t kStreamRows = 12;

struct ScheduleRun {
  Months period;
  Money balance;
  Rate currentRate;
  Money periodInterest;
  Money periodPrincipal;
  Premium premium;
  InsuranceRate insuranceRate;
  Months insuranceRowEnd;
  std::uint16_t insuranceRow = 0;
  std::uint16_t annualCounter = 0;
  std::uint16_t yearPosition = 0;
  std::array<Months, 12> yearStreamRows{};
  std::array<Premium, 12> yearPremiums{};  // the insurance written in this year's rows
  Months lastStreamCount;
  Money maxBalance = kAllNines;
  std::uint16_t stepRow = 1;  // the step row in force; insurance changes move streamCount too, so it counts apart

  // The totals and the payment stream in cents and periods, kept here during the run and written to the
  // record at its end. No run comes near their sizes (700 periods of at most 9,999,999.99), so plain sums
  // reduced once at the end equal the sums formed in the fields' own sizes.
  struct StreamRow {
    std::int64_t count = 0;
    std::int64_t amount = 0;
  };
  std::array<StreamRow, kStreamRows> stream{};
  std::int64_t totalPaid = 0;
  std::int64_t totalInsurance = 0;
  Money highestBalance;

  // rule-of-78s add-on: interest per remaining period-weight
  SDecimal<3, 8> addOnFactor;

  // adjustable-rate projection
  Months nextRateChange;
  Months nextPaymentChange;
  Rate rateStep;
  Rate rateCeiling;
  Money paymentCap = kAllNines;
  bool rateFinal = false;
  bool paymentFinal = false;
  Rate lastChangeRate;
  std::uint16_t stepRowIndex = 0;

  // special loans
  std::uint16_t gemLimit = 999;
  char equalActive = '0';
  Months equalChange;
  Money equalQualifying;
  Money equalFloor;
  Money subsidy;
};

/// streamCount + 1, never past the twelfth row.
inline void nextStreamRow(EngineCall& call) {
  if (call.streamCount.units() < static_cast<std::int64_t>(kStreamRows))
    call.streamCount = Months::fromUnits(call.streamCount.units() + 1);
}

}  // namespace kv::engine
