#include "loan_file.hpp"

#include "loan_file_layout.hpp"
#include "loan_file_terms.hpp"
#include "loan_terms.hpp"
#include "todays_terms.hpp"
#include "extra_screen.hpp"
#include "term_screens.hpp"
#include "screens/kva001d.hpp"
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
void forEachField(std::span<const screen::ScreenField> fields, const FieldInfo& block, F&& f) {
  std::size_t at = block.offset;
  for (const screen::ScreenField& field : fields) {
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
  // A blank passes even when the field's allowed characters leave it out.
  if (field.kind == screen::Kind::Choice) {
    const char c = static_cast<char>(bytes[0]);
    return c == ' ' || field.allowed.find(c) != std::string_view::npos;
  }
  return true;
}

// A part of the loan kept in a tagged field: how it is written, checked, and put back or cleared.
struct KnownField {
  std::string_view tag;
  std::optional<std::string> (*write)(const Worksheet&);  // nothing when the part holds nothing
  LoanFileFault (*check)(std::string_view data);
  void (*apply)(Worksheet&, const LoanFileField*);  // null: the file has no such field
};

std::uint32_t versionOf(ConstBytes bytes) {
  std::uint32_t version = 0;
  const ConstBytes stored = bytesOf(bytes, loan_file::version.info);
  for (auto b = stored.rbegin(); b != stored.rend(); ++b) version = version << 8 | *b;
  return version;
}

void putVersion(Record& record, std::uint32_t v) {
  for (unsigned char& b : bytesOf(Bytes(record), loan_file::version.info)) {
    b = static_cast<unsigned char>(v & 0xFFu);
    v >>= 8;
  }
}

// KVA001D's dates and charge in field order, each in its stored form, as the blocks of the record hold theirs;
// the premium has a field of its own.
constexpr std::span<const screen::ScreenField> kDateFields =
    screens::kKva001d.fields.first(static_cast<std::size_t>(screens::kva001d::kLastDateField));

constexpr std::size_t storedSize(std::span<const screen::ScreenField> fields) {
  std::size_t n = 0;
  for (const screen::ScreenField& f : fields) n += static_cast<std::size_t>(screen::storedLength(f.form, f.width));
  return n;
}
constexpr std::size_t kDatesSize = storedSize(kDateFields);
static_assert(kDatesSize == 21, "the DATE field of files already written holds 21 digits");

std::optional<std::string> writeDates(const Worksheet& sheet) {
  const screen::ScreenControl& c = sheet.dates;
  bool any = false;
  std::string data;
  for (const screen::ScreenField& field : kDateFields) {
    any = any || c.units(field.number) != 0;
    data += c.field(field.number);
  }
  if (!any) return std::nullopt;
  return data;
}

LoanFileFault checkDates(std::string_view data) {
  const auto fault = [](int field) {
    return LoanFileFault{.kind = LoanFileFault::Kind::Field, .screenCode = 'D', .field = field};
  };
  if (data.size() != kDatesSize) return fault(0);
  const auto bytes = std::span(reinterpret_cast<const unsigned char*>(data.data()), data.size());
  LoanFileFault found;
  forEachField(kDateFields, FieldInfo{"dates", 0, kDatesSize},
               [&](const screen::ScreenField& field, std::size_t at, std::size_t length) {
                 if (found.kind == LoanFileFault::Kind::None && !fieldIsWellFormed(field, bytes.subspan(at, length))) {
                   found = fault(field.number);
                 }
               });
  return found;
}

void applyDates(Worksheet& sheet, const LoanFileField* field) {
  screen::ScreenControl& c = sheet.dates;
  if (field == nullptr) {
    clearLoanDates(sheet);
    return;
  }
  forEachField(kDateFields, FieldInfo{"dates", 0, kDatesSize},
               [&](const screen::ScreenField& f, std::size_t at, std::size_t length) {
                 c.setField(f.number, std::string_view(field->data).substr(at, length));
               });
}

// KVA001P's rows in row order, each row's four fields in their stored forms.
constexpr std::size_t kExtraRowSize = loan_file::storedSize(screens::kKva001p) / screens::kva001p::kRows;
static_assert(kExtraRowSize * screens::kva001p::kRows == loan_file::storedSize(screens::kKva001p));

// Calls f(field, offset, length) for each field of KVA001P's row r, offsets from the row's start.
template <class F>
void forEachExtraField(int r, F&& f) {
  std::size_t at = 0;
  for (int n = screens::kva001p::amountField(r); n <= screens::kva001p::everyField(r); ++n) {
    const screen::ScreenField& field = screen::fieldOf(screens::kKva001p, n);
    const auto length = static_cast<std::size_t>(screen::storedLength(field.form, field.width));
    f(field, at, length);
    at += length;
  }
}

// Rows 1 to the last that holds anything, so that each row comes back where it was typed.
std::optional<std::string> writeExtras(const Worksheet& sheet) {
  const screen::ScreenControl& c = sheet.extraPayments;
  std::string data, held;
  for (int r = 1; r <= screens::kva001p::kRows; ++r) {
    bool any = false;
    std::string row;
    // a row to the payoff every period is written with its step, so that no file holds a row whose blank LAST
    // and EVERY were once, as files written before took them
    const bool eachToPayoff = c.units(screens::kva001p::amountField(r)) != 0 &&
                              c.units(screens::kva001p::lastField(r)) == 0 &&
                              c.units(screens::kva001p::everyField(r)) == 0;
    forEachExtraField(r, [&](const screen::ScreenField& field, std::size_t, std::size_t) {
      any = any || c.units(field.number) != 0;
      row += field.number == screens::kva001p::everyField(r) && eachToPayoff ? screen::storedFromUnits(field.form, 1)
                                                                             : std::string(c.field(field.number));
    });
    held += row;
    if (any) data = held;
  }
  if (data.empty()) return std::nullopt;
  return data;
}

LoanFileFault checkExtras(std::string_view data) {
  const auto fault = [](int field) {
    return LoanFileFault{.kind = LoanFileFault::Kind::Field, .screenCode = 'P', .field = field};
  };
  const std::size_t rows = data.size() / kExtraRowSize;
  // no rows at all is a loan without extras
  if (data.size() % kExtraRowSize != 0 || rows > screens::kva001p::kRows) return fault(0);
  const auto bytes = std::span(reinterpret_cast<const unsigned char*>(data.data()), data.size());
  LoanFileFault found;
  for (int r = 1; r <= static_cast<int>(rows); ++r) {
    const std::size_t row = static_cast<std::size_t>(r - 1) * kExtraRowSize;
    forEachExtraField(r, [&](const screen::ScreenField& field, std::size_t at, std::size_t length) {
      if (found.kind == LoanFileFault::Kind::None && !fieldIsWellFormed(field, bytes.subspan(row + at, length))) {
        found = fault(field.number);
      }
    });
  }
  return found;
}

void applyExtras(Worksheet& sheet, const LoanFileField* field) {
  clearExtraPayments(sheet);
  if (field == nullptr) return;
  const std::string_view data = field->data;
  for (int r = 1; static_cast<std::size_t>(r) * kExtraRowSize <= data.size(); ++r) {
    const std::string_view row = data.substr(static_cast<std::size_t>(r - 1) * kExtraRowSize, kExtraRowSize);
    forEachExtraField(r, [&](const screen::ScreenField& f, std::size_t at, std::size_t length) {
      sheet.extraPayments.setField(f.number, row.substr(at, length));
    });
    // a row with neither LAST nor EVERY was paid once: it comes back with LAST = FIRST, which says so now
    screen::ScreenControl& c = sheet.extraPayments;
    if (c.units(screens::kva001p::lastField(r)) == 0 && c.units(screens::kva001p::everyField(r)) == 0)
      c.setUnits(screens::kva001p::lastField(r), c.units(screens::kva001p::firstField(r)));
  }
}

// A damaged premium or EQUAL field: where it starts is filled in by the parser.
LoanFileFault damagedField() { return LoanFileFault{.kind = LoanFileFault::Kind::Fields}; }

// KVA001D's premium when it is not the default, in the form kvcalc writes it.
std::optional<std::string> writePremium(const Worksheet& sheet) {
  const std::optional<loan::Insurance> insurance = premiumOf(sheet);
  if (!insurance) return std::nullopt;
  return premiumData(*insurance);
}

LoanFileFault checkPremium(std::string_view data) { return readPremium(data) ? LoanFileFault{} : damagedField(); }

// a file without a premium was computed with the default one
void applyPremium(Worksheet& sheet, const LoanFileField* field) {
  const std::optional<loan::Insurance> insurance = field ? readPremium(field->data) : std::nullopt;
  putPremium(sheet.dates, insurance.value_or(loan::Insurance{}));
}

// An EQUAL loan's terms, which the record has no room for.
std::optional<std::string> writeEqual(const Worksheet& sheet) {
  if (!sheet.ticked(box::kEqual)) return std::nullopt;
  return equalData(equalTermsOf(sheet.equalTerms));
}

LoanFileFault checkEqual(std::string_view data) { return readEqualTerms(data) ? LoanFileFault{} : damagedField(); }

// a file without them leaves the EQUAL terms as they were, as retrieving always did
void applyEqual(Worksheet& sheet, const LoanFileField* field) {
  if (field == nullptr) return;
  if (const std::optional<loan::EqualTerms> equal = readEqualTerms(field->data))
    putEqualTerms(sheet.equalTerms, *equal);
}

// Today's terms in the forms kvcalc writes them (loan_file_terms.hpp), read from and put on KVA001X and KVA001O; a
// damaged one is told as the premium's is, by where it starts.

std::optional<std::string> writeCaps(const Worksheet& sheet) {
  const auto caps = cappedRatesOfSheet(sheet);
  if (!caps) return std::nullopt;
  return cappedRatesData(*caps);
}
LoanFileFault checkCaps(std::string_view data) { return cappedRatesOf(data) ? LoanFileFault{} : damagedField(); }
void applyCaps(Worksheet& sheet, const LoanFileField* field) {
  std::optional<loan::CappedRates> caps;
  if (field != nullptr) caps = cappedRatesOf(field->data);
  // the record's index and margin are the caps' own
  if (caps) {
    caps->index = screen::decimalAt<loan::Rate>(sheet.adjustableTerms, screens::kva001b::kIndexRate);
    caps->margin = screen::decimalAt<loan::Rate>(sheet.adjustableTerms, screens::kva001b::kMargin);
  }
  putCappedRates(sheet, caps);
}

std::optional<std::string> writeDatedIndex(const Worksheet& sheet) {
  const auto caps = cappedRatesOfSheet(sheet);
  if (!caps) return std::nullopt;
  return datedIndexData(*caps);
}
LoanFileFault checkDatedIndex(std::string_view data) { return datedIndexOf(data) ? LoanFileFault{} : damagedField(); }
// after the caps, whose rows by period it follows
void applyDatedIndex(Worksheet& sheet, const LoanFileField* field) {
  if (field == nullptr || !holdsCaps(sheet)) return;
  auto caps = cappedRatesOfSheet(sheet);
  if (!caps) return;
  const auto dated = datedIndexOf(field->data);
  if (!dated) return;
  caps->indexPath.insert(caps->indexPath.end(), dated->begin(), dated->end());
  putCappedRates(sheet, caps);
}

std::optional<std::string> writeProperty(const Worksheet& sheet) {
  const auto property = propertyOfSheet(sheet);
  if (!property) return std::nullopt;
  return propertyData(*property);
}
LoanFileFault checkProperty(std::string_view data) { return propertyOf(data) ? LoanFileFault{} : damagedField(); }
void applyProperty(Worksheet& sheet, const LoanFileField* field) {
  putProperty(sheet, field != nullptr ? propertyOf(field->data) : std::nullopt);
}

std::optional<std::string> writeEscrow(const Worksheet& sheet) {
  const loan::EscrowTerms escrow = escrowOfSheet(sheet);
  if (!escrow.any()) return std::nullopt;
  return escrowData(escrow);
}
LoanFileFault checkEscrow(std::string_view data) { return escrowOf(data) ? LoanFileFault{} : damagedField(); }
void applyEscrow(Worksheet& sheet, const LoanFileField* field) {
  putEscrow(sheet, field != nullptr ? escrowOf(field->data).value_or(loan::EscrowTerms{}) : loan::EscrowTerms{});
}

// The parts of the loan kept in tagged fields: a new part adds its entry here (its tag, and how it is written,
// checked and put back), and older programs pass its field over.
const std::array<KnownField, 8> kKnownFields{{
    {kDatesTag, writeDates, checkDates, applyDates},
    {kExtrasTag, writeExtras, checkExtras, applyExtras},
    {kPremiumTag, writePremium, checkPremium, applyPremium},
    {kEqualTag, writeEqual, checkEqual, applyEqual},
    {kCappedRatesTag, writeCaps, checkCaps, applyCaps},
    {kDatedIndexTag, writeDatedIndex, checkDatedIndex, applyDatedIndex},
    {kPropertyTag, writeProperty, checkProperty, applyProperty},
    {kEscrowTag, writeEscrow, checkEscrow, applyEscrow},
}};

}  // namespace

