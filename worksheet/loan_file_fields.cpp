/*
 * Writes tagged fields as bytes and reads them back. The decoder's one offset moves past a field
 * only once its tag, length and data have been checked. It stops at the closing tag or at the
 * first misfit.
 */
#include "loan_file_fields.hpp"

#include <algorithm>

namespace kv::worksheet {

namespace {

void putLength(std::string& out, std::uint32_t n) {
  for (int i = 0; i < 4; ++i) {
    out += static_cast<char>(n & 0xFFu);
    n >>= 8;
  }
}

std::uint32_t lengthAt(std::span<const unsigned char> bytes, std::size_t at) {
  std::uint32_t n = 0;
  // Starts from the most significant byte, which is stored last: the bytes 2C 01 00 00 give 300.
  // The caller must have made sure that four bytes are there.
  for (int i = 3; i >= 0; --i) n = n << 8 | bytes[at + static_cast<std::size_t>(i)];
  return n;
}

bool isTagText(std::string_view tag) {
  return tag.size() == kTagLength && tag[0] != ' ' &&
         std::all_of(tag.begin(), tag.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

}  // namespace

bool isFieldTag(std::string_view tag) { return isTagText(tag) && tag != kEndTag; }

std::string encodeLoanFileFields(std::span<const LoanFileField> fields) {
  std::string out;
  for (const LoanFileField& field : fields) {
    out += field.tag;
    putLength(out, static_cast<std::uint32_t>(field.data.size()));
    out += field.data;
  }
  out += kEndTag;
  putLength(out, 0);
  return out;
}

DecodedFields decodeLoanFileFields(std::span<const unsigned char> bytes) {
  DecodedFields decoded;
  std::size_t at = 0;
  for (;;) {
    // The offset never passes the end, so this subtraction cannot wrap. Empty input fails here
    // too, damaged at 0, because even an empty list has its closing field.
    if (bytes.size() - at < kFieldHeaderLength) {
      decoded.damagedAt = at;
      return decoded;
    }
    const std::string_view tag(reinterpret_cast<const char*>(bytes.data() + at), kTagLength);
    const std::uint32_t length = lengthAt(bytes, at + kTagLength);
    if (!isTagText(tag)) {
      decoded.damagedAt = at;
      return decoded;
    }
    if (tag == kEndTag) {
      // the list closes the file: nothing may follow, and the closing field holds nothing
      if (length != 0) {
        decoded.damagedAt = at + kTagLength;
      } else if (at + kFieldHeaderLength != bytes.size()) {
        decoded.damagedAt = at + kFieldHeaderLength;
      }
      return decoded;
    }
    const std::size_t dataAt = at + kFieldHeaderLength;
    // Compared with what is left rather than added to the offset, so a huge length cannot overflow
    // a sum. Fields read before the damage stay in the result, so damagedAt must be checked first.
    if (length > bytes.size() - dataAt) {
      decoded.damagedAt = at + kTagLength;
      return decoded;
    }
    decoded.fields.push_back(
        LoanFileField{std::string(tag), std::string(reinterpret_cast<const char*>(bytes.data() + dataAt), length)});
    at = dataAt + length;
  }
}

const LoanFileField* findLoanFileField(std::span<const LoanFileField> fields, std::string_view tag) {
  const auto it = std::find_if(fields.begin(), fields.end(), [&](const LoanFileField& f) { return f.tag == tag; });
  return it == fields.end() ? nullptr : &*it;
}

}  // namespace kv::worksheet
