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

// A loan line from reading to writing; its place in the window is its sequence number modulo the window.
struct Slot {
  enum class Parse { Waiting, Parsing, Parsed };
  int line = 0;
  std::string text;
  bool tooLong = false;          ///< the line was not kept: longer than a batch line may be
  Parse parse = Parse::Waiting;  ///< the reader parses lines ahead while it would wait anyway
  ParsedLoan parsed;
  BatchLineResult result;
  bool done = false;
};

// Lines go into a ring of slots in input order; workers take them in that order, finish them in any, and the
// reader writes them out in order as the oldest are done, reading ahead only as far as the ring holds.
class Pipeline {
 public:
  /// `parseAhead`: lines this many places past the next one a worker takes are parsed by the reader while it
  /// waits (0: never, when the workers have every core).
  Pipeline(std::size_t window, std::uint64_t parseAhead, const BatchHeader& header, const BatchOptions& options)
      : slots_(window), parseAhead_(parseAhead), header_(header), apr_(options.apr), keepInputs_(options.keepInputs) {}

  std::size_t window() const { return slots_.size(); }
  std::uint64_t inFlight() const { return read_ - written_; }

  /// The slot for the next line read; only the reader touches it until it is published.
  Slot& nextFree() { return slots_[read_ % slots_.size()]; }
  void publish() {
    const std::lock_guard lock(mutex_);
    assert(nextFree().parse == Slot::Parse::Waiting && !nextFree().done);
    ++read_;
    if (idleWorkers_ > 0) workReady_.notify_one();
  }
  void endOfInput() {
    const std::lock_guard lock(mutex_);
    inputEnded_ = true;
    workReady_.notify_all();
  }

  /// Waits until the oldest line is done and enough of the others to make a run worth a wake-up; returns how
  /// many lines from the oldest on are done (0 when a worker failed). They stay untouched until `release`.
  std::uint64_t waitForDone() {
    std::unique_lock lock(mutex_);
    readerWaiting_ = true;
    while (!failed_ && !runReady()) {
      if (!parseAhead(lock)) resultReady_.wait(lock);
    }
    readerWaiting_ = false;
    if (failed_) return 0;
    std::uint64_t n = 0;
    while (n < inFlight() && slots_[(written_ + n) % slots_.size()].done) ++n;
    return n;
  }
  Slot& oldest(std::uint64_t k) { return slots_[(written_ + k) % slots_.size()]; }
  void release(std::uint64_t n) {
    const std::lock_guard lock(mutex_);
    for (std::uint64_t k = 0; k < n; ++k) {
      oldest(k).done = false;
      oldest(k).parse = Slot::Parse::Waiting;
    }
    written_ += n;
    done_ -= n;
  }

  /// A worker's loop: the next line not yet taken, until the input ends or a worker fails.
  void work(BatchLoans& loans) {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idleWorkers_;
      workReady_.wait(lock, [&] { return failed_ || taken_ < read_ || inputEnded_; });
      --idleWorkers_;
      if (failed_ || taken_ == read_) return;
      Slot& slot = slots_[taken_++ % slots_.size()];
      parsed_.wait(lock, [&] { return slot.parse != Slot::Parse::Parsing; });
      const bool parsed = slot.parse == Slot::Parse::Parsed;
      lock.unlock();
      try {
        slot.result = loans.compute(parsed ? std::move(slot.parsed) : parse(slot));
      } catch (const ModuleError& e) {
        lock.lock();
        fail(e.what());
        return;
      }
      lock.lock();
      slot.done = true;
      ++done_;
      if (readerWaiting_ && runReady()) resultReady_.notify_one();
    }
  }

  void fail(std::string error) {
    if (!failed_) error_ = std::move(error);
    failed_ = true;
    workReady_.notify_all();
    resultReady_.notify_all();
  }
  const std::string& error() const { return error_; }

 private:
  // The reader parses a line far enough ahead of the workers that none waits for it, when there is one; the
  // lock is let go meanwhile.
  bool parseAhead(std::unique_lock<std::mutex>& lock) {
    if (parseAhead_ == 0) return false;
    // the lines between the workers and the last one parsed here are all taken or parsed
    std::uint64_t k = std::max(taken_ + parseAhead_, parsedAhead_);
    while (k < read_ && slots_[k % slots_.size()].parse != Slot::Parse::Waiting) ++k;
    if (k >= read_) return false;  // fewer lines read than that far ahead
    parsedAhead_ = k + 1;
    Slot& slot = slots_[k % slots_.size()];
    slot.parse = Slot::Parse::Parsing;
    lock.unlock();
    slot.parsed = parse(slot);
    lock.lock();
    slot.parse = Slot::Parse::Parsed;
    parsed_.notify_all();
    return true;
  }

  ParsedLoan parse(const Slot& slot) const {
    if (slot.tooLong) return unreadBatchLoan(slot.line, tooLongLine(), header_, keepInputs_);
    return parseBatchLoan(slot.line, slot.text, header_, apr_, keepInputs_);
  }

  bool runReady() const {
    if (inFlight() == 0 || !slots_[written_ % slots_.size()].done) return false;
    return done_ >= std::min<std::uint64_t>(inFlight(), slots_.size() / 2) || inputEnded_;
  }

  std::vector<Slot> slots_;
  const std::uint64_t parseAhead_;
  const BatchHeader& header_;
  bool apr_, keepInputs_;
  std::mutex mutex_;
  std::condition_variable workReady_, resultReady_, parsed_;
  std::uint64_t read_ = 0, taken_ = 0, written_ = 0, done_ = 0, parsedAhead_ = 0;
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

std::size_t batchWindow(unsigned jobs) { return 64 * static_cast<std::size_t>(std::max(1u, jobs)); }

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

  // a few lines a worker between them and the reader's parsing, and only on a core of its own
  Pipeline pipeline(batchWindow(jobs), jobs < cores ? 8u * jobs : 0u, header.value(), options);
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
    while (!inputEnded && pipeline.inFlight() < pipeline.window()) {
      Slot& slot = pipeline.nextFree();
      const BatchLineReader::Read read = lines.next(slot.text);
      if (read == BatchLineReader::Read::End || read == BatchLineReader::Read::Failed) {
        readFailed = read == BatchLineReader::Read::Failed;
        inputEnded = true;
        pipeline.endOfInput();
        break;
      }
      ++number;
      slot.tooLong = read == BatchLineReader::Read::TooLong;
      if (!slot.tooLong && slot.text.find_first_not_of(" \t") == std::string::npos) continue;
      slot.line = number;
      pipeline.publish();
    }
    if (pipeline.inFlight() == 0) break;
    const std::uint64_t ready = pipeline.waitForDone();
    if (ready == 0) break;  // a worker failed
    for (std::uint64_t k = 0; k < ready; ++k) {
      const Slot& slot = pipeline.oldest(k);
      if (!slot.result.warnings.empty() && bar) bar->clear();
      for (const std::string& w : slot.result.warnings) {
        err << "kvcalc: " + fileName + " line " + std::to_string(slot.line) + ": warning: " + w + '\n';
      }
      if (slot.result.error) {
        anyFailed = true;
        if (bar) bar->clear();
        // in one piece: the engine's console line may come from a worker at the same time
        err << "kvcalc: " + fileName + " line " + std::to_string(slot.line) + ": " + *slot.result.error + '\n';
      }
      if (writer) writer->write(slot.result.text);
      else if (!slot.result.error) {
        loan::addToPool(pool, slot.result.cashFlows);
        poolAmount += slot.result.amount;
      }
    }
    pipeline.release(ready);
    written += ready;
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
