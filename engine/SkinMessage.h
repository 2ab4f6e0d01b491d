#pragma once
// Dialog types and button kinds of the skinned message dialog, and the hook
// through which the engine shows a message without depending on the window
// layer: the dialog unit installs itself here; without it a system message
// box stands in.
#include <cstdint>
#include <string>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp
};
// Bit n for button kind n.
using TMsgDlgButtons = uint16_t;
constexpr TMsgDlgButtons MsgDlgBtn(TMsgDlgBtn b) { return static_cast<TMsgDlgButtons>(1u << b); }
constexpr bool HasMsgDlgBtn(TMsgDlgButtons set, TMsgDlgBtn b) { return (set & MsgDlgBtn(b)) != 0; }

using TSkinMessageProc = int (*)(const std::wstring& text, const std::wstring& caption, TMsgDlgType type,
                                 TMsgDlgButtons buttons);
extern TSkinMessageProc SkinMessageProc;
void ResetSkinMessageState();

// Shows the message through SkinMessageProc and returns the modal result.
int SkinMessage(const std::wstring& text, const std::wstring& caption, TMsgDlgType type,
                TMsgDlgButtons buttons);
