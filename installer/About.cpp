#include "installer/About.h"

#include "engine/CommonProc.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/Skinsets.h"
#include "engine/UserFunc.h"

namespace installer {

using namespace controls;

const wchar_t* const SupportPageUrl = L"https://zelvar.example/support";

namespace {

constexpr int TextLeft = 118;  // right of the 90-pixel picture, the text block 270 wide
constexpr int TextWidth = 270;
// 8 pixels above the 25-pixel button and 8 below it make 41.
constexpr int ButtonPaneHeight = 41;

// The width and height only give the starting size; the alignment set last then docks the pane in
// its parent.
std::unique_ptr<ui::TPanel> MakePane(ui::TWinControl* parent, ui::TAlign align, int height) {
  auto pane = std::make_unique<ui::TPanel>();
  pane->SetParent(parent);
  pane->SetParentColor(true);
  pane->SetBounds(0, 0, AboutClientWidth, height);
  pane->SetAlign(align);
  return pane;
}

std::unique_ptr<ui::TImage> MakeLogo(ui::TWinControl* parent) {
  auto img = std::make_unique<ui::TImage>();
  img->SetParent(parent);
  img->SetBounds(10, 10, 90, 90);
  img->Center = true;
  img->Transparent = true;
  return img;
}

// Auto-size is off, so the label keeps the given height and long text wraps inside the 270-pixel
// block, which ends at 388, 10 pixels short of the 398-pixel client width.
std::unique_ptr<ui::TLabel> MakeText(ui::TWinControl* parent, int height) {
  auto lb = std::make_unique<ui::TLabel>();
  lb->SetParent(parent);
  lb->SetAutoSize(false);
  lb->SetWordWrap(true);
  lb->SetBounds(TextLeft, 10, TextWidth, height);
  return lb;
}

}  // namespace

TAboutFm::TAboutFm() {
  Name = L"AboutFm";
  SetBorderStyle(ui::bsDialog);
  SetStayOnTop(true);
  Position = ui::poDesigned;
  Font().SetName(L"Tahoma");
  KeyPreview = true;
  SetClientSize(AboutClientWidth, AboutClientHeight);
  CreatePanes();
  FormCreate();
}

void TAboutFm::CreatePanes() {
  OemInfoPane = MakePane(this, ui::alTop, OemInfoPaneHeight);
  OemImg = MakeLogo(OemInfoPane.get());
  OemInfoLb = MakeText(OemInfoPane.get(), OemInfoPaneHeight - 20);
  OemInfoLb->Alignment = ui::taRightJustify;

  ButtonPane = MakePane(this, ui::alBottom, ButtonPaneHeight);
  ButtonPane->TopBevel = true;
  OkBt = std::make_unique<ui::TButton>();
  OkBt->SetParent(ButtonPane.get());
  // Left edge at 398 - 85 = 313 and right edge at 388, in line with the text block above.
  OkBt->SetBounds(AboutClientWidth - 85, 8, 75, 25);
  OkBt->SetDefault(true);
  OkBt->Cancel = true;
  OkBt->ModalResult = ui::mrOk;
  OkBt->TabStop = true;
  OkBt->OnClick = [this] { OkBtClick(); };

  // The middle pane gets what the other two leave: 417 - 105 - 41 = 271 pixels, and its text 20
  // less for a 10-pixel margin above and below.
  AbouInfoPane = MakePane(this, ui::alClient, AboutClientHeight - OemInfoPaneHeight - ButtonPaneHeight);
  AboutImg = MakeLogo(AbouInfoPane.get());
  AboutImg->Picture().Bitmap().LoadFromResourceName(GetModuleHandleW(nullptr), L"ABOUTLOGO");
  AboutInfoLb = MakeText(AbouInfoPane.get(), AboutClientHeight - OemInfoPaneHeight - ButtonPaneHeight - 20);
  AboutInfoLb->Font().SetCharset(204);
}

void TAboutFm::FormCreate() {
  SetColor(DialogBoxColor);
  Font().SetColor(DialogBoxFontColor);
  // The pane was made with its parent's colour; that link is cut before it gets a colour of its
  // own.
  ButtonPane->SetParentColor(false);
  ButtonPane->SetColor(DialogBoxBottompaneColor);

  SupportLabel = std::make_unique<TUrlLabel>();
  SupportLabel->Name = L"SupportLabel";
  SupportLabel->SetParent(ButtonPane.get());
  SupportLabel->SetInActiveColor(ui::clHighlight);
  SupportLabel->Font().SetColor(ui::clHighlight);
  SupportLabel->SetActiveColor(ui::clHotLight);
  SupportLabel->SetActiveUnderline(true);
  SupportLabel->SetActiveBold(false);
  SupportLabel->SetActivateSnd(SkinDir + OverSound);
  SupportLabel->SetClickSnd(SkinDir + ClickSound);
  SupportLabel->SetAlignment(ui::taCenter);
  SupportLabel->SetCursor(LoadCursorW(nullptr, IDC_HAND));
  SupportLabel->SetCaption(SupportPageUrl);
  SupportLabel->OnClick = [this] { OpenUrl(HandleAllocated() ? Handle() : nullptr, SupportPageUrl); };
  // Half the spare height serves as both the top and the left margin, which centres the link
  // vertically and keeps it equally far from the left edge.
  int at = (ButtonPane->ClientHeight() - SupportLabel->Height()) / 2;
  SupportLabel->SetBounds(at, at, SupportLabel->Width(), SupportLabel->Height());
}

void TAboutFm::OkBtClick() { SetModalResult(ui::mrCancel); }

void ShowAboutBox(ui::TForm& owner) {
  auto box = std::make_unique<TAboutFm>();
  std::wstring custom = GetCustomAboutString();
  if (!custom.empty()) {
    box->OemInfoLb->SetCaption(custom);
    std::wstring logo = GetCustomAboutLogo();
    if (!logo.empty()) box->OemImg->Picture().LoadFromFile(logo);
  } else {
    // The client area shrinks by the hidden pane's height, 417 - 105 = 312. This has to come
    // before the centring below, which reads the box's final height.
    box->OemInfoPane->Hide();
    box->SetClientHeight(box->ClientHeight() - OemInfoPaneHeight);
  }
  box->SetCaption(GetAboutCaption());
  box->PopupParent = owner.HandleAllocated() ? owner.Handle() : nullptr;
  box->OkBt->SetCaption(AboutCloseCaption);
  box->AboutInfoLb->SetCaption(BuildAboutText());
  int left = owner.Left() + (owner.Width() - box->Width()) / 2;
  int top = owner.Top() + (owner.Height() - box->Height()) / 2;
  box->SetBounds(left, top, box->Width(), box->Height());
  // Translucency is applied only when a level below 255 is set, the system is not in setup and a
  // taskbar is present; otherwise the box stays opaque.
  if (AlphaBlendLevel < 255 && !IsSystemSetupInProgress() && IsTaskbarPresent())
    box->SetAlphaBlend(true, AlphaBlendLevel);
  box->ShowModal();
}

}  // namespace installer
