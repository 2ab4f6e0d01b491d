// The install log, byte for byte, on real files.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "SystemTestUtil.h"
#include "base/Str.h"
#include "engine/CommonProc.h"
#include "engine/EngineState.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"
#include "engine/SkinTexts.h"

namespace {

std::wstring Today() {
  wchar_t buf[128];
  int n = GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, buf, 128);
  return std::wstring(buf, n > 0 ? n - 1 : 0);
}

// The file's lines; the text after the last CR LF must be empty.
std::vector<std::wstring> LogLines(const std::wstring& path) {
  std::string bytes = ReadBytes(path);
  EXPECT_EQ(bytes.size() % 2, 0u);
  std::wstring text = Utf16Text(bytes);
  std::vector<std::wstring> lines;
  size_t at = 0;
  for (size_t br; (br = text.find(L"\r\n", at)) != std::wstring::npos; at = br + 2)
    lines.push_back(text.substr(at, br - at));
  EXPECT_EQ(text.substr(at), L"") << "text after the last line break";
  return lines;
}

// "*** label DATE TIME ****...", exactly 80 characters.
void ExpectTimeBanner(const std::wstring& line, const std::wstring& label) {
  std::wstring head = L"*** " + label + L" " + Today() + L" ";
  EXPECT_EQ(line.size(), 80u) << base::WideToUtf8(line);
  EXPECT_EQ(line.substr(0, head.size()), head) << base::WideToUtf8(line);
  size_t end = line.find_last_not_of(L'*');
  ASSERT_NE(end, std::wstring::npos);
  EXPECT_EQ(line[end], L' ');
  EXPECT_NE(line.find(L':', head.size()), std::wstring::npos) << "a time after the date";
}

class LogEngine : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineState(); }
  void TearDown() override { ResetEngineState(); }
  TTempDir dir_{L"log"};
  const std::wstring title_ = L"Zelvar Installer V1.2.3.4";
};

}  // namespace

TEST_F(LogEngine, NewLogInMissingFolderByteForByte) {
  std::wstring path = dir_.Path() + L"not\\yet\\InstallLog.txt";
  LogStart(path, title_, true);
  ASSERT_TRUE(LogActive);
  // Closed between lines: another reader may open it without sharing.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  LogWrite(L"step one");
  LogStop(true);
  EXPECT_FALSE(LogActive);

  std::string bytes = ReadBytes(path);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_FALSE((uint8_t)bytes[0] == 0xFF && (uint8_t)bytes[1] == 0xFE) << "no byte-order mark";
  EXPECT_EQ(bytes.substr(0, 6), std::string("Z\0e\0l\0", 6));
  auto lines = LogLines(path);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], title_);
  EXPECT_EQ(lines[1], L"");
  ExpectTimeBanner(lines[2], L"Log started at:");
  EXPECT_EQ(lines[3], L"");
  EXPECT_EQ(lines[4], L"step one");
  EXPECT_EQ(lines[5], L"");
  ExpectTimeBanner(lines[6], L"Log end at:");
  EXPECT_EQ(lines[7], L"EOF");
}

TEST_F(LogEngine, NewLogReplacesAnOldFile) {
  std::wstring path = dir_.Path() + L"InstallLog.txt";
  ASSERT_TRUE(base::WriteFileBytesAtomic(path, std::string("o\0l\0d\0\r\0\n\0", 10)));
  LogStart(path, title_, true);
  LogStop(false);
  auto lines = LogLines(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], title_);
  ExpectTimeBanner(lines[2], L"Log started at:");
}

TEST_F(LogEngine, RestartAppendsOnlyTheRestartBanner) {
  std::wstring path = dir_.Path() + L"InstallLog.txt";
  LogStart(path, title_, true);
  LogWrite(L"before the reboot");
  LogStop(false);  // a resume reboot: no end banner
  std::string before = ReadBytes(path);
  EXPECT_EQ(LogLines(path).back(), L"before the reboot");

  LogStart(path, title_, false);
  LogStop(false);
  std::string after = ReadBytes(path);
  ASSERT_EQ(after.substr(0, before.size()), before);
  std::wstring added = Utf16Text(after.substr(before.size()));
  ASSERT_EQ(added.size(), 80u + 2 + 2);
  ExpectTimeBanner(added.substr(0, 80), L"Log restarted at:");
  EXPECT_EQ(added.substr(80), L"\r\n\r\n");
}

