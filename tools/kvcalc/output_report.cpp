/*
 * Takes the finished fixed-width report and edits its text: premium lines, and with extras a
 * comparison block, go in under the payment line, and the schedule is then respaced to make room
 * for an extra column. The edits find their places by label and by column position, so they depend
 * on the exact layout of the 80-column lines and their CR LF endings. A report without a
 * terminated payment line is returned unchanged. The report's date and time come from the caller,
 * with clockNow as the source for the present moment.
 */
#include "output.hpp"

#include "decimal_text.hpp"
#include "report.hpp"

#include <algorithm>
#include <ctime>

namespace kv::kvcalc {

namespace {

// Keeps the last two digits: 7 gives "07" and 126 gives "26". Negative numbers do not fit.
std::string twoDigits(int n) {
  return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

constexpr std::string_view kLineEnd = "\r\n";

// Cents as the report prints amounts: "12,345.67".
std::string grouped(std::int64_t cents) {
  // The sign comes off first so that it is not counted as a digit; otherwise -100.00 would become
  // "-,100.00".
  std::string plain = formatMoney(cents < 0 ? -cents : cents);
  // Walks left from the point in threes: "12345.67" has its point at 5, gets a comma at 2, and
  // stops there because 2 is not above 3.
  for (std::size_t at = plain.find('.'); at > 3; at -= 3) plain.insert(at - 3, ",");
  return (cents < 0 ? "-" : "") + plain;
}

// Text wider than the column is returned uncut, which pushes the rest of the line to the right.
std::string right(std::string_view s, std::size_t width) {
  return s.size() >= width ? std::string(s) : std::string(width - s.size(), ' ') + std::string(s);
}

std::string trimmedCopy(std::string_view s) {
  const std::size_t from = s.find_first_not_of(' ');
  // Needed for blank text, where substr would throw on npos.
  if (from == std::string_view::npos) return {};
  return std::string(s.substr(from, s.find_last_not_of(' ') - from + 1));
}

// Zero has a meaning in two fields: every == 0 is a single payment, and last == 0 runs to payoff.
// 10000 cents with first 13, every 1 and last 0 reads "100.00 every period from 13 to payoff".
std::string periodText(const ExtraInput& e) {
  const std::string amount = grouped(e.amount);
  if (e.every == 0) return amount + " in period " + std::to_string(e.first);
  const std::string step = e.every == 1 ? " every period" : " every " + std::to_string(e.every) + " periods";
  return amount + step + " from " + std::to_string(e.first) +
         (e.last == 0 ? " to payoff" : " to " + std::to_string(e.last));
}

// The extras and the comparison with the loan without them, under the premium; labels end in a colon in the
// payment's column.
std::string extraLines(const LoanSheet& loan, const LoanFigures& f, int finalPeriod) {
  std::vector<std::string> lines;
  for (const ExtraInput& e : loan.input.extras)
    lines.push_back((lines.empty() ? "         Extra payments: " : std::string(25, ' ')) + periodText(e));
  const WithoutExtra& w = f.withoutExtra;
  const auto row = [](std::string_view label, const std::string& with, const std::string& without,
                      const std::string& saved) {
    // 25 + 3 * 14 makes 67 columns; the loop below pads to 80.
    return right(label, 25) + right(with, 14) + right(without, 14) + right(saved, 14);
  };
  lines.push_back(row("", "with extras", "without", "saved"));
  lines.push_back(row("Final period: ", std::to_string(finalPeriod), std::to_string(w.finalPeriod),
                      std::to_string(w.finalPeriod - finalPeriod)));
  lines.push_back(row("Total interest: ", grouped(f.totalInterest), grouped(w.totalInterest),
                      grouped(w.totalInterest - f.totalInterest)));
  lines.push_back(row("Total paid: ", grouped(f.totalPaid), grouped(w.totalPaid), ""));
  std::string out;
  for (std::string& line : lines) {
    // The max keeps resize from cutting a line that is already longer than 80.
    line.resize(std::max<std::size_t>(line.size(), 80), ' ');
    out += line + std::string(kLineEnd);
  }
  return out;
}

// The schedule's lines with an extra-payment column before the balance: period, principal, interest and
// payment closer together, so the line keeps its 80 columns. Lines of any other shape stay as they are.
std::string withExtraColumn(const std::string& bytes, const LoanFigures& f) {
  std::string out;
  std::size_t from = 0;
  // Blank counts as an amount, since a schedule column may be empty. Other text needs a point
  // third from the end: "1,234.56" passes, "12.5" does not.
  const auto isAmount = [](std::string_view s) {
    const std::string t = trimmedCopy(s);
    return t.empty() ||
           (t.size() >= 3 && t[t.size() - 3] == '.' && t.find_first_not_of("0123456789,.-") == std::string::npos);
  };
  while (from < bytes.size()) {
    std::size_t end = bytes.find(kLineEnd, from);
    const std::size_t next = end == std::string::npos ? bytes.size() : end + kLineEnd.size();
    // The last line may lack its line end; it then runs to the end of the bytes and next equals
    // end.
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
      // The test above lets through one to six digits only, so stoi can neither throw nor
      // overflow.
      const std::size_t period = static_cast<std::size_t>(std::stoi(trimmedCopy(line.substr(0, 6))));
      // Period n is read from index n - 1, so the schedule must run from period 1 without gaps. A
      // number outside it gives 0, which prints as blank.
      const std::int64_t extra = period >= 1 && period <= f.schedule.size() ? f.schedule[period - 1].extra : 0;
      // The new widths are 7 + 3 * 14 + 13 + 15 + 3 = 80. The heading and the totals line use the
      // same right edges, so change all three together.
      rebuilt = std::string(line.substr(0, 7)) + right(trimmedCopy(line.substr(7, 16)), 14) +
                right(trimmedCopy(line.substr(23, 17)), 14) + right(trimmedCopy(line.substr(40, 17)), 14) +
                right(extra == 0 ? "" : grouped(extra), 13) + right(trimmedCopy(line.substr(57, 23)), 15) + "   ";
    } else if (line.size() == 80 && trimmedCopy(line.substr(0, 7)).empty() &&
               !trimmedCopy(line.substr(7, 16)).empty() && isAmount(line.substr(7, 16)) &&
               isAmount(line.substr(23, 17)) && isAmount(line.substr(40, 17)) && trimmedCopy(line.substr(57)).empty()) {
      // the totals: the payments' total holds the extras, whose own total goes under their column
      rebuilt = std::string(7, ' ') + right(trimmedCopy(line.substr(7, 16)), 14) +
                right(trimmedCopy(line.substr(23, 17)), 14) + right(trimmedCopy(line.substr(40, 17)), 14) +
                right(grouped(f.totalExtra), 13) + std::string(18, ' ');
    }
    out += rebuilt;
    // Copies the original line end, or nothing if the last line had none.
    out.append(bytes, end, next - end);
    from = next;
  }
  return out;
}

}  // namespace

ReportTime clockNow() {
  const std::time_t now = std::time(nullptr);
  // localtime_r fills this local struct, so no static buffer is shared with other callers. Months
  // count from 0, hence the + 1 below.
  std::tm local{};
  localtime_r(&now, &local);
  return ReportTime{twoDigits(local.tm_mon + 1) + "/" + twoDigits(local.tm_mday) + "/" + twoDigits(local.tm_year % 100),
                    twoDigits(local.tm_hour) + ":" + twoDigits(local.tm_min) + ":" + twoDigits(local.tm_sec)};
}

std::string reportOutput(const LoanSheet& loan, const LoanFigures& figures, const worksheet::Settings& settings,
                         const ReportTime& when) {
  std::string bytes = worksheet::reportBytes(loan.sheet, settings, when.date, when.time);
  const std::size_t payment = bytes.find("Payment Amount:");
  // A missing label passes npos on, so the one test below covers both a missing label and a line
  // without an end.
  const std::size_t end = payment == std::string::npos ? payment : bytes.find(kLineEnd, payment);
  if (end == std::string::npos) return bytes;
  // the label's colon under the payment's, each further row under the first
  std::string lines;
  for (const std::string& text : insuranceTexts(figures)) {
    std::string line = (lines.empty() ? "      Insurance premium: " : std::string(25, ' ')) + text;
    line.resize(std::max<std::size_t>(line.size(), 80), ' ');
    lines += line + std::string(kLineEnd);
  }
  if (figures.hasExtras)
    lines += extraLines(loan, figures, figures.schedule.empty() ? 0 : figures.schedule.back().period);
  // Inserted before the column rewrite, so these lines pass through withExtraColumn too. They stay
  // as they are because their first 25 columns hold a label or blanks, which match none of its
  // shapes.
  bytes.insert(end + kLineEnd.size(), lines);
  return figures.hasExtras ? withExtraColumn(bytes, figures) : bytes;
}

}  // namespace kv::kvcalc
