// Thousands of seeded random requests of every loan kind through the engine module, each result record compared
// byte for byte with the committed one: a digest of the whole record for every request and the full bytes of a
// sample, so that any change of a figure shows and a failing sample can be read field by field. The same requests
// go again with their seeded extra payments (every shape: once, a range, to payoff, every n-th), the periods'
// extras in the digest too. KV_UPDATE_GOLDEN=1 rewrites the files; review the diff before committing.
#include "loader/module_loader.hpp"
#include "request_fixture.hpp"

#include "random_requests.hpp"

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

constexpr int kRequests = 4000;
constexpr int kSampleEvery = 97;
const std::string kGoldenDir = std::string(KV_SOURCE_DIR) + "/tests/golden/engine/";

using testing::Engine;
using testing::kKindCount;
using testing::kKinds;
using testing::makeExtras;
using testing::makeRequest;
using testing::RowExtras;

std::uint64_t digestOf(ConstBytes bytes, std::uint64_t h = 0xcbf29ce484222325ULL) {
  for (unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ULL;  // FNV-1a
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

// Every request of the generator through `engine`, with its extras or without, against the files named `name`.
void expectCommittedRecords(const std::string& name, bool withExtras) {
  const Engine engine(KV_BIN_DIR);
  ASSERT_TRUE(engine.loaded()) << engine.error();
  const std::string digestFile = kGoldenDir + name + ".digest", sampleFile = kGoldenDir + name + ".sample";

  std::ostringstream digests, samples;
  for (int id = 0; id < kRequests; ++id) {
    Request r = makeRequest(engine, id);
    RowExtras rows{};
    std::uint64_t digest = 0;
    if (withExtras) {
      ASSERT_EQ(engine.call(r, makeExtras(id), rows), 0) << "request " << id;
      digest =
          digestOf(ConstBytes(reinterpret_cast<const unsigned char*>(rows.data()), sizeof rows), digestOf(r.bytes()));
    } else {
      engine.call(r);
      digest = digestOf(r.bytes());
    }
    char line[64];
    std::snprintf(line, sizeof line, "%05d %-26s %016llx\n", id, kKinds[id % kKindCount].name,
                  static_cast<unsigned long long>(digest));
    digests << line;
    std::string text;
    if (id % kSampleEvery == 0 ||
        (std::getenv("KV_GOLDEN_SHOW") != nullptr && std::atoi(std::getenv("KV_GOLDEN_SHOW")) == id)) {
      text = dump(r);
      if (withExtras)
        for (std::size_t n = 0; n < rows.size(); ++n)
          if (rows[n] != 0) text += "  extra[" + std::to_string(n + 1) + "] " + std::to_string(rows[n]) + '\n';
    }
    if (id % kSampleEvery == 0) samples << "record " << id << '\n' << text;
    // KV_GOLDEN_SHOW=id prints one record in full, to compare with the same run of an earlier build
    if (const char* show = std::getenv("KV_GOLDEN_SHOW"); show != nullptr && std::atoi(show) == id)
      std::printf("record %d\n%s", id, text.c_str());
  }

  if (const char* update = std::getenv("KV_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
    std::ofstream(digestFile, std::ios::binary) << digests.str();
    std::ofstream(sampleFile, std::ios::binary) << samples.str();
    GTEST_SKIP() << "golden records rewritten";
  }

  const std::string expectedDigests = readAll(digestFile);
  ASSERT_FALSE(expectedDigests.empty()) << "no golden " << digestFile << " (make it with KV_UPDATE_GOLDEN=1)";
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

  const auto expectedSamples = sampleRecords(readAll(sampleFile));
  const auto actualSamples = sampleRecords(samples.str());
  ASSERT_EQ(expectedSamples.size(), actualSamples.size());
  for (const auto& [id, text] : actualSamples)
    EXPECT_EQ(expectedSamples.at(id), text) << "record " << id << ":\n" << dumpDiff(expectedSamples.at(id), text);
}

TEST(GoldenRecords, EveryRandomRequestGivesTheCommittedRecord) { expectCommittedRecords("records", false); }

TEST(GoldenRecords, EveryRandomRequestWithExtrasGivesTheCommittedRecord) {
  expectCommittedRecords("records-extras", true);
}

}  // namespace
}  // namespace kv::engine
