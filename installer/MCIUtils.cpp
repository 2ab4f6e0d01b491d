#include "installer/MCIUtils.h"

#include "base/Files.h"
#include "base/Str.h"
#include "controls/CommonCtrl.h"
#include "engine/LogEngine.h"

namespace installer {

namespace {

MCIERROR SystemMciSendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR params) {
  return mciSendCommandW(device, message, flags, params);
}

std::unique_ptr<TMCIFm> NotifyWindow;
std::wstring MusicFileName;
MCIDEVICEID DeviceId = 0;
bool Opened = false;

}  // namespace

TMciSendCommandFunc MciSendCommand = SystemMciSendCommand;

TMCIFm::TMCIFm() {
  SetBorderStyle(ui::bsNone);
  SetBounds(0, 0, 132, 94);
}

TMCIFm::~TMCIFm() {
  destroying_ = true;
  FormDestroy();
}

void TMCIFm::FormDestroy() { CloseMusic(); }

LRESULT TMCIFm::WndProc(UINT msg, WPARAM w, LPARAM l) {
  // Only a piece that played to its end starts again; an abort, a newer
  // command or a failure ends the loop.
  if (msg == MM_MCINOTIFY) {
    if (w == MCI_NOTIFY_SUCCESSFUL) PlayMusic(0, 0, Handle());
    return 0;
  }
  return ui::TForm::WndProc(msg, w, l);
}

void StartBackgroundMusic(const std::wstring& FileName) {
  NotifyWindow = std::make_unique<TMCIFm>();
  NotifyWindow->HandleNeeded();
  if (!base::FileExists(FileName)) return;
  if (std::wstring fault = controls::WaveFormatFault(FileName); !fault.empty()) {
    // Before the log starts: the warning waits for it.
    LogWarning(L"The background music " + FileName + L" has " + fault + L" in its format; it is not played.");
    return;
  }
  MusicFileName = FileName;
  OpenMusic();
  PlayMusic(0, 0, NotifyWindow->Handle());
}

void StopBackgroundMusic() { NotifyWindow.reset(); }

MCIERROR OpenMusic() {
  bool midi = base::UpperCase(base::ExtractFileExt(MusicFileName)) == L".MID";
  MCI_OPEN_PARMSW open{};
  // With MCI_OPEN_TYPE_ID this pointer field carries a device number, not the address of a name.
  open.lpstrDeviceType =
      reinterpret_cast<LPCWSTR>(static_cast<DWORD_PTR>(midi ? MciDeviceSequencer : MciDeviceWaveAudio));
  open.lpstrElementName = MusicFileName.c_str();
  MCIERROR err = MciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT,
                                reinterpret_cast<DWORD_PTR>(&open));
  Opened = false;
  if (err != 0) return err;
  DeviceId = open.wDeviceID;
  MCI_SET_PARMS set{};
  set.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
  err = MciSendCommand(DeviceId, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set));
  // Opened is still false here, so CloseMusic would skip this device; it has to be closed
  // directly.
  if (err != 0) {
    MciSendCommand(DeviceId, MCI_CLOSE, 0, 0);
    return err;
  }
  Opened = true;
  return err;
}

MCIERROR PlayMusic(DWORD From, DWORD To, HWND NotifyWindow) {
  if (!Opened) return 0;
  MCI_PLAY_PARMS play{};
  play.dwCallback = reinterpret_cast<DWORD_PTR>(NotifyWindow);
  play.dwFrom = From;
  // MCI_FROM with 0 rewinds a piece that stands at its end. A To of 0 leaves MCI_TO out, so play
  // runs to the end.
  DWORD flags = MCI_NOTIFY | MCI_FROM;
  if (To >= 1) {
    play.dwTo = To;
    flags |= MCI_TO;
  }
  return MciSendCommand(DeviceId, MCI_PLAY, flags, reinterpret_cast<DWORD_PTR>(&play));
}

MCIERROR CloseMusic() {
  if (!Opened) return 0;
  Opened = false;
  return MciSendCommand(DeviceId, MCI_CLOSE, 0, 0);
}

TMCIFm* MusicNotifyWindow() { return NotifyWindow.get(); }
bool MusicOpened() { return Opened; }
const std::wstring& MusicFile() { return MusicFileName; }

}  // namespace installer
