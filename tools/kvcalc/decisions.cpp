/*
 * Runs the four decision commands of kvcalc: compare, refinance, solve and yearly. runDecision
 * separates its own options from the loan options, passes the latter to the ordinary parser, loads
 * the engine once and then follows the one command asked for. A loan starts as option values and
 * goes through checkedSheet, which checks them and builds the sheet; computedOutcome then runs the
 * engine on it, while solveLoan hands the engine to a search. Refusals travel back as Checked
 * errors and are printed in runDecision, so the answer stream receives text only once an answer is
 * complete.
 */
#include "decisions.hpp"

#include "batch_line.hpp"
#include "command_line.hpp"
#include "loan/decimal_text.hpp"
#include "exit_status.hpp"
#include "loan_file_reader.hpp"
#include "loan_options.hpp"
#include "loan_run.hpp"
#include "loan_sheet.hpp"

#include "services/file_access.hpp"
#include "settings.hpp"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>

namespace kv::kvcalc {

namespace {

// The one way from option values to a sheet here, shared by computedOutcome and solveLoan so that
// both refuse the same input with the same error. The caller owns the sheet.
Checked<std::unique_ptr<LoanSheet>> checkedSheet(const OptionValues& values) {
  const Checked<loan::GivenLoan> input = parseLoanInput(values, LoanFileNames::AnyPath);
  if (!input) return input.error();
  return buildLoanSheet(input.value(), worksheet::Settings::fromEnvironment().title);
}

}  // namespace

// Both "3,500" and "3500.00" come out as 350000 cents. Text whose separators cannot be removed is
// refused before the decimal parser sees it.
std::optional<std::int64_t> moneyAmount(const std::string& text) {
  const std::optional<std::string> plain = loan::withoutThousandsSeparators(text);
  return plain ? parseDecimal(*plain, 7, 2) : std::nullopt;
}

Checked<loan::LoanOutcome> computedOutcome(const OptionValues& values, EngineModules& modules) {
  Checked<std::unique_ptr<LoanSheet>> sheet = checkedSheet(values);
  if (!sheet) return sheet.error();
  LoanSheet& loan = *sheet.value();
  // The result serves only to tell success from refusal. The outcome is taken from the sheet's own
  // request record, so computeLoan has to run before loanOutcomeOf reads it.
  const Checked<loan::Results> result = computeLoan(loan, modules);
  if (!result) return result.error();
  return loan::loanOutcomeOf(ConstBytes(loan.record.request), loan.terms(), loan.record.extras);
}

// Turns either kind of refusal, of the values or of the computation, into a SlotError under the
// loan's name, so one refused loan does not stop the others from being compared.
loan::ComparedLoan comparedLoan(const std::string& name, const Checked<OptionValues>& values, EngineModules& modules) {
  if (!values) return loan::ComparedLoan{name, loan::SlotError{values.error().where, values.error().what}};
  Checked<loan::LoanOutcome> outcome = computedOutcome(values.value(), modules);
  if (!outcome) return loan::ComparedLoan{name, loan::SlotError{outcome.error().where, outcome.error().what}};
  return loan::ComparedLoan{name, std::move(outcome.value())};
}

Checked<OptionValues> remainingLoanValues(const std::string& text, const std::string& where) {
  // When there is no first colon the second search starts at npos and finds nothing either, so the
  // test below needs no special case. Exactly two colons are accepted.
  const std::size_t first = text.find(':'), second = text.find(':', first == std::string::npos ? first : first + 1);
  if (first == std::string::npos || second == std::string::npos || text.find(':', second + 1) != std::string::npos) {
    return InputError{where, "'" + text + "' is neither a loan file nor BALANCE:RATE:MONTHS"};
  }
  OptionValues values;
  // For "85000:9.5:300" the colons are at 5 and 9: the amount is the first 5 characters, the rate
  // the 9 - 5 - 1 = 3 characters from 6, and the term everything from 10. The parts are not
  // checked here; an empty or malformed one is passed on as it stands to the loan checks.
  values["amount"] = {text.substr(0, first)};
  values["rate"] = {text.substr(first + 1, second - first - 1)};
  values["term"] = {text.substr(second + 1)};
  return values;
}

// Computes the existing loan first, because the new loan may take its amount from it, then the new
// loan, and gives both to the loan model. The request is taken by value since its replacement
// values may be completed here. An error means that a loan was refused; RefinancingRefused is a
// regular result the caller must test for.
Checked<std::variant<loan::Refinancing, loan::RefinancingRefused>> refinanceLoans(RefinanceRequest request,
                                                                                  EngineModules& modules) {
  Checked<loan::LoanOutcome> existing = computedOutcome(request.existing, modules);
  if (!existing) return existing.error();
  const loan::LoanOutcome& old = existing.value();
  // a period the existing loan has not is refused before the new loan is read
  if (request.periodReached < 0 || request.periodReached >= old.finalPeriod()) {
    // The old loan stands in for the new one, as the period alone decides this refusal and the new
    // loan has not been computed.
    return loan::refinance(loan::ExistingLoan{old, request.periodReached}, old);
  }
  // A loan file brings its own amount, so the balance is filled in only when neither an amount nor
  // a file is given.
  if (request.replacement.count("amount") == 0 && request.replacement.count("loan") == 0) {
    const int reached = request.periodReached;
    // Period n is stored at index n - 1: after 12 payments the balance is that of periods[11].
    // With no payment made there is no such row, and the balance is the loan amount itself.
    const std::int64_t balance = reached == 0 ? old.loanAmount
                                              : old.periods[static_cast<std::size_t>(reached - 1)].balance;
    request.replacement["amount"] = {formatMoney(balance)};
  }
  Checked<loan::LoanOutcome> replacement = computedOutcome(request.replacement, modules);
  if (!replacement) return replacement.error();
  // Given costs replace those the outcome came with, and must be set before refinance reads them.
  if (request.costs) replacement.value().costs = *request.costs;
  return loan::refinance(loan::ExistingLoan{old, request.periodReached}, replacement.value());
}

// Matches the exact lower-case names only. solveName is its inverse, so a new Solve value has to
// be added to both.
std::optional<loan::Solve> solveNamed(std::string_view name) {
  if (name == "amount") return loan::Solve::Amount;
  if (name == "term") return loan::Solve::Term;
  if (name == "rate") return loan::Solve::NoteRate;
  return std::nullopt;
}

std::string_view solveName(loan::Solve what) {
  switch (what) {
    case loan::Solve::Amount:
      return "amount";
    case loan::Solve::Term:
      return "term";
    case loan::Solve::NoteRate:
      break;
  }
  // The rate is returned after the switch rather than inside it, so every path through the
  // function returns a name.
  return "rate";
}

// Fits the loan to the payment by letting the search vary one term. The values are a copy, so the
// payment can be taken out and a starting figure put in without changing the caller's options.
Checked<loan::Solution> solveLoan(OptionValues values, loan::Solve what, EngineModules& modules) {
  const auto given = values.find("payment");
  if (given == values.end() || given->second.empty())
    return InputError{"--solve", "needs --payment, the payment to fit"};
  const std::optional<std::int64_t> payment = moneyAmount(given->second.front());
  if (!payment) return InputError{"--payment", "'" + given->second.front() + "' is not an amount"};
  // The payment is the target of the search, not a term of the loan, so it must be gone before
  // checkedSheet reads the values. It has been parsed by now, as erasing ends the use of the
  // iterator.
  values.erase(given);
  // the solved term stands in at a figure the checks take until the search puts in its own
  const std::string solved(what == loan::Solve::NoteRate ? "rate" : solveName(what));
  // A starting figure is needed only when the term is absent and no loan file could supply it; a
  // figure the user gave is left alone.
  if (values.count(solved) == 0 && values.count("loan") == 0) {
    // the largest amount, so that a prepaid finance charge is below it
    values[solved] = {what == loan::Solve::Amount ? "9999999.99" : what == loan::Solve::Term ? "360" : "1"};
  }
  Checked<std::unique_ptr<LoanSheet>> sheet = checkedSheet(values);
  if (!sheet) return sheet.error();
  // Each trial calls the engine on the request the search passes in. The console lines are taken
  // after every call and joined into one string, each followed by two spaces, so they belong to
  // the trial that caused them.
  const loan::PaymentOf payments = loan::enginePayments([&](unsigned char* request, std::string& console) {
    modules.callEngine(request);
    for (const std::string& line : modules.takeConsole()) console += line + "  ";
  });
  return loan::solveForPayment(sheet.value()->terms(), what, *payment, payments);
}

// Looks for the command anywhere in the arguments. Only --refinance and --solve carry a value, so
// only they are also matched in the joined form, such as --solve=rate.
bool asksDecision(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(), [](const std::string& a) {
    return a == "--compare" || a == "--refinance" || a == "--solve" || a == "--yearly" ||
           a.rfind("--refinance=", 0) == 0 || a.rfind("--solve=", 0) == 0;
  });
}

