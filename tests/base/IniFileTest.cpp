#include <windows.h>
#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/IniFile.h"
#include "base/Str.h"
#include "base/TextFile.h"

using namespace base;

namespace {

std::wstring TempPath(const wchar_t* name) { return TempDirectory() + name; }

// The blanks around the Name value matter twice: ReadString must trim them, yet saving must bring
// them back unchanged.
const wchar_t kSet[] =
    L"; a comment kept as it is\r\n"
    L"[Common_Info]\r\n"
    L"Ver=2.1\r\n"
    L"Name = Набор программ \r\n"
    L"\r\n"
    L"[Installitem_00001]\r\n"
    L"Caption=Архиватор\r\n"
    L"Command1=\"C:\\Program Files\\A\\setup.exe\" /s\r\n";

void ExpectReadsSet(const TMemIniFile& ini) {
  // Section and key are asked for in another letter case than the file has, as lookups must ignore
  // it.
  EXPECT_EQ(ini.ReadString(L"common_info", L"VER", L""), L"2.1");
  EXPECT_EQ(ini.ReadString(L"Common_Info", L"Name", L""), L"Набор программ");
  EXPECT_EQ(ini.ReadString(L"INSTALLITEM_00001", L"caption", L""), L"Архиватор");
  // The quotes belong to the value and must not be stripped.
  EXPECT_EQ(ini.ReadString(L"Installitem_00001", L"Command1", L""),
            L"\"C:\\Program Files\\A\\setup.exe\" /s");
  EXPECT_EQ(ini.ReadString(L"Missing", L"x", L"def"), L"def");
}

void RoundTrip(TTextEncoding enc, const wchar_t* fileName) {
  std::wstring path = TempPath(fileName);
  std::string bytes = EncodeText(kSet, enc);
  ASSERT_TRUE(WriteFileBytesAtomic(path, bytes));
  TMemIniFile ini(path);
  ASSERT_TRUE(ini.Loaded());
  EXPECT_EQ(ini.Encoding(), enc);
  ExpectReadsSet(ini);
  std::wstring copy = path + L".copy";
  ini.SetFileName(copy);
  // Nothing was changed since loading, but the update must still write the file under its new
  // name.
  ASSERT_TRUE(ini.UpdateFile());
  std::string back;
  ASSERT_TRUE(ReadFileBytes(copy, back));
  EXPECT_EQ(back, bytes);
  DeleteFileW(path.c_str());
  DeleteFileW(copy.c_str());
}

}  // namespace

TEST(IniFile, RoundTripUnicodeEncodingsByteForByte) {
  RoundTrip(TTextEncoding::Utf16LE, L"ini_le.ini");
  RoundTrip(TTextEncoding::Utf16BE, L"ini_be.ini");
  RoundTrip(TTextEncoding::Utf8, L"ini_u8.ini");
}

TEST(IniFile, RoundTripAnsiByteForByte) {
  // Under a code page 1251 locale the Cyrillic names survive the ANSI form.
  if (GetEnvironmentVariableA("ZELVAR_EXPECT_LANG", nullptr, 0) == 0) GTEST_SKIP() << "needs LANG=ru_RU";
  ASSERT_EQ(GetACP(), 1251u);
  RoundTrip(TTextEncoding::Ansi, L"ini_ansi.ini");
}

