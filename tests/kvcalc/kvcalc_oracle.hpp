/*
 * Turns a plain description of a loan into an engine request, runs it, and compares the finished
 * record with kvcalc's JSON. A caller sets at least rate and amount, passes the loan to oracle and
 * hands the returned request to expectJsonMatches. Money and rates travel as whole numbers of
 * their last decimal, so a printed figure is compared by dropping its point, with no rounding in
 * between.
 */
#pragma once
// The engine run in process on a request filled the way the worksheet fills it: the figures kvcalc must print.

#include "direct_services.hpp"
#include "request_fixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kv::kvcalc::testing {

namespace rq = engine::request;
using engine::testing::DirectServices;
using engine::testing::Request;
using engine::testing::StepRow;

// Read by oracle only when the loan is marked adjustable. The fields are whole units of the record
// fields they are copied to.
struct ArmTerms {
  std::int64_t decreaseCap = 0, increaseCap = 0, minRate = 0, maxRate = 0, maxPaymentChange = 0;
  std::int64_t firstRateChange = 0, rateFrequency = 0, firstPaymentChange = 0, paymentFrequency = 0;
  std::int64_t maxBalance = 0, projectedRate = 0;
};

// The defaults describe a 360-month fixed loan without balloon, but rate and amount start at 0 and
// are for the caller to set: 10500 is 10.500 % and 10000000 is 100000.00. Term and balloon are
// text of three digits, as in the record.
struct OracleLoan {
  const char* term = "360";
  const char* balloon = "000";
  std::int64_t rate = 0, amount = 0;
  char type = ' ';
  bool adjustable = false;
  std::vector<StepRow> steps = {};                     // rows 1.. of the variable terms; the rest go over cleared
  std::int64_t qualifyingRate = 0, paymentChange = 0;  // EQUAL
  ArmTerms arm = {};
  std::int64_t enteredPayment = 0;  // kept after the engine's own payment differed from it
  bool apr = false;
  std::int64_t prepaid = 0;
  const char* loanDate = "000000";
  const char* firstPayment = "000000";
  char insuranceBasis = '\0';                                              // binary zero, as the program leaves it
  std::vector<std::pair<std::int64_t, std::int64_t>> insuranceRates = {};  // rate (4 decimals), months
};

/// The request after the engine computed the loan: one "B" (or "A"), or "1" then "2" for an entered payment.
inline Request oracle(const OracleLoan& o) {
  // The 'B' is provisional; the request code is written again before each run below.
  Request r = Request::loan('B', o.term, o.rate, o.amount, o.type);
  r.setText(rq::balloonMonths, o.balloon);
  writeChar(r.bytes(), rq::adjustableFlag, o.adjustable ? 'X' : ' ');
  if (o.type == 'C' || o.type == 'S' || o.type == 'J') {
    std::vector<StepRow> rows = o.steps;
    // Padding to twelve rows clears the unused part of the table explicitly: with three steps,
    // nine zero rows follow. Entries past the twelfth would be dropped.
    rows.resize(12, StepRow{0, 0, 0, ' '});
    r.steps(rows);
  }
  // The fields altRate and altMonths serve two types. Here they hold the EQUAL terms; in the
  // adjustable block they hold the projected rate and the first rate change, which win if both
  // apply, being written later.
  if (o.type == 'E') r.set(rq::altRate, o.qualifyingRate).set(rq::altMonths, o.paymentChange);
  if (o.adjustable) {
    r.set(rq::armRateDecreaseCap, o.arm.decreaseCap).set(rq::armRateIncreaseCap, o.arm.increaseCap);
    r.set(rq::armMinRate, o.arm.minRate).set(rq::armMaxRate, o.arm.maxRate);
    r.set(rq::armMaxPaymentChange, o.arm.maxPaymentChange).set(rq::altMonths, o.arm.firstRateChange);
    r.set(rq::armRateFrequency, o.arm.rateFrequency).set(rq::armFirstPaymentChange, o.arm.firstPaymentChange);
    r.set(rq::armPaymentFrequency, o.arm.paymentFrequency).set(rq::armMaxBalance, o.arm.maxBalance);
    r.set(rq::altRate, o.arm.projectedRate);
  }
  if (o.apr) {
    r.set(rq::prepaidFinanceCharge, o.prepaid)
        .setText(rq::aprDateFrom, o.loanDate)
        .setText(rq::aprDateTo, o.firstPayment);
  }
  // Written even when it is binary zero, because that value is what makes the engine take its
  // default premium; a blank means no premium.
  writeChar(r.bytes(), rq::insuranceBasis, o.insuranceBasis);
  // Record rows count from 1 and the vector from 0. The rate has one digit before the point and
  // four after it, so 5000 is 0.5000 % and 9.9999 % is the largest.
  for (std::size_t k = 1; k <= o.insuranceRates.size(); ++k) {
    write(r.bytes(), rq::insuranceRates.at(k, rq::insurance_row::rate),
          SDecimal<1, 4>::fromUnits(o.insuranceRates[k - 1].first));
    write(r.bytes(), rq::insuranceRates.at(k, rq::insurance_row::months),
          rq::Months::fromUnits(o.insuranceRates[k - 1].second));
  }
  DirectServices services;
  const char full = o.apr ? 'A' : 'B';
  // Zero stands for no entered payment, so one run is enough.
  if (o.enteredPayment == 0) {
    writeChar(r.bytes(), rq::requestCode, full);
    return r.run(services);
  }
  // An entered payment takes two runs on the same request and services. It is put in between them,
  // so the engine has worked out its own payment before it meets the entered one.
  writeChar(r.bytes(), rq::requestCode, '1');
  r.run(services);
  r.set(rq::payment, o.enteredPayment);
  writeChar(r.bytes(), rq::requestCode, o.apr ? 'A' : '2');
  return r.run(services);
}

