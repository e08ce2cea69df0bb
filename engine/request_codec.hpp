#pragma once
/// The one place the engine reads its record and the one place it writes it.

#include "loan_request.hpp"

#include "decimal/codec.hpp"

namespace kv::engine {

/// The request's inputs as values, normalised: invalid digits read as zero, the insurance basis forced valid.
LoanRequest decodeRequest(ConstBytes record);

/// Writes the result into the record the request was decoded from: every result field, and each input the
/// call changed or normalised. An input the call left alone keeps its bytes.
void encodeResult(const LoanResult& result, Bytes record);

/// Clears the schedule rows, totalPaid, totalInsurance, the payment stream and subsidyTotal.
void clearScheduleResults(Bytes record);

/// Sets every result field of the record to zero (the state a failed call leaves).
void clearResults(Bytes record);

}  // namespace kv::engine
