// Writes the factor file KORVALD.002: the yearly factors of graduated plans 1 to 5 for every rate on the
// eighth-percent grid from 1.000 % to 25.000 %, for 180- and 360-month terms.

#include "gpm_rule.hpp"
#include "services/factor_record.hpp"
#include "services/keyed_file_writer.hpp"

#include <array>
#include <iostream>
#include <string_view>

namespace {

namespace fr = kv::services::factor_record;

struct Plan {
  std::string_view code;
  // Growth as a fraction, then the years it lasts: {41, 40, 5} is 41 / 40 = 1.025, or 2.5 % a year
  // for five years. Whole numbers keep the rule exact.
  kv::tools::GraduationPlan rule;
};

// Payment rising 2.5 %, 5 % and 7.5 % a year for five years, 2 % and 3 % for ten, then level.
constexpr std::array kPlans{
    Plan{"11", {41, 40, 5}},  Plan{"12", {21, 20, 5}},    Plan{"13", {43, 40, 5}},
    Plan{"14", {51, 50, 10}}, Plan{"15", {103, 100, 10}},
};
constexpr std::array kTerms{180, 360};
constexpr int kFirstRate = 1000;
constexpr int kLastRate = 25000;
// Rates are in thousandths of a percent, so 125 is an eighth. The grid has (25000 - 1000) / 125 +
// 1 = 193 rates, which makes 5 x 2 x 193 = 1930 records.
constexpr int kRateStep = 125;

// Adds the records by plan, then term, then rising rate, and stops at the first one that cannot be
// made or added, returning its status.
kv::services::FileStatus addRecords(kv::services::KeyedFileWriter& writer) {
  using kv::services::FileStatus;
  for (const Plan& plan : kPlans) {
    for (const int term : kTerms) {
      for (int rate = kFirstRate; rate <= kLastRate; rate += kRateStep) {
        std::array<unsigned char, fr::kSize> record{};
        const kv::Bytes r{record};
        kv::writeText(r, fr::planCode, plan.code);
        kv::write(r, fr::noteRate, decltype(fr::noteRate)::Value::fromUnits(rate));
        kv::write(r, fr::termMonths, decltype(fr::termMonths)::Value::fromUnits(term));
        const auto factors =
            kv::tools::yearFactors(plan.rule, rate, term, static_cast<int>(fr::kYears), fr::Factor::kFracDigits);
        for (std::size_t year = 1; year <= fr::kYears; ++year) {
          // Years count from 1 in the record and from 0 in `factors`.
          const std::int64_t f = factors[year - 1];
          // A factor must be positive and below the field's modulus to fit its digits; one outside
          // that range ends the run before it is stored.
          if (f <= 0 || f >= fr::Factor::kModulus) return FileStatus::LogicError;
          kv::write(r, fr::kYearRows.at(year, fr::factor), fr::Factor::fromUnits(f));
        }
        kv::writeText(r, fr::unused, "");
        if (const FileStatus s = writer.add(r); s != FileStatus::Ok) return s;
      }
    }
  }
  return FileStatus::Ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: factor_file KORVALD.002\n";
    return 2;
  }
  try {
    kv::services::KeyedFileWriter writer({fr::kSize, fr::kKeyLength});
    kv::services::FileStatus status = addRecords(writer);
    // The path is touched only after all records have been added, so a failure while building them
    // leaves an existing file as it was. Exit status 2 means wrong usage, 1 a failure.
    if (status == kv::services::FileStatus::Ok) status = writer.write(argv[1]);
    if (status != kv::services::FileStatus::Ok) {
      std::cerr << "factor_file: status " << kv::services::statusCode(status) << " writing " << argv[1] << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "factor_file: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