namespace {

// The command line split into this command's own options and the loan options left for kvcalc's parser.
struct DecisionLine {
  std::string command;                // compare, refinance, solve or yearly
  std::vector<std::string> operands;  // --compare's loan files
  std::string refinanceFrom, solveFor, reached, costs, format = "table";
  std::vector<std::string> rest;
};

// Walks the arguments once and takes out the options listed in DecisionLine; whatever it does not
// know goes to rest in its original order, an option's separate value included. Rules that involve
// the command are checked after the walk, so the options may come before or after it.
Checked<DecisionLine> splitDecisionLine(const std::vector<std::string>& args) {
  DecisionLine d;
  // Repeating the same command is allowed; a second, different one is refused with both names in
  // the message.
  const auto setCommand = [&](const std::string& name) -> std::optional<InputError> {
    if (!d.command.empty() && d.command != name) return InputError{"--" + name, "not with --" + d.command};
    d.command = name;
    return std::nullopt;
  };
  for (std::size_t k = 0; k < args.size(); ++k) {
    std::string arg = args[k], value;
    bool hasValue = false;
    // Splits "--costs=1500" into the option "--costs" and the value "1500". Only arguments that
    // begin with two dashes are split, so a file name with an equals sign stays whole.
    if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    // Prefers the joined value, otherwise uses the next argument and moves k past it, so that the
    // loop does not read the value again as an option.
    const auto takeValue = [&](const char* option) -> Checked<std::string> {
      if (hasValue) return value;
      if (k + 1 >= args.size()) return InputError{option, "needs a value"};
      return args[++k];
    };
    if (arg == "--compare" || arg == "--yearly") {
      if (auto e = setCommand(arg.substr(2))) return *e;
      if (arg == "--compare") {
        while (k + 1 < args.size() && args[k + 1].rfind("--", 0) != 0) d.operands.push_back(args[++k]);
      }
    } else if (arg == "--refinance" || arg == "--solve") {
      if (auto e = setCommand(arg.substr(2))) return *e;
      Checked<std::string> v = takeValue(arg.c_str());
      if (!v) return v.error();
      (arg == "--solve" ? d.solveFor : d.refinanceFrom) = v.value();
    } else if (arg == "--reached" || arg == "--costs" || arg == "--format") {
      Checked<std::string> v = takeValue(arg.c_str());
      if (!v) return v.error();
      (arg == "--reached" ? d.reached : arg == "--costs" ? d.costs : d.format) = v.value();
    } else {
      // The untouched argument is kept, not arg, which has lost its "=value" part by now.
      d.rest.push_back(args[k]);
    }
  }
  if (d.format != "table" && d.format != "csv" && d.format != "json") {
    return InputError{"--format", "with --" + d.command + " only table, csv or json"};
  }
  if (!d.reached.empty() && d.command != "refinance") return InputError{"--reached", "only with --refinance"};
  if (!d.costs.empty() && d.command != "refinance") return InputError{"--costs", "only with --refinance"};
  return d;
}

// Relies on splitDecisionLine having refused all other names, which leaves table as the remaining
// case.
DecisionFormat formatOf(const DecisionLine& d) {
  return d.format == "csv" ? DecisionFormat::Csv : d.format == "json" ? DecisionFormat::Json : DecisionFormat::Table;
}

// The loan options of the rest of the command line, through kvcalc's own parser.
Checked<CommandLine> loanOptions(const std::vector<std::string>& rest) {
  // A line such as "--compare A B" leaves nothing for the loan parser, and empty options are then
  // the right answer rather than an error.
  if (rest.empty()) return CommandLine{};
  return parseCommandLine(rest, false);
}

// A batch file's loan lines as the slots of a comparison, named by their line numbers.
Checked<std::vector<std::pair<std::string, Checked<OptionValues>>>> batchSlots(const std::string& file) {
  std::ifstream opened;
  if (file != "-") {
    // only a regular file: a FIFO or device of that name is never waited on
    const int fd = services::openRegularFile(file);
    if (fd < 0) return InputError{"--batch", file + " cannot be read"};
    ::close(fd);
    opened.open(file, std::ios::binary);
  }
  BatchLineReader reader(file == "-" ? std::cin : opened);
  // The header must be read before the loop, both to take the first line off the reader and
  // because each loan line is interpreted by its columns.
  Checked<BatchHeader> header = readBatchHeader(reader);
  if (!header) return header.error();
  std::vector<std::pair<std::string, Checked<OptionValues>>> slots;
  std::string text;
  for (int number = 2;; ++number) {
    const BatchLineReader::Read read = reader.next(text);
    if (read == BatchLineReader::Read::End) break;
    // A read failure refuses the whole file, whereas an overlong or malformed line becomes a
    // refused slot and the reading goes on.
    if (read == BatchLineReader::Read::Failed) return InputError{"--batch", file + " cannot be read"};
    const std::string name = "line " + std::to_string(number);
    if (read == BatchLineReader::Read::TooLong) {
      slots.emplace_back(name, InputError{name, tooLongLine()});
      continue;
    }
    if (text.empty()) continue;
    BatchLine line = readBatchLine(number, text, header.value());
    if (line.error) slots.emplace_back(name, InputError{name, *line.error});
    else slots.emplace_back(name, std::move(line.values));
  }
  return slots;
}

// Buffered output may fail only when it is flushed, so the stream is tested after the flush;
// otherwise a full disk could still end in exit status 0.
int written(std::ostream& out, std::ostream& err) {
  out.flush();
  if (out) return kExitOk;
  err << "kvcalc: the output could not be written\n";
  return kExitFailure;
}

}  // namespace

