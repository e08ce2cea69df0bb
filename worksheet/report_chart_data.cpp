#include "report_chart_data.hpp"

#include "loan_types.hpp"
#include "loan/results.hpp"

#include <algorithm>

namespace kv::worksheet {

namespace {

namespace rq = engine::request;
namespace e = screens::kva001;

constexpr int kBiweeklyPeriodsPerYear = 26;

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The engine writes the rate path into the step rows: each row's rate for its rateMonths periods, in order;
// a row whose months are zero (the twelfth once the path ran out of rows) holds to the end.
std::vector<RateSegment> ratePathOf(const ConstBytes& request, int finalPeriod) {
  std::vector<RateSegment> path;
  int next = 1;
  for (std::size_t k = 1; k <= rq::stepRows.count && next <= finalPeriod; ++k) {
    const std::int64_t rate = read(request, rq::stepRows.at(k, rq::step_row::rate)).units();
    const std::int64_t months = read(request, rq::stepRows.at(k, rq::step_row::rateMonths)).units();
    if (rate == 0 && months == 0) break;
    const bool toTheEnd = months == 0 || k == rq::stepRows.count;
    const int last = toTheEnd ? finalPeriod : static_cast<int>(std::min<std::int64_t>(finalPeriod, next + months - 1));
    if (last >= next) path.push_back(RateSegment{next, last, rate});
    next = last + 1;
  }
  // a path that stops short (rows that ran out) keeps its last rate
  if (!path.empty() && path.back().lastPeriod < finalPeriod) path.back().lastPeriod = finalPeriod;
  return path;
}

}  // namespace

int finalPeriodOf(const Worksheet& sheet) { return loan::finalPeriod(ConstBytes(sheet.request)); }

std::vector<RateSegment> ratePathOf(const Worksheet& sheet) {
  return ratePathOf(ConstBytes(sheet.request), finalPeriodOf(sheet));
}

bool paymentChanges(const Worksheet& sheet) {
  for (int k : {box::kAdjustable, box::kGem, box::kEqual, box::kStepRate, box::kBuydown, box::kGpm1, box::kGpm2,
                box::kGpm3, box::kGpm4, box::kGpm5}) {
    if (sheet.ticked(k)) return true;
  }
  return false;
}

ChartSeries chartSeriesOf(const Worksheet& sheet) {
  namespace s = rq::schedule_row;
  const ConstBytes request(sheet.request);
  ChartSeries c;
  for (int field : {e::kDescription1, e::kDescription2, e::kDescription3}) {
    std::string line = trimmed(std::string(sheet.entry.field(field)));
    if (line.find_first_not_of(' ') != std::string::npos) c.title.push_back(std::move(line));
  }
  c.loanTypeName = trimmed(loanTypeName(sheet));
  c.periodsPerYear = sheet.ticked(box::kBiweekly) ? kBiweeklyPeriodsPerYear : 12;
  c.loanAmount = sheet.entry.units(e::kAmount);
  c.payment = read(request, rq::payment).units();
  c.firstPayment = read(request, rq::schedule.at(1, s::payment)).units();
  c.rate = sheet.entry.units(e::kRate);
  c.termMonths = static_cast<int>(sheet.entry.units(e::kTerm));

  const int last = finalPeriodOf(sheet);
  const bool changes = paymentChanges(sheet);
  for (int n = 1; n <= last; ++n) {
    const auto row = static_cast<std::size_t>(n);
    c.balances.push_back(read(request, rq::schedule.at(row, s::balance)).units());
    if (changes) c.payments.push_back(read(request, rq::schedule.at(row, s::payment)).units());
    const int year = (n - 1) / c.periodsPerYear + 1;
    if (c.years.empty() || c.years.back().year != year) c.years.push_back(YearSums{year, 0, 0, 0, 0});
    YearSums& y = c.years.back();
    y.extra += sheet.extraOutcome.extraIn(n);
    y.principal += read(request, rq::schedule.at(row, s::principal)).units();
    y.interest += read(request, rq::schedule.at(row, s::interest)).units();
    const std::int64_t premium = read(request, rq::schedule.at(row, s::insurance)).units();
    y.insurance += premium;
    if (premium != 0) c.insurance = true;
  }
  if (sheet.ticked(box::kAdjustable)) c.ratePath = ratePathOf(request, last);
  if (sheet.extraOutcome.any()) {
    const ExtraSummary summary = extraSummaryOf(sheet);
    c.extras = true;
    c.balancesWithout = sheet.extraOutcome.balancesWithout;
    c.totalExtra = summary.totalExtra;
    c.periodsSaved = summary.periodsSaved;
    c.interestSaved = summary.interestSaved;
  }
  return c;
}

int chartPeriods(const ChartSeries& series) {
  return static_cast<int>(std::max(series.balances.size(), series.balancesWithout.size()));
}

}  // namespace kv::worksheet
