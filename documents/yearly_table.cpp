#include "documents/yearly_table.hpp"

#include "loan/disclosure.hpp"

#include <array>

namespace kv::documents {

namespace {

struct Column {
  std::size_t width;
  const char* heading;
};

// The viewer's yearly page's columns, 80 in all: a year's principal, interest or extras at most the largest
// amount, its payments at most principal and interest, its premiums under 1,000,000.00.
constexpr std::array<Column, 7> kColumns{Column{4, "YEAR"},       Column{13, "PRINCIPAL"}, Column{13, "INTEREST"},
                                         Column{11, "INSURANCE"}, Column{13, "EXTRA"},     Column{14, "PAYMENTS"},
                                         Column{12, "BALANCE"}};

std::string right(const std::string& s, std::size_t width) {
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

}  // namespace

std::string yearlyHeading() {
  std::string line;
  for (const Column& c : kColumns) line += right(c.heading, c.width);
  return line;
}

std::vector<std::string> yearlyLines(const loan::YearlySummary& summary) {
  std::vector<std::string> lines;
  for (const loan::YearFigures& y : summary.years) {
    const std::array<std::string, 7> cells{std::to_string(y.year),      loan::moneyText(y.principal),
                                           loan::moneyText(y.interest), loan::moneyText(y.insurance),
                                           loan::moneyText(y.extra),    loan::moneyText(y.payments),
                                           loan::moneyText(y.balance)};
    std::string line;
    for (std::size_t k = 0; k < cells.size(); ++k) line += right(cells[k], kColumns[k].width);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace kv::documents
