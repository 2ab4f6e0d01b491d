#pragma once
// The controls of the header page: the project description, the settings of
// the whole installation and the user environment variables, in four
// collapsible boxes of a scroll box. Fill copies the model into them, Store
// copies them back.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/PageKit.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/Image.h"
#include "ui/Memo.h"
#include "ui/ScrollBox.h"
#include "ui/UpDown.h"
#include "ui/ValueListEditor.h"

namespace editor {

class THeaderPanel : public ui::TScrollBox {
 public:
  THeaderPanel();

  void Fill();
  // Always true: every value of the page is taken as it stands.
  bool Store();

  // The boxes by their names, for the editor's settings file.
  std::vector<std::pair<std::wstring, ui::TCollapsibleGroupBox*>> CollapsibleBoxes();
  // The edits that take the edit menu.
  std::vector<ui::TEdit*> MenuEdits();

  TPageBox OemInfoGb, GlobalPropGb, InterfacePropGb, UseeEnvVarGb;

  ui::TEdit PrVersionEdit, PrTimeEd, PrAutorEdit, PrDeskrEdit, PrCustomAboutCaptionEd;
  ui::TButton Button8, Button9;
  ui::TMemo PrCustomAboutStringEd;
  ui::TEdit PrCustomAboutLogoEd;
  ui::TButton PrCustomAboutLogoEdBt;
  ui::TImage PrCustomAboutLogoImg;
  ui::TLabel IsUnicodeLb;

  ui::TEdit PrRootEdit, PrTagEdit, PrLogEdit, PrRunOnceEdit, PrRunEdit, PrTempEdit;
  ui::TButton PrRootEditBt, PrTagEditBt, PrTempEditBt;
  ui::TCheckBox PrLogEnableCb, PrLogDetalizeCb;
  ui::TCheckBox PrFddDriveCb, PrFlashDriveCb, PrHddDriveCb, PrLanDriveCb, PrCDdriveCb;
  ui::TRadioButton PrRunOnceEditRb, PrRunEditRb;

  ui::TEdit PrIconLibEdit, PrScrShotFolderEdit, PrCommonScreenShotEd, PrReadMeFileEdit, PrLicenseFileEdit;
  ui::TButton PrIconLibEditBt, PrScrShotFolderEditBt, PrCommonScreenShotEdBt, PrCommonScreenShotEdViewBt;
  ui::TButton PrReadMeFileEditBt, PrReadMeFileEditViweBt, PrLicenseFileEditBt, PrLicenseFileEditViewBt;
  ui::TCheckBox PrAdminRightCb, PrWelcomPageCb, PrCloseMsgCb, PrAutocloseCb, PrShowLogCb, PrBlockUserInputCb;
  ui::TEdit PrWaitTimerEdit;
  ui::TUpDown PrWaitTimerEditUpDown;

  ui::TValueListEditor UserEnvListEd;
  ui::TButton AdduserEnvBt, DelUserEnvBt;

  void Button8Click();
  void PrCustomAboutLogoEdBtClick();
  void AdduserEnvBtClick();
  void DelUserEnvBtClick();
  void UserEnvListEdStringsChange();
  // Loads the logo picture from the model's logo file, when it has one.
  void ShowCustomAboutLogo();

  // Tells the author why a value was refused (a message dialog unless set).
  std::function<void(const std::wstring&)> OnRefused;

 private:
  void CreateOemInfo();
  void CreateGlobalProp();
  void CreateInterfaceProp();
  void CreateUserEnv();
  void WireButtons();
  void Refuse(const std::wstring& text);
  // A label above an edit that takes the box's width, less the side buttons.
  int EditRow(TPageBox& box, const std::wstring& label, ui::TEdit& edit, int y, ui::TButton* browse = nullptr,
              ui::TButton* view = nullptr);
  void CheckBox(TPageBox& box, ui::TCheckBox& cb, const std::wstring& caption, int x, int y, int width);
  TPageLabels labels_;
};

}  // namespace editor
