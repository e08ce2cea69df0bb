/*
 * Fixes the offset, length and decimal form of each field at compile time, so that code can
 * address the record by field instead of by byte position. The variable terms are a table of rows,
 * and step_row describes one row with offsets counted from its start. kLayout strings the fields
 * together in file order, and the assertions stop the build when they do not fill the record
 * exactly. Further assertions tie the fields to the worksheet's larger blocks, so a change of
 * position has to be made in both layouts.
 */
#pragma once
/// The 483-byte record of a loan file NAME.KV$, described once as a table of fields.

#include "worksheet/loan_file_layout.hpp"

#include "decimal/record.hpp"

#include <array>

namespace kv::kvcalc::loan_record {

// The last field has to end here: blanks472 starts at 472 and takes 11 bytes, which makes 483.
inline constexpr std::size_t kSize = 483;

//                                                               name                    offset length
inline constexpr auto version            = text                 ("version",                 0,   4);
// Starts the worksheet's entryData block, which runs from here to the end of keyHint, bytes 4 to
// 216.
inline constexpr auto title              = text                 ("title",                   4,  40);
// In a display field the first two numbers are the digits before and after the point. They add up
// to the length, here 3 + 2 = 5 bytes, so the point itself takes no byte in the file.
inline constexpr auto versionShown       = display<3, 2, false> ("versionShown",           44,   5);
inline constexpr auto description1       = text                 ("description line 1",     49,  40);
inline constexpr auto description2       = text                 ("description line 2",     89,  40);
inline constexpr auto description3       = text                 ("description line 3",    129,  40);
inline constexpr auto term               = display<3, 0, false> ("term",                  169,   3);
inline constexpr auto balloon            = display<3, 0, false> ("balloon",               172,   3);
// The digits 10500 mean 10.500, since the last three are decimals.
inline constexpr auto rate               = display<2, 3, false> ("rate",                  175,   5);
// An amount of 100,000.00 is stored as 010000000: seven integer digits, then two decimals.
inline constexpr auto amount             = display<7, 2, false> ("amount",                180,   9);
inline constexpr auto payment            = display<7, 2, false> ("payment",               189,   9);
inline constexpr auto boxes              = text                 ("boxes",                 198,  12);
inline constexpr auto keyHint            = text                 ("keyHint",               210,   7);
// The unused stretches are fields too, because the contiguity check allows no hole. This one fills
// bytes 217 to 226, up to the first row of variableTerms.
inline constexpr auto blanks217          = reserved             ("blanks217",             217,  10);
// Twelve rows of 12 bytes take 144, so the table ends at 371, where blanks371 starts. Counting
// rows from 1, row k starts at 227 + 12 * (k - 1), which puts row 2 at 239.
inline constexpr RowSet variableTerms{"variableTerms", 227, 12, 12};
inline constexpr auto blanks371          = reserved             ("blanks371",             371,  10);
// Starts the worksheet's adjustableTerms block, which ends with projectedRate at byte 471.
inline constexpr auto indexUsed          = text                 ("index-used",            381,  30);
// Held as a six-digit number, so 010199 reads as 10199 and the leading zero has to be put back
// before it is used as date text.
inline constexpr auto indexDate          = display<6, 0, false> ("index-date",            411,   6);
inline constexpr auto index              = display<2, 3, false> ("index",                 417,   5);
inline constexpr auto margin             = display<2, 3, false> ("margin",                422,   5);
inline constexpr auto increaseCap        = display<2, 3, false> ("rate-increase-cap",     427,   5);
inline constexpr auto maxRate            = display<2, 3, false> ("max-rate",              432,   5);
inline constexpr auto decreaseCap        = display<2, 3, false> ("rate-decrease-cap",     437,   5);
inline constexpr auto minRate            = display<2, 3, false> ("min-rate",              442,   5);
inline constexpr auto firstRateChange    = display<3, 0, false> ("first-rate-change",     447,   3);
inline constexpr auto rateFrequency      = display<3, 0, false> ("rate-change-frequency", 450,   3);
inline constexpr auto firstPaymentChange = display<3, 0, false> ("first-payment-change",  453,   3);
inline constexpr auto paymentFrequency   = display<3, 0, false> ("payment-change-frequency", 456, 3);
inline constexpr auto maxPaymentChange   = display<2, 3, false> ("max-payment-change",    459,   5);
inline constexpr auto maxBalance         = display<3, 0, false> ("max-balance",           464,   3);
inline constexpr auto projectedRate      = display<2, 3, false> ("projected-rate",        467,   5);
inline constexpr auto blanks472          = reserved             ("blanks472",             472,  11);

/// variableTerms row k: one row of KVA001A as it was typed.
namespace step_row {
// Inside this namespace kSize and kLayout mean the row's own, hiding those of the whole record, so
// the check below measures 12 bytes and not 483.
inline constexpr std::size_t kSize = 12;
// Offsets here are relative to the row: the rate of row 3 lies at 227 + 24 + 0 = 251 in the file.
inline constexpr auto rate        = display<2, 3, false>("rate", 0, 5);
inline constexpr auto rateMonths  = display<3, 0, false>("rate term", 5, 3);
inline constexpr auto amortMonths = display<3, 0, false>("amortization basis", 8, 3);
inline constexpr auto basis       = text("basis", 11, 1);
inline constexpr std::array kLayout{rate.info, rateMonths.info, amortMonths.info, basis.info};
// The four columns take 5 + 3 + 3 + 1 = 12 bytes.
static_assert(isContiguous(kLayout, kSize));
}  // namespace step_row

// The row size is written both in variableTerms and in step_row; this keeps the two equal, so that
// columns of later rows do not drift.
static_assert(variableTerms.rowSize == step_row::kSize);

// Presents the whole table as one field, here 144 bytes at 227, so that kLayout can hold it beside
// the single fields. Form::Text treats it as a plain stretch of bytes; the digits inside are
// described by step_row.
inline constexpr FieldInfo rowsInfo(const RowSet& r) { return FieldInfo{r.name, r.offset, r.size(), Form::Text, 0}; }

// Entries stand in the order of their offsets. A new field has to be declared above and listed
// here as well, or the check below finds a gap.
inline constexpr std::array kLayout{
    version.info, title.info, versionShown.info, description1.info, description2.info, description3.info,
    term.info, balloon.info, rate.info, amount.info, payment.info, boxes.info, keyHint.info, blanks217.info,
    rowsInfo(variableTerms), blanks371.info, indexUsed.info, indexDate.info, index.info, margin.info,
    increaseCap.info, maxRate.info, decreaseCap.info, minRate.info, firstRateChange.info, rateFrequency.info,
    firstPaymentChange.info, paymentFrequency.info, maxPaymentChange.info, maxBalance.info, projectedRate.info,
    blanks472.info};
// Lengthening title to 41 bytes, for example, would make it end at 45 while versionShown still
// starts at 44, and the build would stop here.
static_assert(isContiguous(kLayout, kSize), "loan file: gap, overlap or a length that disagrees with its form");

// The worksheet writes these files; this field-by-field view must cover exactly its blocks.
static_assert(kSize == kv::worksheet::loan_file::kSize);
// Both ends are compared, bytes 4 and 217, so the block can neither move nor change its length
// unnoticed. The version and the blank stretches lie outside the three blocks compared here.
static_assert(title.info.offset == kv::worksheet::loan_file::entryData.info.offset &&
              keyHint.info.offset + keyHint.info.length ==
                  kv::worksheet::loan_file::entryData.info.offset + kv::worksheet::loan_file::entryData.info.length);
static_assert(variableTerms.offset == kv::worksheet::loan_file::variableTerms.info.offset &&
              variableTerms.size() == kv::worksheet::loan_file::variableTerms.info.length);
// The same test of both ends for the adjustable terms: 381 at the start and 467 + 5 = 472 at the
// end.
static_assert(indexUsed.info.offset == kv::worksheet::loan_file::adjustableTerms.info.offset &&
              projectedRate.info.offset + projectedRate.info.length ==
                  kv::worksheet::loan_file::adjustableTerms.info.offset + kv::worksheet::loan_file::adjustableTerms.info.length);

}  // namespace kv::kvcalc::loan_record
