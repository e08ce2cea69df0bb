#pragma once
/// The period loop's own values during one schedule run; each special loan keeps its state beside its code.

#include "loan_request.hpp"

#include <array>
#include <cstdint>

namespace kv::engine {

using WideMoney = SDecimal<9, 2>;

inline constexpr Money kAllNines = Money::fromUnits(999999999);

struct ScheduleRun {
  Months period;
  Money balance;
  Rate currentRate;
  Money periodInterest;
  Money periodPrincipal;
  Premium premium;
  Months streamCount;  // the payment stream row in use
  Months lastStreamCount;
  std::uint16_t stepRow = 1;  // the step row in force; insurance changes move streamCount too, so it counts apart

  // The totals and the payment stream in cents and periods, kept here during the run and reduced to their
  // fields' sizes at its end. No run comes near their sizes (700 periods of at most 9,999,999.99), so plain
  // sums reduced once at the end equal the sums formed in the fields' own sizes.
  struct StreamSum {
    std::int64_t count = 0;
    std::int64_t amount = 0;
  };
  std::array<StreamSum, kStreamRows> stream{};
  std::int64_t totalPaid = 0;
  std::int64_t totalInsurance = 0;

  /// streamCount + 1, never past the twelfth row.
  void nextStreamRow() {
    if (streamCount.units() < static_cast<std::int64_t>(kStreamRows))
      streamCount = Months::fromUnits(streamCount.units() + 1);
  }
  void addToStream(std::int64_t k, std::int64_t periods, std::int64_t cents) {
    if (k < 1 || k > static_cast<std::int64_t>(kStreamRows)) return;
    StreamSum& row = stream[static_cast<std::size_t>(k - 1)];
    row.count += periods;
    row.amount += cents;
  }
};

}  // namespace kv::engine
