/*
 * Adds the extra payments to a report that is already laid out as text. withExtraPayments puts the
 * list of extras and the comparison under the payment line, then passes the whole text through
 * withExtraColumn, which recognises schedule lines by their column positions and sets them closer
 * together to make room. The code therefore depends on the exact 80-column layout of the incoming
 * lines. extraLinesOnFirstPage counts the same inserted lines, so that a caller can allow for
 * them.
 */
#include "documents/report_extras.hpp"

#include "documents/report.hpp"

#include "decimal/mask.hpp"

#include <algorithm>
#include <vector>

namespace kv::documents {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string grouped(std::int64_t cents) { return groupedMoney(cents); }

using loan::ExtraSummary;

// Text wider than the column is kept whole, so it is never cut but moves what follows it to the
// right.
std::string right(std::string_view s, std::size_t width) {
  return s.size() >= width ? std::string(s) : std::string(width - s.size(), ' ') + std::string(s);
}

std::string trimmedCopy(std::string_view s) {
  const std::size_t from = s.find_first_not_of(' ');
  if (from == std::string_view::npos) return {};
  return std::string(s.substr(from, s.find_last_not_of(' ') - from + 1));
}

// "200.00 every period from 13 to payoff", "10,000.00 in period 60".
std::string extraPaymentText(const loan::ExtraPayment& e) {
  const std::string amount = grouped(e.amount.units());
  // A single payment is one without an interval or one whose first and last period agree.
  // Otherwise a last period of 0 means there is no end: every 3 from 13 with last 60 reads "every
  // 3 periods from 13 to 60".
  if (e.every == 0 || e.last == e.first) return amount + " in period " + std::to_string(e.first);
  const std::string step = e.every == 1 ? " every period" : " every " + std::to_string(e.every) + " periods";
  return amount + step + " from " + std::to_string(e.first) +
         (e.last == 0 ? " to payoff" : " to " + std::to_string(e.last));
}

// The extras and the comparison with the loan without them; labels end in a colon in the payment's column.
std::string extraLines(const loan::LoanTerms& terms, const ExtraSummary& s) {
  std::vector<std::string> lines;
  for (const loan::ExtraPayment& e : terms.extras)
    lines.push_back((lines.empty() ? "         Extra payments: " : std::string(25, ' ')) + extraPaymentText(e));
  // The label's 25 columns match the width of "Extra payments: " with its indent and of the blanks
  // before further extras, so that all values start in the same column.
  const auto row = [](std::string_view label, const std::string& with, const std::string& without,
                      const std::string& saved) {
    return right(label, 25) + right(with, 14) + right(without, 14) + right(saved, 14);
  };
  lines.push_back(row("", "with extras", "without", "saved"));
  lines.push_back(row("Final period: ", std::to_string(s.finalPeriod), std::to_string(s.finalPeriodWithout),
                      std::to_string(s.periodsSaved)));
  lines.push_back(
      row("Total interest: ", grouped(s.totalInterest), grouped(s.totalInterestWithout), grouped(s.interestSaved)));
  lines.push_back(row("Total paid: ", grouped(s.totalPaid), grouped(s.totalPaidWithout), ""));
  std::string out;
  for (std::string& line : lines) {
    // Pads to 80 columns; the maximum keeps resize from cutting a longer line.
    line.resize(std::max<std::size_t>(line.size(), 80), ' ');
    out += line + std::string(kLineEnd);
  }
  return out;
}

// The schedule's lines with an extra-payment column before the balance: period, principal, interest and
// payment closer together, so the line keeps its 80 columns. Lines of any other shape stay as they are.
std::string withExtraColumn(const std::string& bytes, const loan::Results& results, const ExtraSummary& summary) {
  std::string out;
  std::size_t from = 0;
  // A blank cell passes, so rows with empty columns are still recognised. Other text needs a point
  // third from the end: "12,345.67" passes, "7.125" does not.
  const auto isAmount = [](std::string_view s) {
    const std::string t = trimmedCopy(s);
    return t.empty() ||
           (t.size() >= 3 && t[t.size() - 3] == '.' && t.find_first_not_of("0123456789,.-") == std::string::npos);
  };
  while (from < bytes.size()) {
    std::size_t end = bytes.find(kLineEnd, from);
    // Points past the line end, or to the end of the text when the last line has none, so that the
    // separator is copied unchanged and the loop always moves on.
    const std::size_t next = end == std::string::npos ? bytes.size() : end + kLineEnd.size();
    if (end == std::string::npos) end = bytes.size();
    const std::string_view line(bytes.data() + from, end - from);
    std::string rebuilt(line);
    if (line.size() == 80 && trimmedCopy(line) == "PRINCIPAL         INTEREST          PAYMENT            BALANCE") {
      rebuilt = right("PRINCIPAL", 21) + right("INTEREST", 14) + right("PAYMENT", 14) + right("EXTRA", 13) +
                right("BALANCE", 15) + "   ";
    } else if (line.size() == 80 && line[6] == '.' &&
               trimmedCopy(line.substr(0, 6)).find_first_not_of("0123456789") == std::string::npos &&
               !trimmedCopy(line.substr(0, 6)).empty() && isAmount(line.substr(7, 16)) &&
               isAmount(line.substr(23, 17)) && isAmount(line.substr(40, 17)) && isAmount(line.substr(57, 23))) {
      // The shape test has let through one to six digits only, so the conversion can neither fail
      // nor overflow. Period 13 reads schedule[12]; a number outside 1 to the final period shows
      // no extra.
      const int period = std::stoi(trimmedCopy(line.substr(0, 6)));
      const std::int64_t extra = period >= 1 && period <= summary.finalPeriod
                                     ? results.schedule[static_cast<std::size_t>(period - 1)].extra
                                     : 0;
      // The old columns of 16, 17, 17 and 23 become 14, 14, 14 and 15 with 3 blanks, which frees
      // the 13 for the extra: 7 + 42 + 13 + 15 + 3 = 80. An extra of zero is left blank.
      rebuilt = std::string(line.substr(0, 7)) + right(trimmedCopy(line.substr(7, 16)), 14) +
                right(trimmedCopy(line.substr(23, 17)), 14) + right(trimmedCopy(line.substr(40, 17)), 14) +
                right(extra == 0 ? "" : grouped(extra), 13) + right(trimmedCopy(line.substr(57, 23)), 15) + "   ";
    } else if (line.size() == 80 && trimmedCopy(line.substr(0, 7)).empty() &&
               !trimmedCopy(line.substr(7, 16)).empty() && isAmount(line.substr(7, 16)) &&
               isAmount(line.substr(23, 17)) && isAmount(line.substr(40, 17)) && trimmedCopy(line.substr(57)).empty()) {
      // the totals: the payments' total holds the extras, whose own total goes under their column
      rebuilt = std::string(7, ' ') + right(trimmedCopy(line.substr(7, 16)), 14) +
                right(trimmedCopy(line.substr(23, 17)), 14) + right(trimmedCopy(line.substr(40, 17)), 14) +
                right(grouped(summary.totalExtra), 13) + std::string(18, ' ');
    }
    out += rebuilt;
    out.append(bytes, end, next - end);
    from = next;
  }
  return out;
}

}  // namespace

