#pragma once
/// Binary records described once as tables of fields; code reaches a field only through its handle.

#include "codec.hpp"
#include "decimal.hpp"

#include <cassert>
#include <cstddef>
#include <span>
#include <string_view>

namespace kv {

enum class Form : unsigned char { Packed, Display, Text, Counter };

struct FieldInfo {
  std::string_view name;
  std::size_t offset = 0;
  std::size_t length = 0;
  Form form = Form::Text;
  int digits = 0;  // stored digits of a packed or display quantity
};

/// A numeric field holding a Decimal in packed or display form.
template <DecimalType V>
struct NumberField {
  using Value = V;
  FieldInfo info;
};

struct TextField {
  FieldInfo info;
};

struct CounterField {
  FieldInfo info;
};

template <int I, int F, bool S>
constexpr NumberField<Decimal<I, F, S>> packed(std::string_view name, std::size_t offset, std::size_t length) {
  return {FieldInfo{name, offset, length, Form::Packed, I + F}};
}

template <int I, int F, bool S>
constexpr NumberField<Decimal<I, F, S>> display(std::string_view name, std::size_t offset, std::size_t length) {
  return {FieldInfo{name, offset, length, Form::Display, I + F}};
}

constexpr TextField text(std::string_view name, std::size_t offset, std::size_t length) {
  return {FieldInfo{name, offset, length, Form::Text, 0}};
}

constexpr CounterField counter(std::string_view name, std::size_t offset) {
  return {FieldInfo{name, offset, 2, Form::Counter, 0}};
}

/// Reserved bytes: named so that the table still covers every byte.
constexpr TextField reserved(std::string_view name, std::size_t offset, std::size_t length) {
  return text(name, offset, length);
}

constexpr bool lengthMatchesForm(const FieldInfo& f) {
  switch (f.form) {
    case Form::Packed:
      return f.length == packedLength(f.digits);
    case Form::Display:
      return f.length == static_cast<std::size_t>(f.digits);
    case Form::Counter:
      return f.length == 2;
    case Form::Text:
      return f.length > 0;
  }
  return false;
}

/// Offsets rise without gaps or overlaps, each length fits its form, and the lengths add up to `size`.
template <class Layout>
constexpr bool isContiguous(const Layout& layout, std::size_t size) {
  std::size_t at = 0;
  for (const FieldInfo& f : layout) {
    if (f.offset != at || !lengthMatchesForm(f)) return false;
    at += f.length;
  }
  return at == size;
}

/// A table of rows inside a record: row n (1-based) starts at offset + rowSize * (n - 1).
struct RowSet {
  std::string_view name;
  std::size_t offset = 0;
  std::size_t rowSize = 0;
  std::size_t count = 0;

  constexpr std::size_t size() const { return rowSize * count; }

  /// The whole of row n as one span of bytes.
  constexpr FieldInfo row(std::size_t n) const {
    assert(n >= 1 && n <= count);
    return FieldInfo{name, offset + rowSize * (n - 1), rowSize, Form::Text, 0};
  }

  template <class Field>
  constexpr Field at(std::size_t row, Field f) const {
    assert(row >= 1 && row <= count);
    f.info.offset += offset + rowSize * (row - 1);
    return f;
  }
};

inline ConstBytes bytesOf(ConstBytes record, const FieldInfo& f) {
  assert(f.offset + f.length <= record.size());
  return record.subspan(f.offset, f.length);
}
inline Bytes bytesOf(Bytes record, const FieldInfo& f) {
  assert(f.offset + f.length <= record.size());
  return record.subspan(f.offset, f.length);
}

/// Valid packed decimal, or digits only (display), as the field's form requires.
template <class V>
bool isValid(ConstBytes record, const NumberField<V>& f) {
  const ConstBytes b = bytesOf(record, f.info);
  return f.info.form == Form::Packed ? isValidPacked(b) : isValidDisplay(b, V::kSigned);
}

/// The field's value; bytes that are not of its form read as zero.
template <class V>
V read(ConstBytes record, const NumberField<V>& f) {
  const ConstBytes b = bytesOf(record, f.info);
  if (f.info.form == Form::Packed) {
    assert(b.size() == packedLength(V::kDigits));
    const auto units = decodePackedFixed<V::kDigits>(b.data());
    return units ? V::fromUnits(*units) : V{};
  }
  if (!isValidDisplay(b, V::kSigned)) return V{};
  return V::fromUnits(decodeDisplay(b, V::kSigned));
}

template <class V>
void write(Bytes record, const NumberField<V>& f, const V& value) {
  const Bytes b = bytesOf(record, f.info);
  if (f.info.form == Form::Packed) {
    assert(b.size() == packedLength(V::kDigits));
    encodePackedFixed<V::kDigits>(b.data(), value.units(), V::kSigned);
  } else {
    encodeDisplay(b, value.units(), V::kSigned);
  }
}

/// Writes a packed field of a row whose bytes start at `row` (the field's offset is within the row).
template <class V>
void writeInRow(unsigned char* row, const NumberField<V>& f, const V& value) {
  assert(f.info.form == Form::Packed && f.info.length == packedLength(V::kDigits));
  encodePackedFixed<V::kDigits>(row + f.info.offset, value.units(), V::kSigned);
}

inline std::string_view readText(ConstBytes record, const TextField& f) {
  const ConstBytes b = bytesOf(record, f.info);
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}

inline char readChar(ConstBytes record, const TextField& f) { return static_cast<char>(bytesOf(record, f.info)[0]); }

/// Copies `value` into the field, padded with blanks or cut at the field's length.
inline void writeText(Bytes record, const TextField& f, std::string_view value) {
  const Bytes b = bytesOf(record, f.info);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<unsigned char>(i < value.size() ? value[i] : ' ');
}

inline void writeChar(Bytes record, const TextField& f, char c) {
  bytesOf(record, f.info)[0] = static_cast<unsigned char>(c);
}

inline std::uint16_t read(ConstBytes record, const CounterField& f) { return decodeCounter(bytesOf(record, f.info)); }
inline void write(Bytes record, const CounterField& f, std::uint16_t v) { encodeCounter(bytesOf(record, f.info), v); }

/// Sets every byte of a field or a range to binary zero.
inline void clearBytes(Bytes record, std::size_t offset, std::size_t length) {
  assert(offset + length <= record.size());
  for (std::size_t i = 0; i < length; ++i) record[offset + i] = 0;
}

}  // namespace kv
