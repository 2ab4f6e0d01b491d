/*
 * Hands a message to the installed SkinMessageProc, or to a topmost system box while that pointer
 * is null.
 */
#include "engine/SkinMessage.h"

#include <windows.h>

TSkinMessageProc SkinMessageProc = nullptr;

namespace {

int SystemMessage(const std::wstring& text, const std::wstring& caption, TMsgDlgType type,
                  TMsgDlgButtons buttons) {
  // Indexed by the TMsgDlgType value, so the order must follow that enum; mtCustom gets 0, no
  // icon.
  static const UINT kIcons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};
  // A set that matches none of the tests below keeps the single OK button. Yes, No and Cancel
  // together (1 + 2 + 8 = 11) give MB_YESNOCANCEL.
  UINT style = MB_OK;
  if (HasMsgDlgBtn(buttons, mbYes) && HasMsgDlgBtn(buttons, mbNo))
    style = HasMsgDlgBtn(buttons, mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
  else if (HasMsgDlgBtn(buttons, mbOK) && HasMsgDlgBtn(buttons, mbCancel))
    style = MB_OKCANCEL;
  else if (HasMsgDlgBtn(buttons, mbRetry))
    style = MB_RETRYCANCEL;
  return MessageBoxW(nullptr, text.c_str(), caption.c_str(), style | kIcons[type] | MB_TOPMOST);
}

}  // namespace

int SkinMessage(const std::wstring& text, const std::wstring& caption, TMsgDlgType type,
                TMsgDlgButtons buttons) {
  if (SkinMessageProc) return SkinMessageProc(text, caption, type, buttons);
  return SystemMessage(text, caption, type, buttons);
}

void ResetSkinMessageState() { SkinMessageProc = nullptr; }
