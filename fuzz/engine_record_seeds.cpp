// Writes the engine target's seeds: a request of every loan kind as the program sends it, and the requests
// other callers may send (other request codes, dates, insurance bases and rates, plan codes "02" and
// "S3", the graduated variants, rule-of-78s loans), each in the target's input order.
//   engine_record_seeds DIR
#include "engine_record_input.hpp"
#include "loan_kinds.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace kv::bench;
using namespace kv::bench::detail;

// The name becomes the seed's file name, so it has to be unique: a second seed of the same name
// would overwrite the first.
struct Seed {
  std::string name;
  Record record;
};

// The record is taken by value, here and in the helpers below, so a shared base such as `fixed`
// stays unchanged from one seed to the next.
Record withCode(Record r, char code) {
  writeChar(r, rq::requestCode, code);
  return r;
}

Record withText(Record r, const kv::TextField& f, std::string_view text) {
  writeText(r, f, text);
  return r;
}

// Each pair is a rate and its number of months, both as unscaled field units. Table rows count
// from 1, hence k + 1, and rows beyond the given ones keep what the record already held.
Record withInsuranceRates(Record r, char basis, const std::vector<std::pair<std::int64_t, std::int64_t>>& rows) {
  writeChar(r, rq::insuranceBasis, basis);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    set(r, rq::insuranceRates.at(k + 1, rq::insurance_row::rate), rows[k].first);
    set(r, rq::insuranceRates.at(k + 1, rq::insurance_row::months), rows[k].second);
  }
  return r;
}

// Ends the program when the name is unknown, so a renamed loan kind stops the run instead of
// quietly dropping a seed.
Record kindNamed(std::string_view name) {
  for (const LoanKind& kind : loanKinds()) {
    if (kind.name == name) return kind.record;
  }
  std::fprintf(stderr, "engine_record_seeds: no loan kind %.*s\n", static_cast<int>(name.size()), name.data());
  std::exit(1);
}

// Every loan kind comes first under its own name, then the variants, each built from a base record
// with a few fields changed.
std::vector<Seed> seeds() {
  std::vector<Seed> all;
  for (const LoanKind& kind : loanKinds()) all.push_back({std::string(kind.name), kind.record});
  const Record fixed = loan('B');
  Record paymentGiven = loan('2');
  set(paymentGiven, rq::payment, 91474);
  // Text views over the fields' own bytes, so that values such as "084" are written digit for
  // digit with their leading zero.
  const kv::TextField balloon{rq::balloonMonths.info}, term{rq::termMonths.info}, variant{rq::gpmVariant.info};
  const std::vector<Seed> others{
      {"fixed-2-payment-given", paymentGiven},
      {"fixed-A-prepaid-dates",
       [] {
         Record r = withDates(loan('A'), "010190", "031590");
         set(r, rq::prepaidFinanceCharge, 200000);
         return r;
       }()},
      {"fixed-balloon-084", withText(fixed, balloon, "084")},
      {"fixed-plan-02", withText(fixed, rq::planCode, "02")},
      {"fixed-deferment-S3", withText(fixed, rq::planCode, "S3")},
      {"fixed-insurance-none", withText(fixed, rq::insuranceBasis, " ")},
      {"fixed-insurance-L", withText(fixed, rq::insuranceBasis, "L")},
      {"fixed-insurance-A-rates", withInsuranceRates(fixed, 'A', {{5000, 120}, {2500, 120}, {1000, 120}})},
      {"fixed-insurance-F-rates-A", withInsuranceRates(loan('A'), 'F', {{7500, 60}, {0, 300}})},
      {"rule78", loan('B', 'R')},
      {"biweekly-term-700", withText(loan('B', 'B'), term, "700")},
      {"biweekly-A-dates", withDates(loan('A', 'B'), "123189", "011490")},
      {"buydown-adjustable", adjustable(withSteps(loan('B', 'C', 'X'), kBuydownSteps))},
      {"step-adjustable", adjustable(withSteps(loan('B', 'S', 'X'), kSplitSteps))},
      {"interest-only-step-adjustable-A", adjustable(withSteps(loan('A', 'J', 'X'), kSplitSteps))},
      {"adjustable-A", adjustable(loan('A', ' ', 'X'))},
      {"gpm-3-A-dates", withDates(loan('A', '3'), "020290", "040190")},
      {"gpm-variant-3", withText(loan('B', '0'), variant, "3")},
      {"gpm-variant-5-rate-12",
       [&] {
         Record r = withText(loan('B', '0'), variant, "5");
         set(r, rq::noteRate, 12000);
         return r;
       }()},
      {"gpm-plan-8", loan('B', '8')},
      {"equal-A", withCode(kindNamed("equal"), 'A')},
  };
  all.insert(all.end(), others.begin(), others.end());
  return all;
}

}  // namespace

// Returns 2 for a wrong argument count and 1 at the first file that cannot be written; seeds
// written before that stay in the directory.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: engine_record_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  for (const Seed& seed : seeds()) {
    // The schedule rows are left out here; recordFromInput puts them back as binary zeros.
    const std::vector<unsigned char> input = kv::fuzz::inputFromRecord(seed.record);
    std::ofstream out(dir / seed.name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    // A file that could not be opened is caught here too, since writing to an unopened stream
    // leaves it in a failed state.
    if (!out) {
      std::fprintf(stderr, "engine_record_seeds: cannot write %s\n", (dir / seed.name).c_str());
      return 1;
    }
  }
  return 0;
}
