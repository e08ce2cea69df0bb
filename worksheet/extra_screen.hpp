#pragma once
/// The extra payments screen KVA001P: its rows read as extra payments, its checks, and the screen itself.

#include "extra_outcome.hpp"
#include "program.hpp"

#include <optional>
#include <vector>

namespace kv::worksheet {

/// The help pages of the refusals, screen code "P"; pages 1 to 48 are the fields'.
inline constexpr int kExtraFaultFirstPage = 49;
/// The refusal's page: 49 no amount, 50 above the loan amount, 51 period 0, 52 past the last period,
/// 53 ends before it starts.
int extraFaultPage(ExtraFault fault);

/// A refused row: the refusal, its row (1..12) and the field the cursor goes back to.
struct ExtraRowError {
  ExtraRefusal refusal;
  int row = 0;
  int field = 0;
};

/// The rows that hold anything, as extra payments, in row order.
std::vector<ExtraPayment> extraPaymentsOf(const Worksheet& sheet);

/// The first row that holds anything and fails the checks, against the loan on the entry screen.
std::optional<ExtraRowError> checkExtraPaymentRows(const Worksheet& sheet);

/// The message line of a refusal: the row and the field named ("ROW 3 FIRST: STARTS AFTER THE LAST ...").
std::string extraRowErrorMessage(const Worksheet& sheet, const ExtraRowError& error);

/// A row's field as the screen heads it: "AMOUNT", "FIRST", "LAST", "EVERY".
std::string extraRowFieldName(ExtraField field);

/// Every row blank.
void clearExtraPayments(Worksheet& sheet);

/// Shows KVA001P until End or until its checks pass (F3, or Enter on the last field); true when they passed.
/// `refused`, when given, is shown first: its help page, then the screen with the cursor on its field.
bool showExtraPayments(Program& program, const std::optional<ExtraRowError>& refused = std::nullopt);

/// At computation: the rows are checked again (the loan may have changed since); a refusal shows the screen
/// on the field in error. False when the user left it with End, refused rows still there: nothing computed.
bool ensureExtraPaymentsValid(Program& program);

}  // namespace kv::worksheet
