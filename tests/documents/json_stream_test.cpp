// The JSON text writer against the JSON library's dump (indented by two, bytes that are not UTF-8 replaced), which
// wrote every document before: the same bytes for every kind of value and nesting, and for any bytes in a text.
#include "documents/json_stream.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>

namespace kv::documents {
namespace {

using Json = nlohmann::ordered_json;

std::string libraryText(const std::string& s) { return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string ownText(std::string_view s) {
  std::string out;
  appendJsonString(out, s);
  return out;
}

std::string hex(std::string_view s) {
  std::string out;
  char b[4];
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, "%02x ", c);
    out += b;
  }
  return out;
}

struct TextCase {
  const char* id;
  std::string text;
};

// where a text's escaping and its UTF-8 can go wrong: each escape, each lead byte's range for its first follower,
// sequences cut short in the middle and at the end, and a follower with no lead
const TextCase kTexts[] = {
    {"empty", ""},
    {"plain", "1234.56 and a name"},
    {"escapes", "\" \\ / \b \f \n \r \t"},
    {"controls", std::string("\0\x01\x1f\x7f", 4)},
    {"two-byte", "caf\xc3\xa9"},
    {"three-byte", "\xe2\x82\xac 10"},
    {"four-byte", "\xf0\x9f\x98\x80"},
    {"lone-follower", "a\x80z"},
    {"c0-c1-f5-ff", "\xc0\xaf \xc1\xbf \xf5\x80 \xff"},
    {"overlong-three", "\xe0\x80\xaf"},
    {"surrogate", "\xed\xa0\x80"},
    {"past-the-last", "\xf4\x90\x80\x80"},
    {"highest", "\xf4\x8f\xbf\xbf"},
    {"cut-then-ascii", "\xc3("},
    {"cut-then-lead", "\xe2\x82\xe2\x82\xac"},
    {"cut-at-end", "ab\xf0\x9f\x98"},
    {"lead-at-end", "ab\xc3"},
};

class JsonText : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonText, IsTheLibrarysText) {
  const TextCase& c = GetParam();
  EXPECT_EQ(ownText(c.text), libraryText(c.text)) << c.id << ": " << hex(c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonText, ::testing::ValuesIn(kTexts), [](const auto& i) {
  std::string name = i.param.id;
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
});

TEST(JsonText, AnyBytesAreTheLibrarysText) {
  std::mt19937_64 rng(39);
  // bytes weighted towards the ones UTF-8 turns on, so that valid and broken sequences both come often
  const unsigned char kBytes[] = {'a',  '"',  '\\', 0x01, 0x1f, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0,
                                  0xc2, 0xdf, 0xe0, 0xe1, 0xed, 0xee, 0xef, 0xf0, 0xf1, 0xf4, 0xf5, 0xff};
  for (int n = 0; n < 200000; ++n) {
    std::string s(rng() % 9, ' ');
    for (char& ch : s) ch = static_cast<char>(rng() % 2 ? kBytes[rng() % sizeof kBytes] : rng() % 256);
    ASSERT_EQ(ownText(s), libraryText(s)) << hex(s);
  }
}

TEST(JsonStream, NestsAndIndentsAsTheLibraryDumps) {
  std::string out;
  JsonStream w(out);
  w.beginObject();
  w.key("none").null().key("yes").boolean(true).key("no").boolean(false);
  w.key("least").number(INT64_MIN).key("most").number(INT64_MAX).key("zero").number(0);
  w.key("empty object").beginObject().endObject();
  w.key("empty array").beginArray().endArray();
  w.key("rows").beginArray();
  w.beginObject().key("amount").text("-1234.56").key("dates").beginArray().text("2027-01-04").null().endArray();
  w.endObject();
  w.beginArray().beginArray().endArray().beginObject().endObject().number(-7).endArray();
  w.text("caf\xc3");
  w.endArray();
  w.key("last").beginObject().key("a \"key\"").text("\n").endObject();
  w.endObject();

  Json j;
  j["none"] = nullptr;
  j["yes"] = true;
  j["no"] = false;
  j["least"] = INT64_MIN;
  j["most"] = INT64_MAX;
  j["zero"] = 0;
  j["empty object"] = Json::object();
  j["empty array"] = Json::array();
  Json row;
  row["amount"] = "-1234.56";
  row["dates"] = Json::array({"2027-01-04", nullptr});
  j["rows"] = Json::array({row, Json::array({Json::array(), Json::object(), -7}), "caf\xc3"});
  j["last"]["a \"key\""] = "\n";
  EXPECT_EQ(out, j.dump(2, ' ', false, Json::error_handler_t::replace));
}

TEST(JsonStream, AnEmptyDocumentIsItsBrackets) {
  std::string object, array;
  JsonStream(object).beginObject().endObject();
  JsonStream(array).beginArray().endArray();
  EXPECT_EQ(object, "{}");
  EXPECT_EQ(array, "[]");
}

}  // namespace
}  // namespace kv::documents
