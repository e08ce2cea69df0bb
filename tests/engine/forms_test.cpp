// The kernels against the reference forms in one build: each seeded random request of every loan kind computed
// both ways, with and without its extra payments, must give the same record byte for byte and the same extras.
// (scripts/reference_check.sh holds a build without kernels to the default build the same way.)
#include "direct_services.hpp"
#include "dispatch.hpp"
#include "random_requests.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kv::engine::testing {
namespace {

using Extras = std::array<std::int64_t, static_cast<std::size_t>(kMaxPeriods)>;

// The record and the extras a call leaves, or the record as sent when it throws (the module's entry clears it then).
struct Outcome {
  Request record;
  Extras extras{};
  bool threw = false;
};

Outcome computed(const Request& sent, const std::vector<korvald1_extra>* extras, Forms forms) {
  Outcome out{sent};
  DirectServices services;
  try {
    if (extras == nullptr) {
      runRequest(out.record.bytes(), services, forms);
    } else {
      std::vector<ExtraPayment> list;
      for (const korvald1_extra& e : *extras)
        list.push_back(ExtraPayment{Money::fromUnits(e.amount_cents), e.first_period, e.last_period, e.every});
      runRequest(out.record.bytes(), services, std::move(list), out.extras, forms);
    }
  } catch (...) {
    out.threw = true;
  }
  return out;
}

void expectSameBothWays(bool withExtras) {
  const Engine engine(KV_BIN_DIR);
  ASSERT_TRUE(engine.loaded()) << engine.error();
  int differing = 0;
  std::string first;
  for (int id = 0; id < 3000; ++id) {
    const Request sent = makeRequest(engine, id);
    const std::vector<korvald1_extra> extras = makeExtras(id);
    const std::vector<korvald1_extra>* given = withExtras ? &extras : nullptr;
    const Outcome kernels = computed(sent, given, Forms::Kernels);
    const Outcome reference = computed(sent, given, Forms::Reference);
    const bool same =
        kernels.threw == reference.threw && kernels.extras == reference.extras &&
        std::equal(kernels.record.bytes().begin(), kernels.record.bytes().end(), reference.record.bytes().begin());
    if (!same && ++differing <= 10) first += " " + std::to_string(id) + " (" + kKinds[id % kKindCount].name + ")";
  }
  EXPECT_EQ(differing, 0) << "requests whose kernels and reference forms differ (the first 10):" << first;
}

TEST(Forms, TheKernelsGiveTheReferenceFormsRecords) { expectSameBothWays(false); }

TEST(Forms, TheKernelsGiveTheReferenceFormsRecordsWithExtras) { expectSameBothWays(true); }

}  // namespace
}  // namespace kv::engine::testing
