#pragma once
/// Builds keyed files for the generator tools: records in any order in, one sorted keyed file out.

#include "services/keyed_file.hpp"

#include <filesystem>
#include <vector>

namespace kv::services {

class KeyedFileWriter {
 public:
  explicit KeyedFileWriter(KeyedLayout layout);

  /// LogicError when the record's length is not the layout's (or the layout itself is unusable).
  FileStatus add(ConstBytes record);

  /// Writes every record added so far, sorted by key, through a temporary file renamed over `path`.
  /// DuplicateKey when two records share a key; Damaged when the disk refuses the write.
  FileStatus write(const std::filesystem::path& path) const;

  std::size_t size() const { return records_.size() / (layout_.recordLength ? layout_.recordLength : 1); }

 private:
  bool layoutUsable() const;

  KeyedLayout layout_;
  std::vector<unsigned char> records_;
};

}  // namespace kv::services
