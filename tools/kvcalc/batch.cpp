#include "batch.hpp"

#include "batch_line.hpp"
#include "exit_status.hpp"
#include "loan_run.hpp"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <istream>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

namespace kv::kvcalc {

namespace {

// The bar counts the bytes read when the input's size is known (a file), and only the loans otherwise.
class ProgressBar {
 public:
  ProgressBar(std::ostream& err, std::streamoff total) : err_(err), total_(total) {}

  void update(std::uint64_t done, std::streamoff read) {
    const auto now = std::chrono::steady_clock::now();
    if (shown_ && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    shown_ = true;
    constexpr std::streamoff kWidth = 40;
    std::string bar = "\rkvcalc ";
    if (total_ > 0) {
      const auto filled = static_cast<std::size_t>(std::min(kWidth, read * kWidth / total_));
      bar += '[' + std::string(filled, '#') + std::string(static_cast<std::size_t>(kWidth) - filled, '-') + "] ";
    }
    bar += std::to_string(done) + (done == 1 ? " loan" : " loans");
    err_ << bar << std::flush;  // in one piece, as the messages
  }
  /// Before a message line, and at the end.
  void clear() {
    if (!shown_) return;
    err_ << '\r' + std::string(80, ' ') + '\r' << std::flush;
    shown_ = false;
  }

 private:
  std::ostream& err_;
  std::streamoff total_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_;
};

std::streamoff remainingBytes(std::istream& in) {
  const std::istream::pos_type here = in.tellg();
  if (here == std::istream::pos_type(-1)) return 0;
  in.seekg(0, std::ios::end);
  const std::istream::pos_type end = in.tellg();
  in.clear();
  in.seekg(here);
  return end == std::istream::pos_type(-1) ? 0 : end - here;
}

// A block of loan lines from reading to writing: the reader fills it, one worker parses and computes it whole,
// and the writer writes it out once the blocks before it are written. The pipeline's lock is taken a few times a
// block, never for a line, so that the workers do not queue on it.
struct LoanLine {
  int number = 0;
  std::string text;
  bool tooLong = false;  ///< the line was not kept: longer than a batch line may be
  BatchLineResult result;
};

struct Block {
  std::vector<LoanLine> lines;  ///< kept from one use to the next, so that their strings keep their room
  std::size_t used = 0;
  bool done = false;
};

constexpr std::size_t kBlockLines = 32;

std::size_t blocksFor(unsigned jobs) { return 2 * static_cast<std::size_t>(std::max(1u, jobs)) + 2; }

// Blocks go into a ring in input order; workers take them in that order and finish them in any, and the writer
// takes them back in order as the oldest are done.
class Pipeline {
 public:
  Pipeline(std::size_t blocks, const BatchHeader& header, const BatchOptions& options)
      : blocks_(blocks), header_(header), apr_(options.apr), keepInputs_(options.keepInputs) {
    for (Block& b : blocks_) b.lines.resize(kBlockLines);
  }

  /// Whether a block is free for the reader; only the reader and writer (one thread) move these counts.
  bool roomForABlock() const { return published_ - written_ < blocks_.size(); }
  bool anyInFlight() const { return published_ != written_; }

  /// The block the reader fills next; only the reader touches it until it is published.
  Block& nextFree() { return blocks_[published_ % blocks_.size()]; }
  void publish() {
    const std::lock_guard lock(mutex_);
    ++published_;
    if (idleWorkers_ > 0) workReady_.notify_one();
  }
  void endOfInput() {
    const std::lock_guard lock(mutex_);
    inputEnded_ = true;
    workReady_.notify_all();
  }

  /// The oldest block once it is done, untouched until `release`; none when a worker failed.
  const Block* waitForOldest() {
    std::unique_lock lock(mutex_);
    const Block& oldest = blocks_[written_ % blocks_.size()];
    readerWaiting_ = true;
    resultReady_.wait(lock, [&] { return failed_ || oldest.done; });
    readerWaiting_ = false;
    return failed_ ? nullptr : &oldest;
  }
  void release() {
    Block& oldest = blocks_[written_ % blocks_.size()];
    const std::lock_guard lock(mutex_);
    oldest.done = false;
    ++written_;
  }

