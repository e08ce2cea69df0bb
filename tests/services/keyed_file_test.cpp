/*
 * Tests files of fixed-length records sorted by key, from KeyedFileWriter to the two ways of
 * reading them: KeyedFile, which goes on reading from the open file, and KeyedRecords, which loads
 * everything into memory. Both offer the same read call, so one helper serves them and many tests
 * hold them to the same statuses. Tests write a sample file, often change its bytes or size behind
 * the writer's back, and then open it. A refused open or load must leave the reader unusable, with
 * reads giving LogicError.
 */
#include "services/keyed_file.hpp"
#include "services/keyed_file_format.hpp"
#include "services/keyed_file_writer.hpp"

#include "../fifo_guard.hpp"
#include "temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace kv::services {
namespace {

// Help-file shaped records: page, screen code and line make the five-byte key.
constexpr KeyedLayout kHelpLayout{65, 5};

// Fills a whole record with one character and lays the key over its start, so the expected record
// can be rebuilt from key and fill alone. The key must not be longer than the record.
std::vector<unsigned char> helpLine(std::string_view key, char fill) {
  std::vector<unsigned char> r(kHelpLayout.recordLength, static_cast<unsigned char>(fill));
  std::copy(key.begin(), key.end(), r.begin());
  return r;
}

std::string asText(ConstBytes b) { return {b.begin(), b.end()}; }

class KeyedFileTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return dir_.path() / "KORVALD.001"; }

  // Added out of order on purpose: the writer sorts.
  void writeSample() {
    KeyedFileWriter writer(kHelpLayout);
    for (const auto& [key, fill] : {std::pair{"00318", 'c'}, std::pair{"00111", 'a'}, std::pair{"001X1", 'x'},
                                    std::pair{"00112", 'b'}, std::pair{"002A8", 'z'}}) {
      ASSERT_EQ(writer.add(helpLine(key, fill)), FileStatus::Ok);
    }
    ASSERT_EQ(writer.write(file()), FileStatus::Ok);
  }

  // The record area starts as question marks and is returned whole, so a caller can see whether a
  // failed read touched it. The key is passed on at whatever length it has, which lets tests send
  // one that is too short.
  template <class Reader>
  std::string readKey(Reader& f, std::string_view key, FileStatus expected) {
    std::vector<unsigned char> record(kHelpLayout.recordLength, '?');
    const std::vector<unsigned char> k(key.begin(), key.end());
    EXPECT_EQ(f.read(k, record), expected) << "key " << key;
    return asText(record);
  }

  // Overwrites in place: this open mode neither truncates nor creates the file, and the stream is
  // closed on return, before a reader opens it.
  void rewriteBytes(std::size_t offset, std::string_view bytes) {
    std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  testing::TempDir dir_;
};

TEST_F(KeyedFileTest, FindsEveryKeyAndReportsTheAbsentOnes) {
  writeSample();
  KeyedFile f;
  ASSERT_EQ(f.open(file(), kHelpLayout), FileStatus::Ok);
  EXPECT_EQ(readKey(f, "00111", FileStatus::Ok), asText(helpLine("00111", 'a')));
  EXPECT_EQ(readKey(f, "00112", FileStatus::Ok), asText(helpLine("00112", 'b')));
  EXPECT_EQ(readKey(f, "001X1", FileStatus::Ok), asText(helpLine("001X1", 'x')));
  EXPECT_EQ(readKey(f, "002A8", FileStatus::Ok), asText(helpLine("002A8", 'z')));
  EXPECT_EQ(readKey(f, "00318", FileStatus::Ok), asText(helpLine("00318", 'c')));
  // before the first, between two, after the last: the record area is left alone
  for (const char* absent : {"00000", "00113", "99999"}) {
    EXPECT_EQ(readKey(f, absent, FileStatus::NoRecord), std::string(kHelpLayout.recordLength, '?'));
  }
  EXPECT_EQ(f.close(), FileStatus::Ok);
  // After a close the object is as if never opened: a read fails without touching the record, and
  // a second close is an error too.
  EXPECT_EQ(readKey(f, "00111", FileStatus::LogicError), std::string(kHelpLayout.recordLength, '?'));
  EXPECT_EQ(f.close(), FileStatus::LogicError);
}

TEST_F(KeyedFileTest, HeldInMemoryFindsWhatTheFileFindsWithoutTheDisk) {
  writeSample();
  KeyedRecords held;
  readKey(held, "00111", FileStatus::LogicError);
  ASSERT_EQ(held.load(file(), kHelpLayout), FileStatus::Ok);
  // With the file gone, a read that still went to the disk could not succeed.
  std::filesystem::remove(file());
  for (const char* key : {"00111", "00112", "001X1", "002A8", "00318"}) {
    EXPECT_EQ(readKey(held, key, FileStatus::Ok).substr(0, 5), key);
  }
  for (const char* absent : {"00000", "00113", "99999"}) {
    EXPECT_EQ(readKey(held, absent, FileStatus::NoRecord), std::string(kHelpLayout.recordLength, '?'));
  }
  // Four characters where the layout has five: a wrong key length is misuse, not a missing record.
  readKey(held, "0011", FileStatus::LogicError);
  EXPECT_EQ(KeyedRecords().load(file(), kHelpLayout), FileStatus::NotFound);
}

