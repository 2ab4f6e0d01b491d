// Background music through the replaceable MCI call: which device a file
// opens, what a missing file does, and the loop on the end-of-play notice.
#include <windows.h>
#include <gtest/gtest.h>

#include <vector>

#include "base/Files.h"
#include "base/Str.h"
#include "base/TextFile.h"
#include "installer/MCIUtils.h"

using namespace installer;

namespace {

// One recorded MCI command. FakeMci fills the last three fields just for the message named beside
// each; for other messages they stay zero or null.
struct TMciCall {
  UINT message;
  DWORD_PTR flags;
  DWORD deviceType;  // MCI_OPEN only
  DWORD from;        // MCI_PLAY only
  HWND callback;     // MCI_PLAY only
};

std::vector<TMciCall> Calls;
MCIERROR OpenResult = 0;
MCIERROR SetResult = 0;

// Stands in for the real MCI call and records each command in order. Opening hands out device ID 7
// and answers OpenResult, MCI_SET answers SetResult, and everything else succeeds with 0.
MCIERROR FakeMci(MCIDEVICEID, UINT message, DWORD_PTR flags, DWORD_PTR params) {
  TMciCall c{message, flags, 0, 0, nullptr};
  if (message == MCI_OPEN) {
    auto* open = reinterpret_cast<MCI_OPEN_PARMSW*>(params);
    // The device type travels as a number inside the string pointer field, so it is cast and must
    // not be read as text.
    c.deviceType = static_cast<DWORD>(reinterpret_cast<DWORD_PTR>(open->lpstrDeviceType));
    open->wDeviceID = 7;
    Calls.push_back(c);
    return OpenResult;
  }
  if (message == MCI_PLAY) {
    auto* play = reinterpret_cast<MCI_PLAY_PARMS*>(params);
    c.from = play->dwFrom;
    c.callback = reinterpret_cast<HWND>(play->dwCallback);
  }
  Calls.push_back(c);
  return message == MCI_SET ? SetResult : 0;
}

std::wstring Dir() { return base::ExtractFilePath(base::ModuleFileName()) + L"music\\"; }

std::wstring MakeFile(const std::wstring& name) {
  base::ForceDirectories(Dir());
  base::WriteTextFile(Dir() + name, L"not really music", base::TTextEncoding::Ansi);
  return Dir() + name;
}

int CountOf(UINT message) {
  int n = 0;
  for (const auto& c : Calls) n += c.message == message;
  return n;
}

class BackgroundMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    Calls.clear();
    OpenResult = SetResult = 0;
    MciSendCommand = FakeMci;
  }
  void TearDown() override {
    // Stopping comes before the real function returns, so that a close command for device 7 still
    // reaches the fake and not the system.
    StopBackgroundMusic();
    MciSendCommand = saved_;
  }
  // Initialised when the fixture is built, before SetUp swaps the pointer, so it holds the
  // function that was in place before the test.
  TMciSendCommandFunc saved_ = MciSendCommand;
};

TEST_F(BackgroundMusic, MidiFilesOpenTheSequencerAndOthersWaveAudio) {
  struct Case {
    const wchar_t* file;
    DWORD device;
  } cases[] = {
      {L"theme.mid", MciDeviceSequencer},  {L"THEME.MID", MciDeviceSequencer},
      {L"theme.wav", MciDeviceWaveAudio},  {L"theme.mp3", MciDeviceWaveAudio},
      {L"theme.midi", MciDeviceWaveAudio},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(base::WideToUtf8(c.file));
    Calls.clear();
    StartBackgroundMusic(MakeFile(c.file));
    ASSERT_GE(Calls.size(), 3u);
    EXPECT_EQ(Calls[0].message, static_cast<UINT>(MCI_OPEN));
    EXPECT_EQ(Calls[0].flags, static_cast<DWORD_PTR>(0x3200));
    EXPECT_EQ(Calls[0].deviceType, c.device);
    EXPECT_EQ(Calls[1].message, static_cast<UINT>(MCI_SET));
    EXPECT_EQ(Calls[2].message, static_cast<UINT>(MCI_PLAY));
    EXPECT_EQ(Calls[2].flags, static_cast<DWORD_PTR>(MCI_NOTIFY | MCI_FROM));
    EXPECT_EQ(Calls[2].callback, MusicNotifyWindow()->Handle());
    EXPECT_TRUE(MusicOpened());
    // Each case closes its own device, so the next one starts without music and the last recorded
    // call here is the close.
    StopBackgroundMusic();
    EXPECT_EQ(Calls.back().message, static_cast<UINT>(MCI_CLOSE));
    EXPECT_FALSE(MusicOpened());
    EXPECT_EQ(MusicNotifyWindow(), nullptr);
  }
}

TEST_F(BackgroundMusic, MissingFileOpensNothingAndStopFreesTheWindow) {
  StopBackgroundMusic();  // nothing started: nothing happens
  EXPECT_TRUE(Calls.empty());
  StartBackgroundMusic(Dir() + L"absent.mid");
  EXPECT_TRUE(Calls.empty());
  // The notice window exists even though no file was opened, so a stop has something to free
  // without sending a command.
  ASSERT_NE(MusicNotifyWindow(), nullptr);
  EXPECT_FALSE(MusicOpened());
  StopBackgroundMusic();
  EXPECT_EQ(MusicNotifyWindow(), nullptr);
  EXPECT_TRUE(Calls.empty());
}

TEST_F(BackgroundMusic, DeviceRefusingTheTimeFormatIsClosedAndNeverPlayed) {
  // Opening succeeds and only the time format fails, so the device is already open and has to be
  // closed exactly once. The later stop must not close it again.
  SetResult = MCIERR_UNSUPPORTED_FUNCTION;
  StartBackgroundMusic(MakeFile(L"theme.wav"));
  EXPECT_EQ(CountOf(MCI_CLOSE), 1);
  EXPECT_EQ(CountOf(MCI_PLAY), 0);
  EXPECT_FALSE(MusicOpened());
  Calls.clear();
  StopBackgroundMusic();
  EXPECT_TRUE(Calls.empty());
}

TEST_F(BackgroundMusic, PieceThatEndsStartsAgainOtherNoticesEndTheLoop) {
  StartBackgroundMusic(MakeFile(L"loop.wav"));
  HWND notify = MusicNotifyWindow()->Handle();
  Calls.clear();
  // The message is sent, not posted, so the new play command is already recorded when the call
  // returns. The 7 is the device ID that FakeMci gave out.
  SendMessageW(notify, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 7);
  ASSERT_EQ(CountOf(MCI_PLAY), 1);
  EXPECT_EQ(Calls.back().from, 0u);
  EXPECT_EQ(Calls.back().callback, notify);
  for (WPARAM code : {MCI_NOTIFY_ABORTED, MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_FAILURE})
    SendMessageW(notify, MM_MCINOTIFY, code, 7);
  // Still the one play from the successful notice: none of the three other codes added another.
  EXPECT_EQ(CountOf(MCI_PLAY), 1);
}

TEST_F(BackgroundMusic, PlayWithAnEndPositionAddsTheToFlag) {
  StartBackgroundMusic(MakeFile(L"part.wav"));
  Calls.clear();
  PlayMusic(100, 2000, nullptr);
  ASSERT_EQ(Calls.size(), 1u);
  // 13 is MCI_NOTIFY (1) plus MCI_FROM (4) plus MCI_TO (8).
  EXPECT_EQ(Calls[0].flags, static_cast<DWORD_PTR>(13));
  EXPECT_EQ(Calls[0].from, 100u);
}

}  // namespace