  /// A worker's loop: the next block not yet taken, until the input ends or a worker fails.
  void work(BatchLoans& loans) {
    for (;;) {
      Block* block = nullptr;
      {
        std::unique_lock lock(mutex_);
        ++idleWorkers_;
        workReady_.wait(lock, [&] { return failed_ || taken_ < published_ || inputEnded_; });
        --idleWorkers_;
        if (failed_ || taken_ == published_) return;
        block = &blocks_[taken_++ % blocks_.size()];
      }
      try {
        for (std::size_t k = 0; k < block->used; ++k) {
          LoanLine& line = block->lines[k];
          line.result = loans.compute(parse(line));
        }
      } catch (const ModuleError& e) {
        const std::lock_guard lock(mutex_);
        fail(e.what());
        return;
      }
      const std::lock_guard lock(mutex_);
      block->done = true;
      if (readerWaiting_ && block == &blocks_[written_ % blocks_.size()]) resultReady_.notify_one();
    }
  }

  const std::string& error() const { return error_; }

 private:
  void fail(std::string error) {
    if (!failed_) error_ = std::move(error);
    failed_ = true;
    workReady_.notify_all();
    resultReady_.notify_all();
  }

  ParsedLoan parse(const LoanLine& line) const {
    if (line.tooLong) return unreadBatchLoan(line.number, tooLongLine(), header_, keepInputs_);
    return parseBatchLoan(line.number, line.text, header_, apr_, keepInputs_);
  }

  std::vector<Block> blocks_;
  const BatchHeader& header_;
  bool apr_, keepInputs_;
  std::mutex mutex_;
  std::condition_variable workReady_, resultReady_;
  std::uint64_t published_ = 0, taken_ = 0, written_ = 0;
  unsigned idleWorkers_ = 0;
  bool readerWaiting_ = false, inputEnded_ = false, failed_ = false;
  std::string error_;
};

// The results in input order: the CSV header or the JSON array's brackets around them.
class ResultWriter {
 public:
  ResultWriter(BatchFormat format, const std::vector<std::string>* keptColumns, std::ostream& out)
      : format_(format), out_(out) {
    out_ << (format_ == BatchFormat::Json ? "[" : batchCsvHeader(keptColumns));
  }
  void write(const std::string& text) {
    if (format_ == BatchFormat::Csv) {
      out_.write(text.data(), static_cast<std::streamsize>(text.size()));
      return;
    }
    // the array's elements one level in, as a whole array dumped with an indent of two
    std::string indented = first_ ? "\n  " : ",\n  ";
    first_ = false;
    indented.reserve(text.size() + 64);
    for (const char c : text) {
      indented += c;
      if (c == '\n') indented += "  ";
    }
    out_.write(indented.data(), static_cast<std::streamsize>(indented.size()));
  }
  void finish() {
    if (format_ == BatchFormat::Json) out_ << (first_ ? "]\n" : "\n]\n");
  }

 private:
  BatchFormat format_;
  std::ostream& out_;
  bool first_ = true;
};

std::string poolOutput(const CashFlowScenario& scenario, BatchFormat format, const std::vector<loan::CashFlowRow>& pool,
                       std::int64_t amount) {
  if (format == BatchFormat::Csv) return cashFlowCsv(pool);
  return cashFlowJson(scenario, summaryOf(pool, amount, scenario.price), pool);
}

}  // namespace

std::size_t batchWindow(unsigned jobs) { return blocksFor(jobs) * kBlockLines; }

int runBatch(std::istream& in, const std::string& fileName, const BatchOptions& options, std::ostream& out,
             std::ostream& err) {
  BatchLineReader lines(in);
  const Checked<BatchHeader> header = readBatchHeader(lines);
  if (!header) {
    const InputError& e = header.error();
    err << "kvcalc: " << fileName << (e.where.empty() ? "" : " " + e.where) << ": " << e.what << '\n';
    return kExitBadInput;
  }
  const std::vector<std::string>* kept = options.keepInputs ? &header.value().names : nullptr;
  std::optional<loan::ScenarioRates> rates;
  if (options.cashflows) {
    rates.emplace();
    if (auto e = loan::scenarioRates(options.cashflows->scenario, kProjectionPeriods, *rates)) {
      err << "kvcalc: --" << e->term << ": " << e->message << '\n';
      return kExitBadInput;
    }
  }
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned jobs = options.jobs == 0 ? cores : options.jobs;
  // every thread's engine loaded before a result is written, so that a missing engine leaves no output
  std::vector<std::unique_ptr<BatchLoans>> loans;
  for (unsigned t = 0; t < jobs; ++t) {
    std::string loadError;
    std::optional<EngineModules> modules = EngineModules::load(loadError);
    if (!modules) {
      err << "kvcalc: " << loadError << '\n';
      return kExitFailure;
    }
    loans.push_back(std::make_unique<BatchLoans>(std::move(*modules), options.format, kept, rates ? &*rates : nullptr));
  }

  Pipeline pipeline(blocksFor(jobs), header.value(), options);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < jobs; ++t) workers.emplace_back([&pipeline, &l = *loans[t]] { pipeline.work(l); });

