#pragma once
/// KORVALD2: the monthly payment of one year of a graduated-payment plan.

#include "services/gpm_request.hpp"
#include "services/gpm_tables.hpp"
#include "services/keyed_file.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>

namespace kv::services {

/// Reads the factor record of `key` into `record` with the keyed-file layer's status; asked only when a request
/// takes the file path. NotFound means no factor file could be opened.
using FactorLookup = std::function<FileStatus(ConstBytes key, Bytes record)>;

/// Where the factor file is; asked only when a request takes the file path.
using FactorFileLocator = std::function<std::filesystem::path()>;

/// Serves one request in place: plans "06"/"16" from table A, "07"/"17" from table B, every other code from
/// the factor file through `factors`.
void serveGpmRequest(std::span<unsigned char, gpm_request::kSize> request, const FactorLookup& factors);

/// The same with the factor file at `factorFile()` read for this request alone.
void serveGpmRequest(std::span<unsigned char, gpm_request::kSize> request, const FactorFileLocator& factorFile);

/// Whether `request` asks for a later year of the loan that `previous` (a request as served) was for: the same
/// plan, amount, rate and term and a higher year. One engine computation asks for a loan's years rising.
bool asksLaterYearOf(ConstBytes request, ConstBytes previous);

/// The factor of the table row holding `rate`; nullopt outside 8.000 to 18.000 or off the eighth-percent grid.
std::optional<decltype(gpm_table_row::factor)::Value> tableFactor(const GpmTable& table, gpm_request::Rate rate);

}  // namespace kv::services