TEST(IniFile, WritesKeepOrderAndCase) {
  TMemIniFile ini;
  ini.SetText(L"[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
  ini.WriteString(L"a", L"Z", L"3");
  ini.WriteString(L"A", L"X", L"9");
  ini.WriteInteger(L"C", L"n", 5);
  // Matching names keep their first spelling: writing "X" changes "x". The new key Z goes before
  // the blank line that ends its section, and the new section goes to the end.
  EXPECT_EQ(ini.GetText(), L"[A]\r\nx=9\r\nZ=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nn=5\r\n");
  TStringList keys;
  ini.ReadSection(L"a", keys);
  ASSERT_EQ(keys.Count(), 2);
  EXPECT_EQ(keys[1], L"Z");
  ini.EraseSection(L"b");
  ini.DeleteKey(L"A", L"x");
  // Erasing B takes its header and keys, while the blank line above it belongs to A and stays.
  EXPECT_EQ(ini.GetText(), L"[A]\r\nZ=3\r\n\r\n[C]\r\nn=5\r\n");
  EXPECT_EQ(ini.ReadInteger(L"C", L"n", 0), 5);
  // The stored 5 must read as true, not just 1.
  EXPECT_TRUE(ini.ReadBool(L"C", L"n", false));
}

// Without a byte-order mark: UTF-16LE when NULs stand mostly in the odd
// bytes, as in the install log; text without NULs stays ANSI.
TEST(TextFile, DecodesUtf16LeWithoutAMark) {
  struct Case {
    std::string bytes;
    TTextEncoding encoding;
    std::wstring text;
  } cases[] = {
      {std::string("L\0o\0g\0\r\0\n\0", 10), TTextEncoding::Utf16LE, L"Log\r\n"},
      {std::string("\x1F\x04\x40\x04 \0\x31\0", 8), TTextEncoding::Utf16LE, L"\u041F\u0440 1"},
      // A character with a NUL low byte among Latin ones.
      {std::string("\0Na\0b\0", 6), TTextEncoding::Utf16LE, L"\u4E00ab"},
      {std::string("x\0y", 3), TTextEncoding::Utf16LE, L"x"},  // a cut last byte
      {std::string("\0a\0b", 4), TTextEncoding::Ansi, std::wstring(L"\0a\0b", 4)},
      {"plain", TTextEncoding::Ansi, L"plain"},
      {"", TTextEncoding::Ansi, L""},
  };
  for (const Case& c : cases) {
    TTextEncoding got = TTextEncoding::Utf8;
    EXPECT_EQ(DecodeText(c.bytes, got), c.text) << c.bytes.size();
    EXPECT_EQ(got, c.encoding) << c.bytes.size();
  }
}

// UTF-16LE files are read by a path of their own; it must give what
// decoding the bytes gives, an odd last byte and short files included.
TEST(TextFile, Utf16LeReadAgreesWithDecoding) {
  std::string large = "\xFF\xFE";
  // The explicit length keeps the zero byte, which a plain literal would lose. The text comes to
  // 1,400,002 bytes with its mark.
  for (int i = 0; i < 700000; ++i) large += std::string("x\0", 2);
  // The literals are split after \xFE because a following "a" would be read as another hexadecimal
  // digit. The eight-byte case holds a surrogate pair, and the three-byte one ends in half a
  // character.
  const std::string cases[] = {std::string(),
                               std::string("\xFF"),
                               std::string("\xFF\xFE"),
                               std::string("\xFF\xFE"
                                           "a",
                                           3),
                               std::string("\xFF\xFE"
                                           "a\0\x3D\xD8\x00\xDE",
                                           8),
                               std::string("\xFE\xFF\0a", 4),
                               std::string("ab"),
                               large};
  std::wstring path = TempPath(L"utf16le_read.txt");
  for (const std::string& bytes : cases) {
    ASSERT_TRUE(WriteFileBytesAtomic(path, bytes));
    TTextEncoding want, got;
    // The old content shows that the reader replaces the text, which matters when the file is
    // empty.
    std::wstring expected = DecodeText(bytes, want), text = L"stale";
    ASSERT_TRUE(ReadTextFile(path, text, got)) << bytes.size();
    EXPECT_EQ(text, expected) << bytes.size();
    EXPECT_EQ(got, want) << bytes.size();
  }
  DeleteFileW(path.c_str());
}

// Written lines share one buffer that is compacted now and then; lines
// read, lines written and lines rewritten many times must all survive that.
TEST(IniFile, ManyRewritesKeepEveryLine) {
  TMemIniFile ini;
  ini.SetText(L"[A]\r\nread=kept\r\n[B]\r\n");
  for (int round = 0; round < 2000; ++round) {
    ini.WriteInteger(L"A", L"counter", round);
    ini.WriteString(L"B", L"k" + IntToStr(round % 7), L"value " + IntToStr(round));
    // This falls on rounds 99, 199 and so on up to 1999, the last one.
    if (round % 100 == 99) ini.DeleteKey(L"B", L"k3");
    // B is created again by the next round's write, so its final values all come from later
    // rounds.
    if (round == 1000) ini.EraseSection(L"B");
  }
  EXPECT_EQ(ini.ReadString(L"A", L"read", L""), L"kept");
  EXPECT_EQ(ini.ReadInteger(L"A", L"counter", -1), 1999);
  for (int k = 0; k < 7; ++k) {
    // The last round whose remainder by 7 is k: for k = 0, 1999 % 7 is 4, which gives 1995; for k
    // = 3 it is 1998, just before the final deletion.
    int last = 1999 - (1999 - k) % 7;
    std::wstring want = k == 3 ? L"" : L"value " + IntToStr(last);  // k3 was deleted in the last round
    EXPECT_EQ(ini.ReadString(L"B", L"k" + IntToStr(k), L""), want) << k;
  }
}

TEST(IniFile, MalformedLinesAreKeptNotFatal) {
  TMemIniFile ini;
  ini.SetText(L"junk before\n[ S ]\nno equals sign\n=novalue\nk=v=w\n[unterminated\n");
  EXPECT_TRUE(ini.SectionExists(L"s"));
  // The value starts after the first equals sign, so later ones are part of it, and the blanks
  // inside "[ S ]" do not count in the name.
  EXPECT_EQ(ini.ReadString(L"S", L"k", L""), L"v=w");
  EXPECT_FALSE(ini.ValueExists(L"S", L"no equals sign"));
  EXPECT_EQ(ini.GetText(), L"junk before\n[ S ]\nno equals sign\n=novalue\nk=v=w\n[unterminated\n");
}

TEST(IniFile, MissingFileIsEmptyAndNotLoaded) {
  TMemIniFile ini(TempPath(L"does-not-exist.ini"));
  EXPECT_FALSE(ini.Loaded());
  EXPECT_FALSE(ini.SectionExists(L"Common_Info"));
}

// Readers share one copy while the file stands; a file written again (even
// to the same size, or put back to an older time) is read again.
TEST(IniFile, SharedCopyFollowsTheFileOnDisk) {
  const std::wstring path = TempPath(L"ini_shared.ini");
  ASSERT_TRUE(WriteFileBytesAtomic(path, "[A]\r\nKey=one\r\n"));
  auto first = ReadIniFileShared(path);
  EXPECT_EQ(first->ReadString(L"A", L"Key", L""), L"one");
  // The same pointer proves that the file was not parsed again; the next check shows that the
  // letter case of the path makes no difference.
  EXPECT_EQ(ReadIniFileShared(path).get(), first.get());
  EXPECT_EQ(ReadIniFileShared(UpperCase(path)).get(), first.get());

  ASSERT_TRUE(WriteFileBytesAtomic(path, "[A]\r\nKey=two\r\n"));  // same size
  HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FILETIME older{0x10000000, 0x01D00000};
  // Setting the write time back means that neither the size nor a newer time gives the change
  // away, yet the new value must be read.
  SetFileTime(h, nullptr, nullptr, &older);
  CloseHandle(h);
  EXPECT_EQ(ReadIniFileShared(path)->ReadString(L"A", L"Key", L""), L"two");
  EXPECT_EQ(first->ReadString(L"A", L"Key", L""), L"one");  // a reader's copy stays whole

  ASSERT_TRUE(WriteFileBytesAtomic(path, "[A]\r\nKey=three, longer\r\n"));
  EXPECT_EQ(ReadIniFileShared(path)->ReadString(L"A", L"Key", L""), L"three, longer");

  ReleaseIniFileShared(path);
  DeleteFileW(path.c_str());
  auto missing = ReadIniFileShared(path);
  // A missing file still gives a usable object, not null: it is not loaded and answers with
  // defaults.
  EXPECT_FALSE(missing->Loaded());
  EXPECT_EQ(missing->ReadString(L"A", L"Key", L"none"), L"none");
  EXPECT_FALSE(ReadIniFileShared(L"")->Loaded());
}