Record loanFileRecord(const Worksheet& sheet) {
  Record record;
  record.fill(' ');
  putVersion(record, kRecordVersion);
  for (const Block& block : kBlocks) {
    const screen::ScreenControl& control = sheet.*block.control;
    forEachField(block.def->fields, block.info,
                 [&](const screen::ScreenField& field, std::size_t at, std::size_t length) {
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
    forEachField(
        block.def->fields, block.info, [&](const screen::ScreenField& field, std::size_t at, std::size_t length) {
          control.setField(field.number, std::string_view(reinterpret_cast<const char*>(record.data() + at), length));
        });
  }
}

void markLoanSaved(Worksheet& sheet) { sheet.savedLoan = loanFileBytes(loanFileOf(sheet)); }

bool hasUnsavedLoan(const Worksheet& sheet) {
  return !sheet.savedLoan.empty() && loanFileBytes(loanFileOf(sheet)) != sheet.savedLoan;
}

LoanFile loanFileOf(const Worksheet& sheet) {
  LoanFile file{loanFileRecord(sheet), {}};
  for (const KnownField& known : kKnownFields) {
    if (auto data = known.write(sheet)) file.fields.push_back(LoanFileField{std::string(known.tag), std::move(*data)});
  }
  return file;
}

std::string loanFileBytes(const LoanFile& file) {
  Record record = file.record;
  putVersion(record, file.fields.empty() ? kRecordVersion : kFieldsVersion);
  std::string bytes(reinterpret_cast<const char*>(record.data()), record.size());
  if (!file.fields.empty()) bytes += encodeLoanFileFields(file.fields);
  return bytes;
}

void applyLoanFile(Worksheet& sheet, const LoanFile& file) {
  applyLoanFileRecord(sheet, file.record);
  for (const KnownField& known : kKnownFields) known.apply(sheet, findLoanFileField(file.fields, known.tag));
}

LoanFileFault loanFileFault(std::span<const unsigned char> bytes) { return parseLoanFile(bytes, nullptr); }

LoanFileFault parseLoanFile(std::span<const unsigned char> bytes, LoanFile* file) {
  using Kind = LoanFileFault::Kind;
  if (bytes.size() < kLoanFileSize || bytes.size() > kMaxLoanFileSize) {
    return LoanFileFault{.kind = Kind::Size, .size = bytes.size()};
  }
  // only a 2.00 file goes on past the record
  const std::uint32_t version = versionOf(ConstBytes(bytes));
  if (version != kFieldsVersion && bytes.size() != kLoanFileSize) {
    return LoanFileFault{.kind = Kind::Size, .size = bytes.size()};
  }
  if (std::find(kReadableVersions.begin(), kReadableVersions.end(), version) == kReadableVersions.end()) {
    return LoanFileFault{.kind = Kind::Version, .version = version};
  }
  for (const Block& block : kBlocks) {
    LoanFileFault fault;
    forEachField(block.def->fields, block.info,
                 [&](const screen::ScreenField& field, std::size_t at, std::size_t length) {
                   if (fault.kind == Kind::None && !fieldIsWellFormed(field, ConstBytes(bytes).subspan(at, length))) {
                     fault = LoanFileFault{.kind = Kind::Field, .screenCode = block.screenCode, .field = field.number};
                   }
                 });
    if (fault.kind != Kind::None) return fault;
  }
  DecodedFields decoded;
  if (version == kFieldsVersion) {
    decoded = decodeLoanFileFields(bytes.subspan(kLoanFileSize));
    if (decoded.damagedAt) return LoanFileFault{.kind = Kind::Fields, .size = kLoanFileSize + *decoded.damagedAt};
    for (const KnownField& known : kKnownFields) {
      // a known part twice would leave it open which one the loan is
      const auto count = std::count_if(decoded.fields.begin(), decoded.fields.end(),
                                       [&](const LoanFileField& f) { return f.tag == known.tag; });
      if (count > 1) return LoanFileFault{.kind = Kind::Fields, .size = bytes.size()};
      std::size_t at = kLoanFileSize;
      for (const LoanFileField& field : decoded.fields) {
        if (field.tag == known.tag) {
          LoanFileFault fault = known.check(field.data);
          if (fault.kind == Kind::Fields) fault.size = at;
          if (fault.kind != Kind::None) return fault;
        }
        at += kFieldHeaderLength + field.data.size();
      }
    }
  }
  if (file != nullptr) {
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kLoanFileSize), file->record.begin());
    file->fields = std::move(decoded.fields);
  }
  return LoanFileFault{};
}

bool isWellFormedLoanFile(const Record& record) { return loanFileFault(record).kind == LoanFileFault::Kind::None; }

std::optional<std::string> loanFileName(std::string_view nameField) {
  std::string name;
  // "ab1 x" gives "AB1.KV$"; "A-1" gives nothing, and so does a name that starts with a blank.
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