// Checks the command line before loading the engine, so that a mistyped option is reported even
// where no engine is installed. The refinancing is what remains after the other three commands, so
// callers should come here only when asksDecision is true. A ModuleError from a computation is not
// caught here and reaches the caller.
int runDecision(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Checked<DecisionLine> split = splitDecisionLine(args);
  if (!split) {
    err << "kvcalc: " << split.error().line() << '\n';
    return kExitBadInput;
  }
  const DecisionLine& d = split.value();
  const Checked<CommandLine> parsed = loanOptions(d.rest);
  if (!parsed) {
    err << "kvcalc: " << errorLine(parsed.error()) << '\n';
    return kExitBadInput;
  }
  const CommandLine& c = parsed.value();
  if (!c.batchFile.empty() && d.command != "compare") {
    err << "kvcalc: --batch: with --" << d.command << " only with --compare\n";
    return kExitBadInput;
  }
  std::string loadError;
  std::optional<EngineModules> modules = EngineModules::load(loadError);
  if (!modules) {
    err << "kvcalc: " << loadError << '\n';
    return kExitFailure;
  }
  const DecisionFormat format = formatOf(d);

  if (d.command == "compare") {
    std::vector<std::pair<std::string, Checked<OptionValues>>> slots;
    if (!c.batchFile.empty()) {
      if (!d.operands.empty()) {
        err << "kvcalc: --compare: loan files or --batch, not both\n";
        return kExitBadInput;
      }
      Checked<std::vector<std::pair<std::string, Checked<OptionValues>>>> lines = batchSlots(c.batchFile);
      if (!lines) {
        err << "kvcalc: " << lines.error().line() << '\n';
        return kExitBadInput;
      }
      slots = std::move(lines.value());
    } else {
      if (!c.values.empty()) {
        err << "kvcalc: --compare: the loans are loan files or the lines of a --batch file, not loan options\n";
        return kExitBadInput;
      }
      // Each operand becomes a loan of a single option, its file, and the name as typed heads its
      // slot.
      for (const std::string& file : d.operands) slots.emplace_back(file, OptionValues{{"loan", {file}}});
    }
    // Refused lines of a batch file hold slots as well and count towards the limit of four.
    if (slots.size() < 2 || slots.size() > 4) {
      err << "kvcalc: --compare: a comparison takes two to four loans, not " << slots.size() << '\n';
      return kExitBadInput;
    }
    std::vector<loan::ComparedLoan> loans;
    for (const auto& [name, values] : slots) loans.push_back(comparedLoan(name, values, *modules));
    // std::get throws if the variant holds anything but a Comparison, so the check for two to four
    // loans has to stay ahead of this.
    const auto comparison = loan::compareLoans(loans);
    out << comparisonText(std::get<loan::Comparison>(comparison), format);
    return written(out, err);
  }

  if (d.command == "yearly") {
    Checked<loan::LoanOutcome> outcome = computedOutcome(c.values, *modules);
    if (!outcome) {
      err << "kvcalc: " << outcome.error().line() << '\n';
      return kExitBadInput;
    }
    out << yearlyText(loan::yearlySummaryOf(outcome.value()), format);
    return written(out, err);
  }

  if (d.command == "solve") {
    const std::optional<loan::Solve> what = solveNamed(d.solveFor);
    if (!what) {
      err << "kvcalc: --solve: '" << d.solveFor << "' is not amount, term or rate\n";
      return kExitBadInput;
    }
    const Checked<loan::Solution> solution = solveLoan(c.values, *what, *modules);
    if (!solution) {
      err << "kvcalc: " << solution.error().line() << '\n';
      return kExitBadInput;
    }
    // A search without an answer is a successful call with found unset, so it is tested apart from
    // the error above and explained by its reason.
    if (!solution.value().found) {
      err << "kvcalc: --solve " << d.solveFor << ": " << solution.value().reason << '\n';
      return kExitBadInput;
    }
    // The payment can be read again without a check: solveLoan succeeded only because it was
    // present and parsed, and it erased it from its own copy.
    out << solutionText(solution.value(), *moneyAmount(c.values.at("payment").front()), format);
    return written(out, err);
  }

  // refinance
  RefinanceRequest request;
  // A colon alone decides the form, so a loan file whose path contains one is read as
  // BALANCE:RATE:MONTHS. In that form periodReached stays 0, and the balance refinanced is the one
  // typed.
  if (d.refinanceFrom.find(':') != std::string::npos) {
    Checked<OptionValues> values = remainingLoanValues(d.refinanceFrom, "--refinance");
    if (!values) {
      err << "kvcalc: " << values.error().line() << '\n';
      return kExitBadInput;
    }
    request.existing = values.value();
    if (!d.reached.empty()) {
      err << "kvcalc: --reached: not with BALANCE:RATE:MONTHS, whose term is what remains\n";
      return kExitBadInput;
    }
  } else {
    request.existing = OptionValues{{"loan", {d.refinanceFrom}}};
    // A missing and an unreadable count both end up empty here, and the message below tells them
    // apart. Whether the loan has that many periods is left to refinanceLoans.
    const std::optional<std::int64_t> reached = d.reached.empty() ? std::nullopt : parseDecimal(d.reached, 3, 0);
    if (!reached) {
      err << "kvcalc: --reached: "
          << (d.reached.empty() ? "needs the payments made on the existing loan"
                                : "'" + d.reached + "' is not a number of payments")
          << '\n';
      return kExitBadInput;
    }
    request.periodReached = static_cast<int>(*reached);
  }
  if (!d.costs.empty()) {
    // Costs left unset mean the new loan's own charge, so an unreadable amount has to be refused
    // instead of passing as not given.
    request.costs = moneyAmount(d.costs);
    if (!request.costs) {
      err << "kvcalc: --costs: '" << d.costs << "' is not an amount\n";
      return kExitBadInput;
    }
  }
  request.replacement = c.values;
  const auto refinanced = refinanceLoans(std::move(request), *modules);
  if (!refinanced) {
    err << "kvcalc: " << refinanced.error().line() << '\n';
    return kExitBadInput;
  }
  if (const auto* refused = std::get_if<loan::RefinancingRefused>(&refinanced.value())) {
    err << "kvcalc: --refinance: " << refused->reason << '\n';
    return kExitBadInput;
  }
  out << refinancingText(std::get<loan::Refinancing>(refinanced.value()), format);
  return written(out, err);
}

}  // namespace kv::kvcalc
