#pragma once
/// JSON text written as it goes, straight into one string: objects and arrays opened and closed in order, indented
/// by two, an empty one as {} or [], and text escaped as JSON wants it, bytes that are not UTF-8 each sequence
/// replaced by U+FFFD. No document is built, so a loan's thousand figures cost their digits and nothing more.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv::documents {

class JsonStream {
 public:
  explicit JsonStream(std::string& out) : out_(out) {}

  /// The name of the next member of the object open; a name of our own, plain ASCII.
  JsonStream& key(std::string_view name);

  JsonStream& beginObject();
  JsonStream& endObject();
  JsonStream& beginArray();
  JsonStream& endArray();
  JsonStream& text(std::string_view value);
  JsonStream& number(std::int64_t value);
  JsonStream& boolean(bool value);
  JsonStream& null();

 private:
  struct Open {
    bool object;
    bool empty = true;
  };
  void place();  // what goes before a value: the comma, the line and the indent of the container, and the key
  void close(char bracket);

  std::string& out_;
  std::vector<Open> open_;
  std::string_view key_;
};

/// `text` as a JSON string, quoted and escaped, appended to `out`.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace kv::documents
