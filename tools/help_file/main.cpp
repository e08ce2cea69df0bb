// help_file: builds the keyed help file KORVALD.001 from its readable source.

#include "help_record.hpp"
#include "help_source.hpp"
#include "services/keyed_file_writer.hpp"

#include <fstream>
#include <iostream>
#include <sstream>

// Returns 2 for wrong usage, 1 for a failure while reading, parsing or writing, and 0 on success.
int main(int argc, char** argv) {
  namespace hr = kv::worksheet::help_record;
  using kv::services::FileStatus;
  if (argc != 3) {
    std::cerr << "usage: help_file SOURCE.txt KORVALD.001\n";
    return 2;
  }
  // Binary mode hands the bytes over unchanged; the parser drops a carriage return at a line's end
  // itself.
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "help_file: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  const kv::tools::HelpSource source = kv::tools::parseHelpSource(text.str());
  // Comes before the lines are used, because they may already hold the pages ahead of the faulty
  // one.
  if (!source.error.empty()) {
    std::cerr << argv[1] << ": " << source.error << "\n";
    return 1;
  }
  kv::services::KeyedFileWriter writer({hr::kSize, hr::kKeyLength});
  for (const kv::tools::HelpLine& line : source.lines) {
    const std::string record = kv::tools::helpRecord(line);
    // Only a view into record, which lives until the end of this pass of the loop.
    const kv::ConstBytes bytes{reinterpret_cast<const unsigned char*>(record.data()), record.size()};
    if (const FileStatus s = writer.add(bytes); s != FileStatus::Ok) {
      std::cerr << "help_file: status " << kv::services::statusCode(s) << " adding page " << line.page << line.code
                << "\n";
      return 1;
    }
  }
  if (const FileStatus s = writer.write(argv[2]); s != FileStatus::Ok) {
    // a page given twice is the usual cause (status 22)
    std::cerr << "help_file: status " << kv::services::statusCode(s) << " writing " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
