#pragma once
// The installer's modal About box: an optional pane for the distribution's
// author, the program's own text and logo, and a link to the support page.
#include <memory>

#include "controls/UrlLabel.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Panel.h"

namespace installer {

// The address the support link shows and opens.
extern const wchar_t* const SupportPageUrl;

class TAboutFm : public ui::TForm {
 public:
  TAboutFm();

  std::unique_ptr<ui::TPanel> OemInfoPane;
  std::unique_ptr<ui::TPanel> AbouInfoPane;
  std::unique_ptr<ui::TPanel> ButtonPane;
  std::unique_ptr<ui::TLabel> OemInfoLb;
  std::unique_ptr<ui::TLabel> AboutInfoLb;
  std::unique_ptr<ui::TImage> OemImg;
  std::unique_ptr<ui::TImage> AboutImg;
  std::unique_ptr<ui::TButton> OkBt;
  std::unique_ptr<controls::TUrlLabel> SupportLabel;

  void FormCreate();
  void OkBtClick();

 private:
  void CreatePanes();
};

constexpr int AboutClientWidth = 398;
constexpr int AboutClientHeight = 417;
constexpr int OemInfoPaneHeight = 105;

// Shows the box modally over the owner and frees it afterwards.
void ShowAboutBox(ui::TForm& owner);

}  // namespace installer
