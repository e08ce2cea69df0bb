#pragma once
/// The two embedded factor tables of KORVALD2, generated at build time by tools/factor_tables.

#include "decimal/record.hpp"

#include <array>
#include <string_view>

namespace kv::services {

/// One table row: eleven digit characters.
namespace gpm_table_row {
inline constexpr std::size_t kSize = 11;
// clang-format off
//                                                     name      offset length
inline constexpr auto rate   = display<2, 3, false> ("rate",       0,     5);
inline constexpr auto factor = display<6, 0, false> ("factor",     5,     6);  // payment per unit x 10^7
// clang-format on
inline constexpr std::array kLayout{rate.info, factor.info};
static_assert(isContiguous(kLayout, kSize), "gap, overlap or a length that disagrees with its form");
}  // namespace gpm_table_row

/// Row k holds the rate 8.000 + 0.125 x (k - 1).
inline constexpr std::size_t kGpmTableRows = 81;
inline constexpr RowSet kGpmTableRowSet{"gpmTable", 0, gpm_table_row::kSize, kGpmTableRows};

using GpmTable = std::array<unsigned char, kGpmTableRows * gpm_table_row::kSize>;

/// The rows' digits laid end to end, as the generator writes them.
constexpr GpmTable tableFromText(std::string_view digits) {
  GpmTable t{};
  for (std::size_t i = 0; i < t.size() && i < digits.size(); ++i) t[i] = static_cast<unsigned char>(digits[i]);
  return t;
}

/// Table A: the payment rises 7.5 % at the start of years 2 to 4 (plans "06" and "16").
extern const GpmTable kGpmTableA;
/// Table B: the payment rises 7.5 % at the start of years 2 to 6 (plans "07" and "17").
extern const GpmTable kGpmTableB;

}  // namespace kv::services
