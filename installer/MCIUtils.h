#pragma once
// Background music: one file played in a loop through the media control
// interface, with the end-of-play notices sent to a hidden window.
#include <windows.h>
// mmsystem.h needs windows.h first.
#include <mmsystem.h>

#include <memory>
#include <string>

#include "ui/Form.h"

// The hidden window that receives the end-of-play notices; freeing it closes the device.
class TMCIFm : public ui::TForm {
 public:
  TMCIFm();
  ~TMCIFm() override;
  void FormDestroy();

 protected:
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
};

// The MCI command call; replaceable, since a test display has no sound device.
using TMciSendCommandFunc = MCIERROR (*)(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR params);
extern TMciSendCommandFunc MciSendCommand;

constexpr DWORD MciDeviceSequencer = 523;
constexpr DWORD MciDeviceWaveAudio = 522;

void StartBackgroundMusic(const std::wstring& FileName);
void StopBackgroundMusic();
MCIERROR OpenMusic();
MCIERROR PlayMusic(DWORD From, DWORD To, HWND NotifyWindow);
MCIERROR CloseMusic();

// The unit's state, for tests.
TMCIFm* MusicNotifyWindow();  // not owned by the caller
bool MusicOpened();
const std::wstring& MusicFile();
