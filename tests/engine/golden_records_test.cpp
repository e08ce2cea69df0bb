// Thousands of seeded random requests of every loan kind through the engine module, each result record compared
// byte for byte with the committed one: a digest of the whole record for every request and the full bytes of a
// sample, so that any change of a figure shows and a failing sample can be read field by field.
// KV_UPDATE_GOLDEN=1 rewrites both files; review the diff before committing.
#include "loader/module_loader.hpp"
#include "request_fixture.hpp"

#include "seeded_rng.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#ifndef KV_SOURCE_DIR
#error "KV_SOURCE_DIR must name the source tree"
#endif

namespace kv::engine {
namespace {

using testing::Request;
namespace rq = request;
namespace st = rq::step_row;
namespace ir = rq::insurance_row;

constexpr int kRequests = 4000;
constexpr int kSampleEvery = 97;
const std::string kDigestFile = std::string(KV_SOURCE_DIR) + "/tests/golden/engine/records.digest";
const std::string kSampleFile = std::string(KV_SOURCE_DIR) + "/tests/golden/engine/records.sample";

using testing::Rng;

struct Kind {
  const char* name;
  char type;
  bool adjustable;
};

// clang-format off
const Kind kKinds[] = {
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
constexpr int kKindCount = static_cast<int>(sizeof kKinds / sizeof kKinds[0]);

std::string threeDigits(std::int64_t n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(n % 1000));
  return buf;
}

std::int64_t amountCents(Rng& rng) {
  const std::int64_t digits = rng.in(4, 9);
  std::int64_t top = 1;
  for (std::int64_t d = 0; d < digits; ++d) top *= 10;
  return rng.in(top / 10, top - 1);
}

std::string date(Rng& rng) {
  const int month = static_cast<int>(rng.in(1, 12));
  const int day = static_cast<int>(rng.in(1, 28));
  const int year = static_cast<int>(rng.in(80, 99));
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", month, day, year);
  return buf;
}

void fillSteps(Rng& rng, Request& r, std::int64_t term, std::int64_t rate) {
  const std::int64_t steps = rng.in(1, 5);
  std::int64_t used = 0;
  for (std::int64_t k = 1; k <= steps; ++k) {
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

void fillAdjustable(Rng& rng, Request& r, std::int64_t term, std::int64_t rate) {
  writeChar(r.bytes(), rq::adjustableFlag, rng.chance(90) ? 'X' : 'Y');
  r.set(rq::altRate, rng.chance(10) ? 0 : std::max<std::int64_t>(100, rate + rng.in(-5000, 6000)));
  const std::int64_t first = rng.pick({0L, 6L, 12L, 12L, 24L, 36L, 60L, term, rng.in(1, term + 24)});
  r.set(rq::altMonths, first);
  r.set(rq::armRateFrequency, rng.pick({0L, 6L, 12L, 12L, 24L, rng.in(1, 60)}));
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
void scramble(Rng& rng, Request& r) {
  // clang-format off
  const FieldInfo fields[] = {rq::payment.info, rq::noteRate.info, rq::altRate.info, rq::altMonths.info,
                              rq::loanAmount.info, rq::gpmVariant.info, rq::insuranceBasis.info,
                              rq::balloonMonths.info, rq::prepaidFinanceCharge.info, rq::armMaxRate.info,
                              rq::stepRows.at(1, st::rateMonths).info, rq::insuranceRates.at(1, ir::rate).info};
  // clang-format on
  for (int n = 0, count = static_cast<int>(rng.in(1, 4)); n < count; ++n) {
    const FieldInfo f = rng.pick(fields);
    const std::size_t at = f.offset + static_cast<std::size_t>(rng.in(0, static_cast<std::int64_t>(f.length) - 1));
    r.bytes()[at] = static_cast<unsigned char>(rng.next());
  }
}

// A few packed inputs given another valid sign nibble (A, B, E or F): valid, yet not as the engine writes them.
void resign(Rng& rng, Request& r) {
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
    last = static_cast<unsigned char>((last & 0xF0) | rng.pick({0xA, 0xB, 0xE, 0xF}));
  }
}

class Engine {
 public:
  Engine() : module_(loader::Module::load("KORVALD1", {KV_BIN_DIR})) {}
  bool loaded() const { return static_cast<bool>(module_); }
  std::string error() const { return module_ ? std::string() : module_.error(); }
  void call(Request& r) const { module_.call(r.bytes().data()); }

 private:
  loader::Module module_;
};

Request makeRequest(const Engine& engine, int id) {
  Rng rng(0x4b4f5256414c4431ULL ^ static_cast<std::uint64_t>(id) * 0x100000001b3ULL);
  const Kind& kind = kKinds[id % kKindCount];
  const char type = kind.type == '2' ? rng.pick({'1', '2', '3', '4', '5'}) : kind.type;

  std::int64_t term = rng.chance(55) ? rng.pick({60L, 120L, 180L, 240L, 300L, 360L, 360L}) : rng.in(1, 480);
  if (kind.type == 'B' && kind.adjustable && rng.chance(40)) term = rng.pick({36L, 48L, 60L, 72L});
  if (kind.type == 'R') term = rng.in(6, 360);
  std::int64_t rate = rng.chance(2) ? 0 : rng.in(500, 18000);
  if (kind.type == 'R' && rng.chance(30)) rate = rng.in(15000, 19999);
  // graduated plans have factors only on the table rates and for their two terms
  if (type >= '1' && type <= '5' && rng.chance(80)) {
    rate = 8000 + 125 * rng.in(0, 80);
    term = rng.pick({180L, 360L, 360L});
  }
  std::int64_t amount = amountCents(rng);
  if (kind.type == 'R' && rng.chance(30)) amount = rng.in(100000000, 999999999);

  const char code = rng.pick({'B', 'B', 'B', 'A', 'A', 'A', 'A', '1', '2', '2', 'Z'});
  Request r = Request::loan(code, threeDigits(term), rate, amount, type);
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
  if (rng.chance(5)) writeChar(r.bytes(), TextField{rq::gpmVariant.info}, rng.pick({'3', '5', '1', 'x'}));
  if (rng.chance(30)) r.set(rq::prepaidFinanceCharge, rng.in(0, amount / 20));
  if (rng.chance(35)) {
    const std::string from = date(rng);
    std::string to = from;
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
    writeChar(r.bytes(), rq::loanType, rng.pick({' ', 'B', 'C', 'E', 'G', 'I', 'J', 'S', '1', '6', '9', 'R', 'Z'}));
    scramble(rng, r);
  }
  if (rng.chance(15)) resign(rng, r);

  // a payment the caller fixes: near the engine's own, a little above or below it
  if (code == '2' || rng.chance(10)) {
    Request ask = r;
    writeChar(ask.bytes(), rq::requestCode, '1');
    engine.call(ask);
    const std::int64_t own = ask.get(rq::payment);
    r.set(rq::payment, rng.chance(5) ? 0 : std::max<std::int64_t>(1, own * rng.in(90, 130) / 100));
  }
  return r;
}

std::uint64_t digestOf(ConstBytes bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a
  for (unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ULL;
  return h;
}

std::string hex(ConstBytes bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string s;
  for (unsigned char b : bytes) {
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

// Every field by name as hex; runs of repeated rows collapse, so the dump is short yet loses no byte.
std::string dump(const Request& r) {
  std::ostringstream out;
  const RowSet sets[] = {rq::paymentStream, rq::schedule, rq::stepRows, rq::insuranceRates};
  for (const FieldInfo& f : rq::kLayout) {
    const RowSet* rows = nullptr;
    for (const RowSet& s : sets)
      if (s.offset == f.offset) rows = &s;
    if (rows == nullptr) {
      out << "  " << f.name << ' ' << hex(r.bytes().subspan(f.offset, f.length)) << '\n';
      continue;
    }
    std::string previous;
    std::size_t runFrom = 0;
    const auto closeRun = [&](std::size_t last) {
      if (runFrom != 0 && last > runFrom) out << "  " << rows->name << '[' << runFrom + 1 << ".." << last << "] same\n";
    };
    for (std::size_t n = 1; n <= rows->count; ++n) {
      const std::string row = hex(r.bytes().subspan(rows->row(n).offset, rows->rowSize));
      if (n > 1 && row == previous) {
        if (runFrom == 0) runFrom = n - 1;
        continue;
      }
      closeRun(n - 1);
      runFrom = 0;
      out << "  " << rows->name << '[' << n << "] " << row << '\n';
      previous = row;
    }
    closeRun(rows->count);
  }
  return out.str();
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::map<std::string, std::string> sampleRecords(const std::string& text) {
  std::map<std::string, std::string> records;
  std::istringstream in(text);
  std::string line, id;
  while (std::getline(in, line)) {
    if (line.rfind("record ", 0) == 0) id = line.substr(7);
    else if (!id.empty()) records[id] += line + '\n';
  }
  return records;
}

// The lines of two dumps that differ, for a failure message.
std::string dumpDiff(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string le, la, out;
  while (std::getline(e, le) && std::getline(a, la))
    if (le != la) out += "    expected" + le + "\n    actual  " + la + '\n';
  return out;
}

TEST(GoldenRecords, EveryRandomRequestGivesTheCommittedRecord) {
  const Engine engine;
  ASSERT_TRUE(engine.loaded()) << engine.error();

  std::ostringstream digests, samples;
  for (int id = 0; id < kRequests; ++id) {
    Request r = makeRequest(engine, id);
    engine.call(r);
    char line[64];
    std::snprintf(line, sizeof line, "%05d %-26s %016llx\n", id, kKinds[id % kKindCount].name,
                  static_cast<unsigned long long>(digestOf(r.bytes())));
    digests << line;
    if (id % kSampleEvery == 0) samples << "record " << id << '\n' << dump(r);
    // KV_GOLDEN_SHOW=id prints one record in full, to compare with the same run of an earlier build
    if (const char* show = std::getenv("KV_GOLDEN_SHOW"); show != nullptr && std::atoi(show) == id)
      std::printf("record %d\n%s", id, dump(r).c_str());
  }

  if (const char* update = std::getenv("KV_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
    std::ofstream(kDigestFile, std::ios::binary) << digests.str();
    std::ofstream(kSampleFile, std::ios::binary) << samples.str();
    GTEST_SKIP() << "golden records rewritten";
  }

  const std::string expectedDigests = readAll(kDigestFile);
  ASSERT_FALSE(expectedDigests.empty()) << "no golden " << kDigestFile << " (make it with KV_UPDATE_GOLDEN=1)";
  std::istringstream e(expectedDigests), a(digests.str());
  std::string le, la;
  int differing = 0;
  std::string first, ids;
  while (std::getline(a, la)) {
    std::getline(e, le);
    if (le == la) continue;
    if (++differing <= 20) first += "  expected " + le + "\n  actual   " + la + '\n';
    ids += ' ' + la.substr(0, la.find(' '));
  }
  EXPECT_EQ(differing, 0) << "records that differ (the first 20):\n"
                          << first << "all:" << ids << "\n(KV_GOLDEN_SHOW=id prints one in full)";

  const auto expectedSamples = sampleRecords(readAll(kSampleFile));
  const auto actualSamples = sampleRecords(samples.str());
  ASSERT_EQ(expectedSamples.size(), actualSamples.size());
  for (const auto& [id, text] : actualSamples)
    EXPECT_EQ(expectedSamples.at(id), text) << "record " << id << ":\n" << dumpDiff(expectedSamples.at(id), text);
}

}  // namespace
}  // namespace kv::engine
