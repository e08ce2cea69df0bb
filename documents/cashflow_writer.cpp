/*
 * Renders projected cash flow rows and their summary as CSV, as JSON or as a fixed-width text
 * table. All three take a row's amounts from figuresOf() and print them with formatMoney(), so a
 * figure reads the same in each. The period is kept apart from those amounts, and headings are
 * matched to them by position alone, so a change in the order of figuresOf() has to be carried
 * into the column names and the table heads.
 */
#include "documents/cashflow_writer.hpp"

#include "loan/decimal_text.hpp"

#include <nlohmann/json.hpp>

#include <sstream>

namespace kv::documents {

using loan::CashFlowScenario;
using loan::CashFlowSummary;
using loan::formatDecimal;
using loan::formatMoney;
using loan::formatRate;
using loan::kCashFlowColumns;

namespace {

using Json = nlohmann::ordered_json;

// Turns a hyphenated name into a JSON key, "cash-flow" into "cashFlow". The character after a
// hyphen must be a lowercase ASCII letter, since it is shifted by the distance from 'a' to 'A'; a
// hyphen at the end is kept.
std::string camel(std::string_view name) {
  std::string out;
  for (std::size_t k = 0; k < name.size(); ++k) {
    if (name[k] == '-' && k + 1 < name.size()) out += static_cast<char>(name[++k] - 'a' + 'A');
    else out += name[k];
  }
  return out;
}

std::string years(std::int64_t hundredths) { return formatDecimal(hundredths, 2); }

}  // namespace

// Cells are written without quoting, so neither a column name nor a formatted amount may contain a
// comma. With no rows the result is the heading line alone.
std::string cashFlowCsv(const std::vector<loan::CashFlowRow>& rows) {
  std::ostringstream out;
  for (std::size_t c = 0; c < kCashFlowColumns.size(); ++c) out << (c == 0 ? "" : ",") << kCashFlowColumns[c];
  out << '\n';
  for (const loan::CashFlowRow& r : rows) {
    out << r.period;
    for (const std::int64_t f : figuresOf(r)) out << ',' << formatMoney(f);
    out << '\n';
  }
  return out.str();
}

// Keys appear in the order they are assigned here, because the JSON type is the ordered one.
// Amounts go in as strings, which keeps their decimal digits exact. A missing average life is
// written as null, whereas "yield" is left out altogether when there is neither a yield nor a
// yield error.
Json cashFlowSummaryObject(const CashFlowSummary& s) {
  Json summary;
  summary["startBalance"] = formatMoney(s.startBalance);
  summary["weightedAverageLife"] = s.weightedAverageLife ? Json(years(*s.weightedAverageLife)) : Json(nullptr);
  if (s.yield) {
    summary["yield"] = {{"monthly", formatDecimal(s.yield->monthly.units(), loan::MonthlyYield::kFracDigits)},
                        {"bondEquivalent", formatDecimal(s.yield->bondEquivalent.units(), 6)}};
  } else if (s.yieldError) {
    summary["yield"] = {{"error", {{"term", s.yieldError->term}, {"message", s.yieldError->message}}}};
  }
  const loan::PoolTotals& t = s.totals;
  summary["totals"] = {{"scheduledPrincipal", formatMoney(t.scheduledPrincipal)},
                       {"interest", formatMoney(t.interest)},
                       {"prepaid", formatMoney(t.prepaid)},
                       {"defaulted", formatMoney(t.defaulted)},
                       {"loss", formatMoney(t.loss)},
                       {"recovery", formatMoney(t.recovery)},
                       {"fee", formatMoney(t.fee)},
                       {"cashFlow", formatMoney(t.cashFlow)}};
  return summary;
}

std::string cashFlowJson(const CashFlowScenario& scenario, const CashFlowSummary& s,
                         const std::vector<loan::CashFlowRow>& rows) {
  Json j;
  // Starts as an object so that a scenario with no given terms prints as {} and not as null.
  Json given = Json::object();
  for (const auto& [term, text] : scenario.given) given[term] = text;
  j["scenario"] = given;
  j["summary"] = cashFlowSummaryObject(s);
  Json out = Json::array();
  for (const loan::CashFlowRow& r : rows) {
    Json row;
    row["period"] = r.period;
    const auto figures = figuresOf(r);
    // Column 0 is the period, already written, so column c takes figures[c - 1]: column 1 reads
    // figures[0].
    for (std::size_t c = 1; c < kCashFlowColumns.size(); ++c)
      row[camel(kCashFlowColumns[c])] = formatMoney(figures[c - 1]);
    out.push_back(std::move(row));
  }
  j["cashflows"] = std::move(out);
  // dump() throws on text that is not valid UTF-8, so the scenario's terms and the error message
  // must be.
  return j.dump(2) + '\n';
}

std::string cashFlowTable(const CashFlowScenario& scenario, const CashFlowSummary& s,
                          const std::vector<loan::CashFlowRow>& rows) {
  std::ostringstream out;
  std::string given;
  for (const auto& [term, text] : scenario.given) given += (given.empty() ? "" : ", ") + term + " " + text;
  out << "Scenario                  " << (given.empty() ? "0 % prepayment, 0 % default" : given) << '\n';
  out << "Balance at the start      " << formatMoney(s.startBalance) << '\n';
  out << "Weighted average life     " << (s.weightedAverageLife ? years(*s.weightedAverageLife) + " years" : "none")
      << '\n';
  if (s.yield) {
    // The price is dereferenced unchecked: a summary that carries a yield must come with a
    // scenario that has a price.
    out << "Yield at " << formatDecimal(scenario.price->units(), 6) << " %\n";
    out << "  monthly                 " << formatDecimal(s.yield->monthly.units(), loan::MonthlyYield::kFracDigits)
        << '\n';
    out << "  bond-equivalent         " << formatDecimal(s.yield->bondEquivalent.units(), 6) << " %\n";
  } else if (s.yieldError) {
    // The message continues the sentence after "the price", so it has to be worded to follow those
    // words.
    out << "Yield                     none: the price " << s.yieldError->message << '\n';
  }
  out << "Defaulted                 " << formatMoney(s.totals.defaulted) << '\n';
  out << "Cumulative loss           " << formatMoney(s.totals.loss) << '\n';
  out << '\n';
  constexpr std::array<std::string_view, 11> kHeads{"PERIOD",  "PAYMENT",   "PRINCIPAL", "INTEREST",
                                                    "PREPAID", "DEFAULTED", "LOSS",      "RECOVERY",
                                                    "FEE",     "BALANCE",   "CASH FLOW"};
  // Right-aligns by padding on the left: "INTEREST" in 14 places gets six blanks. Longer text is
  // kept whole, pushing the rest of its line right instead of losing digits.
  const auto cell = [](std::string_view text, std::size_t width) {
    return text.size() >= width ? std::string(text) : std::string(width - text.size(), ' ') + std::string(text);
  };
  out << cell(kHeads[0], 6);
  for (std::size_t c = 1; c < kHeads.size(); ++c) out << cell(kHeads[c], 14);
  out << '\n';
  for (const loan::CashFlowRow& r : rows) {
    out << cell(std::to_string(r.period), 6);
    for (const std::int64_t f : figuresOf(r)) out << cell(formatMoney(f), 14);
    out << '\n';
  }
  return out.str();
}

}  // namespace kv::documents
