/*
 * Turns the help text source into HelpLine entries, and each entry into a fixed-size record.
 * parseHelpSource walks the source line by line: a "[" line opens a page or a range of pages, "|"
 * lines pile up as its text, and the next "[" line or the end of the source closes it. Closing is
 * where the lines are counted, expanded for each page of the range, checked and added to the
 * result. A problem comes back as text, and parsing stops at the first one with its line number
 * put in front.
 */
#include "help_source.hpp"

#include "help_record.hpp"

#include <charconv>

namespace kv::tools {

namespace {

namespace hr = kv::worksheet::help_record;

constexpr std::string_view kScreenCodes = "1ABCDJLNOPRX";

struct Header {
  int first = 0, last = 0, step = 1;
  char code = ' ';
};

bool number(std::string_view s, int& out) {
  if (s.size() != 3) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars stops at the first character that is no digit, so its end is compared too: "00x"
  // would otherwise pass as 0.
  return ec == std::errc{} && end == s.data() + s.size();
}

// "[PPP C]" or "[PPP-QQQ/S C]", then anything.
std::string parseHeader(std::string_view text, Header& h) {
  const std::size_t close = text.find(']');
  if (close == std::string_view::npos) return "a page header needs its closing bracket";
  std::string_view inside = text.substr(1, close - 1);
  const std::size_t blank = inside.find(' ');
  // The blank must be the last character but one: "006 1" has it at 3 and a size of 5.
  if (blank == std::string_view::npos || inside.size() != blank + 2) return "a page header is [PPP C] or [PPP-QQQ/S C]";
  h.code = inside[blank + 1];
  if (kScreenCodes.find(h.code) == std::string_view::npos)
    return "the screen code is not one of 1 A B C D J L N O P R X";
  const std::string_view pages = inside.substr(0, blank);
  if (pages.find('-') == std::string_view::npos) {
    if (!number(pages, h.first)) return "the page number is not three digits";
    // `step` may still hold an earlier range's value; with first equal to last the page loop runs
    // once whatever it is.
    h.last = h.first;
    return {};
  }
  const std::size_t dash = pages.find('-');
  const std::size_t slash = pages.find('/');
  if (dash != 3 || slash != 7 || pages.size() < 9) return "a page range is PPP-QQQ/S";
  const std::string_view step = pages.substr(8);
  const auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), h.step);
  // A step below 1 would keep closePage's loop from ever passing `last`.
  if (!number(pages.substr(0, 3), h.first) || !number(pages.substr(4, 3), h.last) || ec != std::errc{} ||
      end != step.data() + step.size() || h.step < 1 || h.last < h.first) {
    return "a page range is PPP-QQQ/S with PPP <= QQQ and S >= 1";
  }
  return {};
}

std::string expanded(std::string_view text, int page) {
  constexpr std::string_view kRow = "{row}";
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, kRow.size()) == kRow) {
      // Whole-number division: pages 5, 9 and 45 give rows 2, 3 and 12.
      out += std::to_string((page + 3) / 4);
      i += kRow.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string checkText(std::string_view text) {
  if (text.size() > hr::lineText.info.length) return "a help line is longer than 60 characters";
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, they fail the second.
    if (c < 0x20 || c > 0x7E) return "a help line holds a character that is not printable ASCII";
  }
  return {};
}

}  // namespace

HelpSource parseHelpSource(std::string_view source) {
  HelpSource out;
  Header header;
  bool inPage = false;
  std::vector<std::string_view> texts;
  int headerLine = 0;

  const auto closePage = [&]() -> std::string {
    if (!inPage) return {};
    if (texts.size() != hr::kLinesPerPage) return "the page has " + std::to_string(texts.size()) + " lines, not 8";
    for (int page = header.first; page <= header.last; page += header.step) {
      for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string text = expanded(texts[i], page);
        // Checked after the expansion, so the length limit applies to the text with the row number
        // in it.
        if (std::string e = checkText(text); !e.empty()) return e;
        out.lines.push_back(HelpLine{page, header.code, static_cast<int>(i + 1), std::move(text)});
      }
    }
    texts.clear();
    return {};
  };

  int lineNo = 0;
  // `at` may equal the size, which gives one last empty line after a final newline; it is skipped
  // below.
  for (std::size_t at = 0; at <= source.size();) {
    std::size_t end = source.find('\n', at);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // The finished page is closed before parseHeader overwrites `header`, which closePage still
      // reads.
      if (std::string e = closePage(); !e.empty()) {
        out.error = "line " + std::to_string(headerLine) + ": " + e;
        return out;
      }
      if (std::string e = parseHeader(line, header); !e.empty()) {
        out.error = "line " + std::to_string(lineNo) + ": " + e;
        return out;
      }
      inPage = true;
      headerLine = lineNo;
    } else if (line.front() == '|') {
      if (!inPage) {
        out.error = "line " + std::to_string(lineNo) + ": a help line before any page header";
        return out;
      }
      texts.push_back(line.substr(1));
    } else {
      out.error = "line " + std::to_string(lineNo) + ": a line must start with #, [ or |";
      return out;
    }
  }
  if (std::string e = closePage(); !e.empty()) out.error = "line " + std::to_string(headerLine) + ": " + e;
  return out;
}

std::string helpRecord(const HelpLine& line) {
  const hr::Key key = hr::keyOf(line.page, line.code, line.line);
  std::string record(key.begin(), key.end());
  record += line.text;
  record.resize(hr::kSize, ' ');
  return record;
}

}  // namespace kv::tools
