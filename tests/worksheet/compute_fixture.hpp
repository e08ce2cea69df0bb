#pragma once
// A program on the virtual terminal with one loan in its worksheet, for the engine call and the viewer.

#include "computation.hpp"
#include "program.hpp"
#include "request_fill.hpp"
#include "viewer.hpp"

#include "screen/keys.hpp"
#include "screen/virtual_terminal.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kv::worksheet::testing {

namespace rq = engine::request;
namespace key = screen::key;

/// The keys the program declares at its initialising call.
inline constexpr std::array<screen::KeyCode, 9> kProgramExitKeys{
    key::kF1, key::kF2, key::kF3, key::kF4, key::kF5, key::kF10, key::kPageUp, key::kEnd, key::kPageDown};

/// One row of the variable terms.
struct Step {
  std::int64_t rateUnits, rateMonths, amortMonths;
  char basis;
};

/// One engine call as the engine received it.
struct EngineCallSeen {
  char requestCode;
  std::int64_t payment;  // the request's payment when the call was made
  std::array<unsigned char, rq::kSize> before;
  std::array<unsigned char, rq::kSize> after;
};

// Under AddressSanitizer dlclose leaves modules mapped, so the release cannot be seen there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kReleaseObservable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kReleaseObservable = false;
#else
inline constexpr bool kReleaseObservable = true;
#endif
#else
inline constexpr bool kReleaseObservable = true;
#endif

/// True while KORVALD1.so is mapped into this process.
inline bool engineModuleMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("KORVALD1.so") != std::string::npos) return true;
  }
  return false;
}

class ComputeFixture : public ::testing::Test {
 protected:
  ComputeFixture() {
    if (const char* p = std::getenv("KORVALD_MODULE_PATH")) savedModulePath_ = p;
    ::setenv("KORVALD_MODULE_PATH", KV_BIN_DIR, 1);
    program.settings.printer = (std::filesystem::temp_directory_path() / "kv_compute_test.prn").string();
  }
  ~ComputeFixture() override {
    if (savedModulePath_) {
      ::setenv("KORVALD_MODULE_PATH", savedModulePath_->c_str(), 1);
    } else {
      ::unsetenv("KORVALD_MODULE_PATH");
    }
  }

  screen::VirtualTerminal vt;
  screen::ScreenService screens{vt, kProgramExitKeys, [] { return std::uint64_t{500000}; }};
  Worksheet sheet;
  services::KeyedFile helpFile;
  Program program{screens, sheet, helpFile, Settings{}};
  std::vector<EngineCallSeen> calls;

  void enterLoan(std::string_view term, std::int64_t rateUnits, std::int64_t amountCents, std::int64_t paymentCents = 0,
                 std::initializer_list<int> boxes = {}) {
    using namespace screens::kva001;
    sheet.entry.setField(kDescription1, "FIRST LINE OF THE LOAN");
    sheet.entry.setField(kDescription2, "second line");
    sheet.entry.setField(kDescription3, "third line");
    sheet.entry.setField(kTerm, term);
    sheet.entry.setField(kBalloon, "000");
    sheet.entry.setUnits(kRate, rateUnits);
    sheet.entry.setUnits(kAmount, amountCents);
    sheet.entry.setUnits(kPayment, paymentCents);
    for (int k = 1; k <= box::kCount; ++k) sheet.entry.setField(boxField(k), " ");
    for (int k : boxes) sheet.entry.setField(boxField(k), "X");
  }

  void enterSteps(std::initializer_list<Step> steps) {
    using namespace screens::kva001a;
    for (int r = 1; r <= kRows; ++r) {
      sheet.variableTerms.setUnits(rateField(r), 0);
      sheet.variableTerms.setUnits(rateTermField(r), 0);
      sheet.variableTerms.setUnits(amortField(r), 0);
      sheet.variableTerms.setField(basisField(r), r == 1 ? "O" : " ");
    }
    int r = 1;
    for (const Step& s : steps) {
      sheet.variableTerms.setUnits(rateField(r), s.rateUnits);
      sheet.variableTerms.setUnits(rateTermField(r), s.rateMonths);
      sheet.variableTerms.setUnits(amortField(r), s.amortMonths);
      sheet.variableTerms.setField(basisField(r), std::string(1, s.basis));
      ++r;
    }
  }

  /// Complete adjustable-rate terms, every field a different figure.
  void enterAdjustableTerms() {
    using namespace screens::kva001b;
    screen::ScreenControl& b = sheet.adjustableTerms;
    b.setField(kIndexUsed, "ONE YEAR TREASURY");
    b.setField(kIndexDate, "061589");
    b.setUnits(kIndexRate, 5000);
    b.setUnits(kMargin, 2750);
    b.setUnits(kIncreaseCap, 2000);
    b.setUnits(kMaxRate, 15500);
    b.setUnits(kDecreaseCap, 1500);
    b.setUnits(kMinRate, 6250);
    b.setUnits(kFirstRateChange, 12);
    b.setUnits(kRateFrequency, 24);
    b.setUnits(kFirstPaymentChange, 13);
    b.setUnits(kPaymentFrequency, 36);
    b.setUnits(kMaxPaymentChange, 7500);
    b.setUnits(kMaxBalance, 125);
    b.setUnits(kProjectedRate, 9875);
  }

  void enterEqualTerms(std::int64_t rateUnits, std::int64_t change) {
    sheet.equalTerms.setUnits(screens::kva001j::kQualifyingRate, rateUnits);
    sheet.equalTerms.setUnits(screens::kva001j::kPaymentChange, change);
  }

  /// Every call goes to the real module, loaded by name, and is recorded; the module must be
  /// loaded for the call only.
  EngineEntry recordingEngine() {
    return [this](unsigned char* request) {
      EngineCallSeen seen{};
      const ConstBytes r(request, rq::kSize);
      seen.requestCode = readChar(r, rq::requestCode);
      seen.payment = read(r, rq::payment).units();
      std::copy(r.begin(), r.end(), seen.before.begin());
      if (kReleaseObservable) {
        EXPECT_FALSE(engineModuleMapped()) << "KORVALD1 was still loaded before call " << calls.size() + 1;
      }
      callEngineModule(request);
      if (kReleaseObservable) {
        EXPECT_FALSE(engineModuleMapped()) << "KORVALD1 was not released after call " << calls.size() + 1;
      }
      std::copy(r.begin(), r.end(), seen.after.begin());
      calls.push_back(seen);
    };
  }

  std::string requestCodes() const {
    std::string s;
    for (const auto& c : calls) s += c.requestCode;
    return s;
  }

  ComputeOutcome compute(std::string_view keys = {}) {
    vt.type(keys);
    return computeLoan(program, recordingEngine());
  }

  /// Computes with the real engine, then views with `keys`; true when the viewer returned by itself,
  /// false when it was still waiting for a key when they ran out.
  bool computeAndView(std::string_view keys) {
    EXPECT_EQ(compute(), ComputeOutcome::Computed);
    return view(keys);
  }

  bool view(std::string_view keys) {
    vt.type(keys);
    try {
      viewSchedule(program);
      return true;
    } catch (const screen::InputClosed&) {
      return false;
    }
  }

  std::int64_t paymentAmount() const { return sheet.entry.units(screens::kva001::kPayment); }
  std::int64_t requestPayment() const { return read(ConstBytes(sheet.request), rq::payment).units(); }

  std::string row(int r) const {
    std::string s = vt.textAt(r, 1, screen::kCols);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

 private:
  std::optional<std::string> savedModulePath_;
};

}  // namespace kv::worksheet::testing
