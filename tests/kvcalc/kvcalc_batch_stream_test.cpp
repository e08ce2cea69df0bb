// A batch streams: results come out in input order while the input is still being read, never more than the
// window's lines behind it, whatever the file's length.
#include "batch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace kv::kvcalc::testing {
namespace {

// A batch file made one line at a time as it is read, counting the loan lines handed out.
class LoanLines : public std::streambuf {
 public:
  explicit LoanLines(int loans) : loans_(loans) {}
  int handedOut() const { return handedOut_; }

 protected:
  int_type underflow() override {
    if (!headerGiven_) {
      line_ = "term,rate,amount\n";
      headerGiven_ = true;
    } else if (handedOut_ < loans_) {
      ++handedOut_;
      // every fifth line blank, every seventh refused: neither may upset the count or the order
      line_ = handedOut_ % 5 == 0   ? "\n"
              : handedOut_ % 7 == 0 ? "12,x,1000\n"
                                    : "12,12," + std::to_string(1000 + handedOut_) + "\n";
    } else {
      return traits_type::eof();
    }
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(line_[0]);
  }

 private:
  int loans_;
  int handedOut_ = 0;
  bool headerGiven_ = false;
  std::string line_;
};

// The results as they are written, checked against the input read so far.
class Results : public std::streambuf {
 public:
  explicit Results(const LoanLines& in) : in_(in) {}
  int mostAhead = 0;  ///< loan lines read but not yet written, at the most
  int lines = 0;
  bool inOrder = true;

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) put(s[i]);
    return n;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) put(traits_type::to_char_type(c));
    return c;
  }

 private:
  void put(char c) {
    if (c != '\n') {
      line_ += c;
      return;
    }
    if (lines > 0) {
      // the line numbers of results: 2, 3, 4, ... without the blank ones
      int expected = next_;
      while ((expected - 1) % 5 == 0) ++expected;
      inOrder = inOrder && line_.rfind(std::to_string(expected) + ",", 0) == 0;
      next_ = expected + 1;
      mostAhead = std::max(mostAhead, in_.handedOut() - (next_ - 2));
    }
    ++lines;
    line_.clear();
  }
  const LoanLines& in_;
  std::string line_;
  int next_ = 2;
};

TEST(KvcalcBatchStream, ReadsNoFurtherAheadThanTheWindow) {
  setenv("KORVALD_MODULE_PATH", KV_BIN_DIR, 0);
  constexpr int kLoans = 30000;
  for (const unsigned jobs : {1u, 3u}) {
    LoanLines lines(kLoans);
    std::istream in(&lines);
    Results results(lines);
    std::ostream out(&results);
    std::ostringstream err;
    BatchOptions options;
    options.jobs = jobs;
    EXPECT_EQ(runBatch(in, "stream", options, out, err), 2) << "the refused lines";
    EXPECT_EQ(lines.handedOut(), kLoans);
    EXPECT_EQ(results.lines, 1 + kLoans - kLoans / 5) << "the header and one line a loan";
    EXPECT_TRUE(results.inOrder);
    // the window's lines, and the blank lines between them that take no place in it
    const auto window = static_cast<int>(batchWindow(jobs));
    EXPECT_LE(results.mostAhead, window + window / 4 + 2) << jobs << " jobs";
    EXPECT_GT(results.mostAhead, 0);
  }
}

}  // namespace
}  // namespace kv::kvcalc::testing