TEST_F(LogEngine, RestartOnMissingFileWritesTheTitleFirst) {
  std::wstring path = dir_.Path() + L"InstallLog.txt";
  LogStart(path, title_, false);
  LogStop(false);
  auto lines = LogLines(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], title_);
  EXPECT_EQ(lines[1], L"");
  ExpectTimeBanner(lines[2], L"Log restarted at:");
}

TEST_F(LogEngine, WritesNothingWhileInactive) {
  std::wstring path = dir_.Path() + L"InstallLog.txt";
  LogWrite(L"before start");
  LogStop(true);  // never started: nothing, and no failure
  EXPECT_FALSE(base::FileExists(path));

  LogStart(L"", title_, true);  // no name: no log
  EXPECT_FALSE(LogActive);
  LogWrite(L"no log");
  LogStop(true);

  LogStart(path, title_, true);
  LogStop(true);
  std::string closed = ReadBytes(path);
  LogWrite(L"after stop");
  LogWarning(L"after stop");
  LogStop(true);
  EXPECT_EQ(ReadBytes(path), closed);
  EXPECT_EQ(WarningCount, 1) << "the warning still counts";
}

TEST_F(LogEngine, UnwritableLogLeavesItInactive) {
  // A folder of that name stands where the file should be.
  std::wstring path = dir_.Path() + L"taken";
  ASSERT_TRUE(base::ForceDirectories(path));
  LogStart(path, title_, false);
  EXPECT_FALSE(LogActive);
  LogWrite(L"lost quietly");
}

TEST_F(LogEngine, BannerLines) {
  EXPECT_EQ(RepeatChar(L'*', 3), L"***");
  EXPECT_EQ(RepeatChar(L'*', 0), L"");
  EXPECT_EQ(RepeatChar(L'*', -2), L"");
  EXPECT_EQ(MakeBannerLine(std::wstring(10, L'x'), L'*', 3, 80),
            L"***" + std::wstring(10, L'x') + RepeatChar(L'*', 67));
  EXPECT_EQ(MakeBannerLine(std::wstring(77, L'x'), L'*', 3, 80), L"***" + std::wstring(77, L'x'));
  EXPECT_EQ(MakeBannerLine(std::wstring(90, L'x'), L'*', 3, 80).size(), 93u);
}

TEST_F(LogEngine, LineHelpersUseTheSkinLabelsAndCount) {
  std::wstring path = dir_.Path() + L"InstallLog.txt";
  WarningLMsg = L"Achtung:";
  LogStart(path, title_, true);
  LogDetail(L"Work Dir: C:\\x");
  LogWarning(L"late");
  LogError(L"broken");
  LogErrorCode(ERROR_FILE_NOT_FOUND);
  LogBanner(L"Pre-install task");
  LogLine(L"from a window");
  LogStop(false);
  auto lines = LogLines(path);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[4], L"  Work Dir: C:\\x");
  EXPECT_EQ(lines[5], L"  Achtung: late");
  EXPECT_EQ(lines[6], L"  Error: broken");
  std::wstring sys = SystemErrorText(ERROR_FILE_NOT_FOUND);
  ASSERT_FALSE(sys.empty());
  EXPECT_EQ(lines[7], L"  Error: " + LineBreaksToSpaces(sys));
  EXPECT_EQ(lines[8], L"*** Pre-install task " + RepeatChar(L'*', 59));
  EXPECT_EQ(lines[9], L"from a window");
  EXPECT_EQ(WarningCount, 1);
  EXPECT_EQ(ErrorCount, 2);
}

// Holds the file without sharing, as another program briefly may.
class TFileHolder {
 public:
  TFileHolder(const std::wstring& path, DWORD holdMs) {
    thread_ = std::thread([this, path, holdMs] {
      HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      SetEvent(held_);
      Sleep(holdMs);
      CloseHandle(h);
    });
    WaitForSingleObject(held_, 5000);
  }
  ~TFileHolder() {
    thread_.join();
    CloseHandle(held_);
  }

 private:
  HANDLE held_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread thread_;
};

TEST_F(LogEngine, LineWaitsBrieflyForAFileHeldElsewhere) {
  std::wstring path = dir_.Path() + L"InstallLog.txt";
  LogStart(path, title_, true);
  {
    TFileHolder holder(path, 20);
    LogWrite(L"waited for");
  }
  {
    // Held far longer than a line waits: the line is given up, the run goes on.
    TFileHolder holder(path, 1500);
    DWORD t0 = GetTickCount();
    LogWrite(L"given up");
    EXPECT_LT(GetTickCount() - t0, 1000u);
  }
  LogWrite(L"after");
  LogStop(false);
  auto lines = LogLines(path);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], L"waited for");
  EXPECT_EQ(lines[5], L"after");
}