std::string groupedMoney(std::int64_t cents) {
  // The mask gets the amount without its sign, which is put back once the leading blanks are gone,
  // so that it stands right before the first digit.
  const std::string shown = editMask("Z,ZZZ,ZZZ,ZZZ,ZZ9.99", cents < 0 ? -cents : cents);
  return (cents < 0 ? "-" : "") + shown.substr(shown.find_first_not_of(' '));
}

int extraLinesOnFirstPage(const loan::LoanTerms& terms, const loan::Results& results) {
  if (!results.hasExtras) return 0;
  // Counts the line ends of the real text instead of working out a number, so the count follows
  // extraLines when that changes. Two extras give 2 + 4 = 6 lines.
  const std::string lines = extraLines(terms, loan::extraSummaryOf(results));
  int count = 0;
  for (std::size_t at = lines.find(kLineEnd); at != std::string::npos; at = lines.find(kLineEnd, at + 1)) ++count;
  return count;
}

std::string withExtraPayments(std::string bytes, const loan::LoanTerms& terms, const loan::Results& results) {
  if (!results.hasExtras) return bytes;
  const std::size_t payment = bytes.find("Payment Amount:");
  const std::size_t end = payment == std::string::npos ? payment : bytes.find(kLineEnd, payment);
  // Without the payment line, or a line end after it, the report is returned as it came, with no
  // extra column either.
  if (end == std::string::npos) return bytes;
  const ExtraSummary summary = loan::extraSummaryOf(results);
  // The inserted lines also pass through withExtraColumn, which leaves them alone because the
  // columns it tests for an amount hold label letters or only blanks there. New lines added to
  // extraLines must keep to that.
  bytes.insert(end + kLineEnd.size(), extraLines(terms, summary));
  return withExtraColumn(bytes, results, summary);
}

}  // namespace kv::documents
