#include "loan_file.hpp"

#include "loan_file_layout.hpp"
#include "screens/kva001n.hpp"

#include <algorithm>
#include <cstddef>

namespace kv::worksheet {

namespace {

using Record = std::array<unsigned char, kLoanFileSize>;
static_assert(kLoanFileSize == loan_file::kSize);

constexpr std::string_view kExtension = ".KV$";

// The three blocks with the screen whose field data each one holds, in record order.
struct Block {
  const screen::ScreenDef* def;
  FieldInfo info;
  screen::ScreenControl Worksheet::*control;
  char screenCode;
};
const std::array<Block, 3> kBlocks{{
    {&screens::kKva001, loan_file::entryData.info, &Worksheet::entry, '1'},
    {&screens::kKva001a, loan_file::variableTerms.info, &Worksheet::variableTerms, 'A'},
    {&screens::kKva001b, loan_file::adjustableTerms.info, &Worksheet::adjustableTerms, 'B'},
}};

// Calls f(field, offset, length) for each field of a block, in field order.
template <class F>
void forEachField(const screen::ScreenDef& def, const FieldInfo& block, F&& f) {
  std::size_t at = block.offset;
  for (const screen::ScreenField& field : def.fields) {
    const auto length = static_cast<std::size_t>(screen::storedLength(field.form, field.width));
    f(field, at, length);
    at += length;
  }
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
char capital(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool isNameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool fieldIsWellFormed(const screen::ScreenField& field, ConstBytes bytes) {
  if (screen::isNumeric(field.form)) {
    for (unsigned char c : bytes) {
      if (!isDigit(c)) return false;
    }
    return true;
  }
  if (field.kind == screen::Kind::Choice) {
    const char c = static_cast<char>(bytes[0]);
    return c == ' ' || field.allowed.find(c) != std::string_view::npos;
  }
  return true;
}

}  // namespace

Record loanFileRecord(const Worksheet& sheet) {
  Record record;
  record.fill(' ');
  auto v = static_cast<std::uint32_t>(kVersionHundredths);
  for (unsigned char& b : bytesOf(Bytes(record), loan_file::version.info)) {
    b = static_cast<unsigned char>(v & 0xFFu);
    v >>= 8;
  }
  for (const Block& block : kBlocks) {
    const screen::ScreenControl& control = sheet.*block.control;
    forEachField(*block.def, block.info, [&](const screen::ScreenField& field, std::size_t at, std::size_t length) {
      const std::string_view stored = control.field(field.number);
      for (std::size_t i = 0; i < length; ++i) {
        record[at + i] = static_cast<unsigned char>(i < stored.size() ? stored[i] : ' ');
      }
    });
  }
  return record;
}

void applyLoanFileRecord(Worksheet& sheet, const Record& record) {
  for (const Block& block : kBlocks) {
    screen::ScreenControl& control = sheet.*block.control;
    forEachField(*block.def, block.info, [&](const screen::ScreenField& field, std::size_t at, std::size_t length) {
      control.setField(field.number, std::string_view(reinterpret_cast<const char*>(record.data() + at), length));
    });
  }
}

void markLoanSaved(Worksheet& sheet) {
  const Record record = loanFileRecord(sheet);
  sheet.savedLoan.assign(record.begin(), record.end());
}

bool hasUnsavedLoan(const Worksheet& sheet) {
  if (sheet.savedLoan.empty()) return false;
  const Record record = loanFileRecord(sheet);
  return !std::equal(record.begin(), record.end(), sheet.savedLoan.begin(), sheet.savedLoan.end());
}

LoanFileFault loanFileFault(std::span<const unsigned char> bytes) {
  using Kind = LoanFileFault::Kind;
  if (bytes.size() != kLoanFileSize) return LoanFileFault{.kind = Kind::Size, .size = bytes.size()};
  std::uint32_t version = 0;
  const ConstBytes stored = bytesOf(ConstBytes(bytes), loan_file::version.info);
  for (auto b = stored.rbegin(); b != stored.rend(); ++b) version = version << 8 | *b;
  if (std::find(kReadableVersions.begin(), kReadableVersions.end(), version) == kReadableVersions.end()) {
    return LoanFileFault{.kind = Kind::Version, .version = version};
  }
  for (const Block& block : kBlocks) {
    LoanFileFault fault;
    forEachField(*block.def, block.info, [&](const screen::ScreenField& field, std::size_t at, std::size_t length) {
      if (fault.kind == Kind::None && !fieldIsWellFormed(field, ConstBytes(bytes).subspan(at, length))) {
        fault = LoanFileFault{.kind = Kind::Field, .screenCode = block.screenCode, .field = field.number};
      }
    });
    if (fault.kind != Kind::None) return fault;
  }
  return LoanFileFault{};
}

bool isWellFormedLoanFile(const Record& record) { return loanFileFault(record).kind == LoanFileFault::Kind::None; }

std::optional<std::string> loanFileName(std::string_view nameField) {
  std::string name;
  for (char c : nameField.substr(0, static_cast<std::size_t>(screens::kva001n::kNameLength))) {
    if (c == ' ') break;
    c = capital(c);
    if (!isNameCharacter(c)) return std::nullopt;
    name += c;
  }
  if (name.empty()) return std::nullopt;
  return name + std::string(kExtension);
}

}  // namespace kv::worksheet