TEST_F(KeyedFileTest, EmptyFileHasNoRecords) {
  // Nothing was added, so the file holds a header with a count of zero, which is valid and has to
  // open.
  ASSERT_EQ(KeyedFileWriter(kHelpLayout).write(file()), FileStatus::Ok);
  KeyedFile f;
  ASSERT_EQ(f.open(file(), kHelpLayout), FileStatus::Ok);
  readKey(f, "00111", FileStatus::NoRecord);
}

TEST_F(KeyedFileTest, MisuseIsALogicError) {
  writeSample();
  KeyedFile f;
  readKey(f, "00111", FileStatus::LogicError);
  ASSERT_EQ(f.open(file(), kHelpLayout), FileStatus::Ok);
  // An open file has to be closed before the object can be opened again, even on the same path.
  EXPECT_EQ(f.open(file(), kHelpLayout), FileStatus::LogicError);
  std::vector<unsigned char> record(kHelpLayout.recordLength);
  const std::vector<unsigned char> shortKey{'0', '0', '1'};
  EXPECT_EQ(f.read(shortKey, record), FileStatus::LogicError);
  const std::vector<unsigned char> key{'0', '0', '1', '1', '1'};
  // Ten bytes for a 65-byte record: the read must refuse, or it would write past the end of the
  // buffer.
  std::vector<unsigned char> shortRecord(10);
  EXPECT_EQ(f.read(key, shortRecord), FileStatus::LogicError);
  KeyedFile g;
  // The file itself is good; a key length of zero is refused whatever the file holds.
  EXPECT_EQ(g.open(file(), KeyedLayout{65, 0}), FileStatus::LogicError);
}

TEST_F(KeyedFileTest, WriterRefusesDuplicatesAndWrongLengths) {
  KeyedFileWriter writer(kHelpLayout);
  EXPECT_EQ(writer.add(std::vector<unsigned char>(64, ' ')), FileStatus::LogicError);
  ASSERT_EQ(writer.add(helpLine("00111", 'a')), FileStatus::Ok);
  // The second record differs in its fill but has the same key. It is accepted here, and the clash
  // comes out only in write, which then leaves no file behind.
  ASSERT_EQ(writer.add(helpLine("00111", 'b')), FileStatus::Ok);
  EXPECT_EQ(writer.write(file()), FileStatus::DuplicateKey);
  EXPECT_FALSE(std::filesystem::exists(file()));
}

// One way to spoil the sample file, by overwriting bytes or by resizing. A file that does not show
// the expected magic and lengths is WrongLayout; one that does, but whose contents do not hold
// together, is Damaged.
struct Damage {
  const char* id;
  std::size_t offset;  // where `bytes` overwrite the file; kCut resizes it instead
  const char* bytes;
  std::int64_t newSize;  // with kCut: the size kept, or when negative, the bytes taken off the end
  FileStatus expected;
};
void PrintTo(const Damage& c, std::ostream* os) { *os << c.id; }

// The largest std::size_t value, which cannot be mistaken for an offset into the file.
constexpr std::size_t kCut = std::string_view::npos;
constexpr std::size_t kFirstRecord = keyed_header::kSize;

// The offsets follow the header: magic at 0, record length at 8, key length at 14, count at 20,
// checksum at 30. Sorted, the sample starts 00111, 00112, 001X1, so 00999 in the first record
// breaks the order and 00111 in the second repeats a key. Changing 00112 to 00113 keeps the order,
// and so does a changed byte outside the key, which leaves those two to the checksum.
constexpr Damage kDamages[] = {
    {"lastByteCut", kCut, "", -1, FileStatus::Damaged},
    {"cutIntoHeader", kCut, "", 20, FileStatus::WrongLayout},
    {"emptyFile", kCut, "", 0, FileStatus::WrongLayout},
    {"magic", 0, "KVKEYEDX", 0, FileStatus::WrongLayout},
    {"recordLengthOfAnotherLayout", 8, "000060", 0, FileStatus::WrongLayout},
    {"keyLengthOfAnotherLayout", 14, "000010", 0, FileStatus::WrongLayout},
    {"countNotDigits", 20, "00000000x5", 0, FileStatus::Damaged},
    {"countTooHigh", 20, "0000000006", 0, FileStatus::Damaged},
    {"countHuge", 20, "9999999999", 0, FileStatus::Damaged},
    {"keysOutOfOrder", kFirstRecord, "00999", 0, FileStatus::Damaged},
    {"keysRepeated", kFirstRecord + 65, "00111", 0, FileStatus::Damaged},
    {"aByteOfARecord", kFirstRecord + 65 + 30, "#", 0, FileStatus::Damaged},
    {"aByteOfAKey", kFirstRecord + 65 + 4, "3", 0, FileStatus::Damaged},  // still in order
    {"checksumNotDigits", 30, "x", 0, FileStatus::Damaged},
    {"checksumOfAnotherFile", 30, "0000000001", 0, FileStatus::Damaged},
};