  std::optional<ProgressBar> bar;
  if (options.progress) bar.emplace(err, remainingBytes(in));
  const std::uint64_t headerBytes = lines.bytesRead();  // the bar counts what remained after the header
  // the pool's rows are written at the end, the sums of its loans' in the input's order
  std::optional<ResultWriter> writer;
  if (!rates) writer.emplace(options.format, kept, out);
  std::vector<loan::CashFlowRow> pool;
  std::int64_t poolAmount = 0;
  bool anyFailed = false, readFailed = false, inputEnded = false;
  std::uint64_t written = 0;
  int number = 1;
  for (;;) {
    while (!inputEnded && pipeline.roomForABlock()) {
      Block& block = pipeline.nextFree();
      block.used = 0;
      while (block.used < kBlockLines) {
        LoanLine& line = block.lines[block.used];
        const BatchLineReader::Read read = lines.next(line.text);
        if (read == BatchLineReader::Read::End || read == BatchLineReader::Read::Failed) {
          readFailed = read == BatchLineReader::Read::Failed;
          inputEnded = true;
          break;
        }
        ++number;
        line.tooLong = read == BatchLineReader::Read::TooLong;
        if (!line.tooLong && line.text.find_first_not_of(" \t") == std::string::npos) continue;
        line.number = number;
        ++block.used;
      }
      if (block.used > 0) pipeline.publish();
      if (inputEnded) pipeline.endOfInput();
    }
    if (!pipeline.anyInFlight()) break;
    const Block* block = pipeline.waitForOldest();
    if (block == nullptr) break;  // a worker failed
    for (std::size_t k = 0; k < block->used; ++k) {
      const LoanLine& line = block->lines[k];
      const BatchLineResult& result = line.result;
      if (!result.warnings.empty() && bar) bar->clear();
      for (const std::string& w : result.warnings) {
        err << "kvcalc: " + fileName + " line " + std::to_string(line.number) + ": warning: " + w + '\n';
      }
      if (result.error) {
        anyFailed = true;
        if (bar) bar->clear();
        // in one piece: the engine's console line may come from a worker at the same time
        err << "kvcalc: " + fileName + " line " + std::to_string(line.number) + ": " + *result.error + '\n';
      }
      if (writer) writer->write(result.text);
      else if (!result.error) {
        loan::addToPool(pool, result.cashFlows);
        poolAmount += result.amount;
      }
    }
    written += block->used;
    pipeline.release();
    if (bar) bar->update(written, static_cast<std::streamoff>(lines.bytesRead() - headerBytes));
  }
  if (!inputEnded) pipeline.endOfInput();
  for (std::thread& w : workers) w.join();
  if (bar) bar->clear();
  if (!pipeline.error().empty()) {
    err << "kvcalc: " << pipeline.error() << '\n';
    return kExitFailure;
  }
  if (readFailed) {
    err << "kvcalc: " << fileName << ": cannot be read\n";
    return kExitBadInput;
  }
  if (writer) writer->finish();
  else out << poolOutput(*options.cashflows, options.format, pool, poolAmount);
  out.flush();
  if (!out) {
    err << "kvcalc: the output could not be written\n";
    return kExitFailure;
  }
  return anyFailed ? kExitBadInput : kExitOk;
}

}  // namespace kv::kvcalc
