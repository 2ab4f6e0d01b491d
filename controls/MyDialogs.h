#pragma once
// The skinned message dialog through which every window asks and reports: a
// system icon, a heading above the wrapped text (the two separated by "##"),
// a row of buttons, with colours, captions and translucency from the skin.
#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/SkinMessage.h"
#include "engine/SkinTexts.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Panel.h"

namespace controls {

// Results by button kind (Help closes nothing), system icons by dialog type.
extern const std::array<int, ButtonKindCount> ButtonModalResults;
extern const std::array<int, DialogTypeCount> DialogIconIDs;
// Measured caption widths; each kind is measured once per process.
extern std::array<int, ButtonKindCount> ButtonWidths;
// The character set of every font of the dialog (Cyrillic).
constexpr BYTE DialogCharset = 204;

// The text before the first "##" (empty without one) and the text after it
// (the whole text without one).
std::wstring MessageHeading(std::wstring_view text);
std::wstring MessageBody(std::wstring_view text);

// A text of the dialog in a window of its own: a static control, or, for a
// body taller than the screen allows, a read-only edit control that scrolls.
class TDialogText : public ui::TWinControl {
 public:
  explicit TDialogText(bool scrolling);
  bool Scrolling() const { return scrolling_; }

 protected:
  void CreateParams(ui::TCreateParams& p) override;
  void HandleCreated() override;

 private:
  bool scrolling_;
};

class TMyMessageForm : public ui::TForm {
 public:
  // The form with the system's message-box font.
  TMyMessageForm();

  std::unique_ptr<TDialogText> Message;         // the body
  std::unique_ptr<TDialogText> MessageCaption;  // the heading, when there is one
  std::unique_ptr<ui::TImage> Image;            // the type's icon, when it has one
  std::unique_ptr<ui::TPanel> ButtonPane;
  std::array<std::unique_ptr<ui::TButton>, ButtonKindCount> Buttons;

  int HelpContext = 0;
  std::wstring HelpFile;
  void HelpButtonClick();
};

bool IsVistaOrLater();
// "Segoe UI" on Vista and later when the font is installed; the size stays.
void SetVistaDialogFont(ui::TForm& form);
// Width (per letter) and height of "A".."Z" "a".."z" in the context's font.
SIZE GetAverageCharSize(HDC dc);

// Default button: OK when in the set, else Yes, else Retry.
std::unique_ptr<TMyMessageForm> CreateMyMessageDialogDef(const std::wstring& text,
                                                         const std::wstring& caption, TMsgDlgType type,
                                                         TMsgDlgButtons buttons);
std::unique_ptr<TMyMessageForm> CreateMyMessageDialog(const std::wstring& text, const std::wstring& caption,
                                                      TMsgDlgType type, TMsgDlgButtons buttons,
                                                      TMsgDlgBtn defaultButton);
// X, Y >= 0 place the form; both negative centre it over the main window
// (over the screen without one). Shows it modally, frees it, returns the result.
int ShowMyMessageDialog(std::unique_ptr<TMyMessageForm> form, int helpContext, int x, int y,
                        const std::wstring& helpFile);

int MyMessageDlg(const std::wstring& text, const std::wstring& caption, TMsgDlgType type,
                 TMsgDlgButtons buttons, int helpContext = 0, int x = -1, int y = -1);
int MyMessageDlgPos(const std::wstring& text, const std::wstring& caption, TMsgDlgType type,
                    TMsgDlgButtons buttons, int helpContext, int x, int y, const std::wstring& helpFile);

}  // namespace controls