class DamagedKeyedFile : public KeyedFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedKeyedFile, OpenRefusesItAndReadsStayHarmless) {
  const Damage& d = GetParam();
  writeSample();
  if (d.offset == kCut) {
    // Signed, so that a newSize of -1 can be added to give one byte less than the file has.
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(file()));
    std::filesystem::resize_file(file(), static_cast<std::uintmax_t>(d.newSize < 0 ? size + d.newSize : d.newSize));
  } else {
    rewriteBytes(d.offset, d.bytes);
  }
  KeyedFile f;
  EXPECT_EQ(f.open(file(), kHelpLayout), d.expected) << d.id;
  EXPECT_FALSE(f.isOpen()) << d.id;
  readKey(f, "00111", FileStatus::LogicError);
  // The in-memory reader must give the same verdict on the same damage and hold no records
  // afterwards.
  KeyedRecords held;
  EXPECT_EQ(held.load(file(), kHelpLayout), d.expected) << d.id << " held in memory";
  readKey(held, "00111", FileStatus::LogicError);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedKeyedFile, ::testing::ValuesIn(kDamages),
                         [](const auto& i) { return std::string(i.param.id); });

TEST_F(KeyedFileTest, AFileOfTheFirstVersionWithoutAChecksumIsReadUnlessOneIsRequired) {
  // A header built by hand: the magic, then 000065, 000005 and a count of 0000000002, with two
  // more characters where later files begin their checksum.
  std::string bytes = "KVKEYED1000065000005000000000200";
  bytes += asText(helpLine("00111", 'a'));
  bytes += asText(helpLine("00112", 'b'));
  std::ofstream(file(), std::ios::binary) << bytes;
  KeyedFile f;
  ASSERT_EQ(f.open(file(), kHelpLayout), FileStatus::Ok);
  EXPECT_EQ(readKey(f, "00112", FileStatus::Ok), asText(helpLine("00112", 'b')));
  KeyedRecords held;
  ASSERT_EQ(held.load(file(), kHelpLayout), FileStatus::Ok);
  EXPECT_EQ(readKey(held, "00111", FileStatus::Ok), asText(helpLine("00111", 'a')));
  // Only this flag differs from the layout that has just opened the file, so the refusals below
  // come from the missing checksum.
  KeyedLayout checked = kHelpLayout;
  checked.checksumRequired = true;
  EXPECT_EQ(KeyedFile().open(file(), checked), FileStatus::WrongLayout);
  EXPECT_EQ(KeyedRecords().load(file(), checked), FileStatus::WrongLayout);
  // the writer's own files carry it
  writeSample();
  EXPECT_EQ(KeyedFile().open(file(), checked), FileStatus::Ok);
  EXPECT_EQ(KeyedRecords().load(file(), checked), FileStatus::Ok);
}

TEST_F(KeyedFileTest, AnythingButARegularFileIsNotFoundAndNeverWaitedOn) {
  ::kv::testing::FifoGuard fifo(dir_.path() / "fifo");
  ASSERT_TRUE(fifo.made());
  // A directory, a FIFO and a device all exist, yet give the same status as a path with nothing
  // there.
  for (const auto& path :
       {dir_.path() / "absent", dir_.path(), dir_.path() / "fifo", std::filesystem::path("/dev/null")}) {
    KeyedFile f;
    EXPECT_EQ(f.open(path, kHelpLayout), FileStatus::NotFound) << path;
    EXPECT_EQ(KeyedRecords().load(path, kHelpLayout), FileStatus::NotFound) << path;
  }
  EXPECT_FALSE(fifo.hadToUnblock()) << "an open waited for a writer of the FIFO";
}

TEST_F(KeyedFileTest, FileCutWhileOpenFailsTheRead) {
  writeSample();
  KeyedFile f;
  ASSERT_EQ(f.open(file(), kHelpLayout), FileStatus::Ok);
  // Keeps the header and the first record. 00318 sorts last of five, at 260 to 325 bytes after the
  // header, so its record is gone; that must be reported as damage and not as a key that is
  // absent.
  std::filesystem::resize_file(file(), kFirstRecord + 65);
  readKey(f, "00318", FileStatus::Damaged);
}

}  // namespace
}  // namespace kv::services
