#pragma once
/// The series the chart page draws, taken from a computed loan's results as exact figures (cents, thousandths of a
/// percent): the drawing turns them into coordinates and nothing else.

#include "loan/results.hpp"
#include "loan/terms.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kv::documents {

/// One year of the loan: the sums of its periods' principal, extra principal, interest and insurance premium.
struct YearSums {
  int year = 0;  ///< 1 for the first year
  std::int64_t principal = 0, interest = 0, insurance = 0;
  std::int64_t extra = 0;  ///< principal paid beyond the payments
};

using loan::RateSegment;

struct ChartSeries {
  std::vector<std::string> title;  ///< the description lines that are not blank, trailing blanks cut
  std::string loanTypeName;        ///< trailing blanks cut
  int periodsPerYear = 12;         ///< 26 for a bi-weekly loan
  std::int64_t loanAmount = 0;     ///< the balance before the first period
  std::int64_t payment = 0;        ///< the engine's payment
  std::int64_t firstPayment = 0;   ///< what period 1 pays, which a step, buydown or EQUAL loan sets apart
  std::int64_t rate = 0;           ///< the note rate as entered
  int termMonths = 0;
  std::vector<std::int64_t> balances;         ///< periods 1 to the final period
  std::vector<YearSums> years;                ///< every year that holds a period, the last one perhaps partial
  bool insurance = false;                     ///< a premium was charged: the yearly bars show it
  std::vector<std::int64_t> payments;         ///< periods 1 to the final period, for a kind whose payment changes
  std::vector<RateSegment> ratePath;          ///< an adjustable loan's rates, period 1 to the final period
  bool extras = false;                        ///< computed with extra payments: the comparison below is drawn
  std::vector<std::int64_t> balancesWithout;  ///< the loan without the extras, periods 1 to its final period
  std::int64_t totalExtra = 0, interestSaved = 0;
  int periodsSaved = 0;
};

/// The periods the chart's years axis spans: the loan's, or the longer loan without its extras.
int chartPeriods(const ChartSeries& series);

/// The kinds whose payment moves over the loan: adjustable, graduated, growing equity, EQUAL, step, buydown.
bool paymentChanges(const loan::CalculationTypes& types);

/// The chart page's series for a computed loan.
ChartSeries chartSeriesOf(const loan::LoanTerms& terms, const loan::Results& results);

}  // namespace kv::documents