/// "914.74" as 91474, "10.500" as 10500.
inline std::int64_t unitsOf(const std::string& decimal) {
  // Only the point is dropped, so the text must carry all the decimals of its field: "914.7" would
  // become 9147, not 91470. A leading minus sign survives, and text without a number throws.
  std::string digits;
  for (char c : decimal)
    if (c != '.') digits += c;
  return std::stoll(digits);
}
inline std::int64_t unitsOf(const nlohmann::json& j) { return unitsOf(j.get<std::string>()); }

/// kvcalc's JSON results, stream and schedule against the oracle's record.
inline void expectJsonMatches(const nlohmann::json& j, const Request& r, const std::string& id) {
  const nlohmann::json& res = j.at("results");
  const std::size_t final = r.finalPeriod();
  EXPECT_EQ(unitsOf(res.at("payment")), r.get(rq::payment)) << id;
  EXPECT_EQ(unitsOf(res.at("totalPaid")), r.get(rq::totalPaid)) << id;
  // The record is not asked for the interest; it is derived as everything paid less the amount
  // lent.
  EXPECT_EQ(unitsOf(res.at("totalInterest")), r.get(rq::totalPaid) - r.get(rq::loanAmount)) << id;
  EXPECT_EQ(unitsOf(res.at("totalInsurance")), r.get(rq::totalInsurance)) << id;
  EXPECT_EQ(unitsOf(res.at("highestBalance")), r.get(rq::highestBalance)) << id;
  EXPECT_EQ(unitsOf(res.at("subsidyTotal")), r.get(rq::subsidyTotal)) << id;
  EXPECT_EQ(res.at("termMonths").get<std::int64_t>(), r.get(rq::termMonths)) << id;
  EXPECT_EQ(res.at("finalPeriod").get<std::size_t>(), final) << id;

  const nlohmann::json& stream = j.at("stream");
  // The size is asserted before the loop, because the loop indexes the record by the JSON's
  // length.
  ASSERT_EQ(stream.size(), static_cast<std::size_t>(r.get(rq::streamCount))) << id;
  for (std::size_t k = 1; k <= stream.size(); ++k) {
    EXPECT_EQ(stream[k - 1].at("count").get<std::int64_t>(), r.stream(k).count) << id << " stream row " << k;
    EXPECT_EQ(unitsOf(stream[k - 1].at("amount")), r.stream(k).amount) << id << " stream row " << k;
  }
  const nlohmann::json& schedule = j.at("schedule");
  ASSERT_EQ(schedule.size(), final) << id;
  for (std::size_t n = 1; n <= final; ++n) {
    const nlohmann::json& line = schedule[n - 1];
    // The order is that of Row: principal, interest, insurance, balance, payment.
    const engine::testing::Row row{unitsOf(line.at("principal")), unitsOf(line.at("interest")),
                                   unitsOf(line.at("insurance")), unitsOf(line.at("balance")),
                                   unitsOf(line.at("payment"))};
    ASSERT_EQ(line.at("period").get<std::size_t>(), n) << id;
    // An assertion here stops at the first wrong period, so one early error does not repeat
    // through up to 360 lines. It leaves this function only; the calling test goes on.
    ASSERT_EQ(row, r.row(n)) << id << " period " << n;
  }
}

}  // namespace kv::kvcalc::testing
