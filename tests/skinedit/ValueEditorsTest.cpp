// The position, margin and font dialogs, answered from another thread as a
// user would, and shown for their screenshots.
#include <windows.h>
#include <gtest/gtest.h>

#include <cwctype>
#include <vector>

#include "SkinEditTestUtil.h"
#include "skinedit/ControlEditor.h"
#include "skinedit/FontEditor.h"
#include "skinedit/MarginEditor.h"
#include "skinedit/SkinEditMain.h"

namespace {

// Checks the dialogs that edit one skin value as text, and the captions of the editor's windows.
// The modal tests start a TAnswerer, call an Edit function that returns once a button is pressed,
// and compare the string it leaves. The others show a form without a modal loop and set or read
// its controls directly. The fixture only readies the application object, and each test makes its
// own forms.
class ValueEditors : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application.Initialize();
    ui::Application.ResetTerminated();
  }
};

// Runs on the answerer's thread while the dialog's modal loop handles the sent message. A missing
// box gives false just as a cleared one does.
bool BoxChecked(HWND dlg, const wchar_t* text) {
  HWND b = setest::ChildWithText(dlg, L"Button", text);
  return b && SendMessageW(b, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

TEST_F(ValueEditors, ControlPositionRoundTrips) {
  struct TCase {
    const wchar_t *in, *out;
  };
  // Written parts each start with a blank. Where the left side is given twice, as L:10 and L:-5,
  // L:10 is the one that comes back; an empty text stays empty.
  const TCase cases[] = {{L" L:10 T:-20 W:100", L" L:10 T:-20 W:100"}, {L"L:10 L:-5", L" L:10"}, {L"", L""}};
  for (const TCase& c : cases) {
    std::wstring value = c.in;
    bool left = false, top = false, negTop = false, width = false;
    std::wstring group;
    // The callback fills the locals above by reference. They are declared before the answerer, so
    // they outlive its thread, which its destructor joins.
    setest::TAnswerer dlg(L"Параметры элемента управления", L"ОК", nullptr, [&](HWND w) {
      left = BoxChecked(w, L"Left");
      top = BoxChecked(w, L"Top");
      negTop = BoxChecked(w, L"- Top");
      width = BoxChecked(w, L"Width");
      for (HWND ch : setest::Children(w))
        if (setest::WindowText(ch).rfind(L"Свойства", 0) == 0) group = setest::WindowText(ch);
    });
    EXPECT_TRUE(EditControlPosition(nullptr, value, L"NextBt"));
    // The flags and group are set on the other thread and may be read only after this.
    dlg.Join();
    EXPECT_EQ(value, c.out) << base::WideToUtf8(c.in);
    // T:-20 belongs to the "- Top" box, so "Top" itself must be clear.
    if (std::wstring(c.in) == L" L:10 T:-20 W:100") {
      EXPECT_TRUE(left);
      EXPECT_FALSE(top);
      EXPECT_TRUE(negTop);
      EXPECT_TRUE(width);
    }
    EXPECT_EQ(group, L"Свойства:  NextBt ");
  }
  // Cancel keeps the string.
  std::wstring value = L"L:1";
  setest::TAnswerer dlg(L"Параметры элемента управления", L"Отмена", nullptr);
  EXPECT_FALSE(EditControlPosition(nullptr, value, L"X"));
  dlg.Join();
  EXPECT_EQ(value, L"L:1");
}

TEST_F(ValueEditors, ControlDialogBuildsTheStringFromItsBoxes) {
  TControlEdFm form(nullptr);
  form.SetPosition(ParseControlPosition(L" L:10 T:-20 W:100"));
  form.ShowKeyName(L"NextBt");
  form.Show();
  setest::Pump();
  // The minus lies in the choice of field, so the field itself shows 20 for T:-20.
  EXPECT_EQ(form.InvTopSpinEd.Text(), L"20");
  setest::KeepShot(form, L"dialog_control_position.jpg");
  form.WidthCb.SetChecked(false);
  form.HeightCb.SetChecked(true);
  form.HeightSpinEd.SetText(L"28");
  form.InvRightCb.SetChecked(true);
  form.InvRightSpinEd.SetValue(0);
  // Stepping from 0 to 5 in the inverted right field must come out as R:-5.
  form.InvRightSpinEd.Step(5);
  // The cleared width is gone and the ticked height is in, while L and T pass through untouched.
  EXPECT_EQ(ControlPositionToString(form.Position()), L" L:10 T:-20 R:-5 H:28");
}

TEST_F(ValueEditors, MarginsAlwaysWriteAllFour) {
  std::wstring value = L"L:4 T:5 R:6";
  std::wstring bottom;
  setest::TAnswerer dlg(L"Параметры областей масштабирования", L"ОК", nullptr);
  EXPECT_TRUE(EditMargins(nullptr, value, L"WallMargins"));
  dlg.Join();
  // The missing B is written as 0, where a control's position would leave out an absent part.
  EXPECT_EQ(value, L" L:4 T:5 R:6 B:0");

  TMarginEdFm form(nullptr);
  form.SetMargins(ParseMargins(L"L:201 T:64 R:8 B:56"));
  form.ShowKeyName(L"WallMargins");
  form.Show();
  setest::KeepShot(form, L"dialog_margins.jpg");
  // Each field stands at its side of the box.
  EXPECT_LT(form.LeftSpinEd.Left(), form.TopSpinEd.Left());
  EXPECT_GT(form.RightSpinEd.Left(), form.TopSpinEd.Left());
  EXPECT_LT(form.TopSpinEd.Top(), form.LeftSpinEd.Top());
  EXPECT_GT(form.BottomSpinEd.Top(), form.LeftSpinEd.Top());
  // Showing the form must not alter the values it was given.
  EXPECT_EQ(MarginsToString(form.Margins()), L" L:201 T:64 R:8 B:56");
}

TEST_F(ValueEditors, FontRoundTripsAndDefaults) {
  struct TCase {
    const wchar_t *in, *out;
  };
  // Confirming without a change must give back a full string as it was, and turn an empty one into
  // the complete set of defaults.
  const TCase cases[] = {
      {L"Arial,1,12,clRed,clNone,clBlack,2,clYellow,clNone",
       L"Arial,1,12,clRed,clNone,clBlack,2,clYellow,clNone"},
      {L"", L"Tahoma,0,10,clBtnText,clNone,cl3DDkShadow,1,clBtnHighlight,clNone"},
  };
  for (const TCase& c : cases) {
    std::wstring value = c.in;
    setest::TAnswerer dlg(L"Параметры шрифта", L"ОК", nullptr);
    EXPECT_TRUE(EditFontParam(nullptr, value));
    dlg.Join();
    EXPECT_EQ(value, c.out);
  }
}

TEST_F(ValueEditors, FontPreviewFollowsTheFont) {
  TFontEdFm form(nullptr);
  form.SetFontString(L"Arial,1,12,clRed,clNone,clBlack,0,clYellow,clNone");
  form.Show();
  setest::Pump();
  // clNone as a background hides the shape behind the sample, and a shadow size of 0 hides both
  // shadow labels.
  EXPECT_FALSE(form.FontSape.Visible());
  EXPECT_FALSE(form.FontActivSape.Visible());
  EXPECT_FALSE(form.FontShadowLb.Visible());
  EXPECT_FALSE(form.FontActivShadowLb.Visible());
  EXPECT_EQ(form.FontLb.Font().Name(), L"Arial");
  // Colours are 0x00BBGGRR: red is 0x0000FF, and yellow, red with green, is 0x00FFFF.
  EXPECT_EQ(form.FontLb.Font().Color(), 0x0000FF);
  EXPECT_EQ(form.FontActivLb.Font().Color(), 0x00FFFF);

  form.SetFontString(L"Verdana,3,14,clWhite,clNavy,clBlack,2,clYellow,$00603A1F");
  setest::Pump();
  EXPECT_TRUE(form.FontSape.Visible());
  EXPECT_TRUE(form.FontActivSape.Visible());
  EXPECT_TRUE(form.FontShadowLb.Visible());
  // The shadow is a second label moved right and down by the shadow size, here 2.
  EXPECT_EQ(form.FontShadowLb.Left(), form.FontLb.Left() + 2);
  EXPECT_EQ(form.FontShadowLb.Top(), form.FontLb.Top() + 2);
  EXPECT_EQ(form.FontShadowSizeEd.Text(), L"2");
  setest::KeepShot(form, L"dialog_font.jpg");
  // The shadow size field steps the shadow.
  form.FontShadowSizeEd.Step(1);
  EXPECT_EQ(form.FontParam.ShadowSize, 3);
  EXPECT_EQ(form.FontShadowLb.Left(), form.FontLb.Left() + 3);
  form.FontShadowSizeEd.SetValue(50);
  // 50 is cut to the upper limit of 10.
  EXPECT_EQ(form.FontParam.ShadowSize, 10);
}

// A field's name rather than a text for people: one word of Latin letters
// and digits with a capital inside it ("OkBt") or a number at its end ("Label1").
bool LooksLikeFieldName(const std::wstring& text) {
  // Short texts are let through; "OkBt", with four characters, is just long enough to be judged.
  if (text.size() < 4) return false;
  bool innerCapital = false;
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    // A blank, a punctuation mark or a letter outside ASCII, such as a Russian one, settles it as
    // text for people.
    if (!iswascii(c) || !iswalnum(c)) return false;
    // The first letter does not count, or plain words such as "Height" would be caught.
    if (i > 0 && iswupper(c)) innerCapital = true;
  }
  return innerCapital || iswdigit(text.back());
}

TEST_F(ValueEditors, EveryWindowShowsTextsForPeople) {
  TControlEdFm control(nullptr);
  TMarginEdFm margins(nullptr);
  TFontEdFm font(nullptr);
  TSkinEditFm editor;
  // FormCreate is called by hand as in the other tests, and no skin is opened, so the editor is
  // seen in its empty state.
  editor.FormCreate();
  struct TCase {
    ui::TForm& form;
    std::vector<std::wstring> buttons;  // captions the window must show
  } cases[] = {
      {control, {L"ОК", L"Отмена"}},
      {margins, {L"ОК", L"Отмена"}},
      {font, {L"ОК", L"Отмена", L"Шрифт..."}},
      {editor, {L"Загрузить", L"Сохранить", L"Отмена", L"Тестировать скин"}},
  };
  for (TCase& c : cases) {
    c.form.Show();
    setest::Pump();
    // Adds the window's caption to a failure message, as the loop runs the same checks on four
    // forms.
    SCOPED_TRACE(base::WideToUtf8(c.form.Caption()));
    for (const std::wstring& b : c.buttons)
      EXPECT_NE(setest::ChildWithText(c.form.Handle(), L"Button", b), nullptr) << base::WideToUtf8(b);
    // Children lists hidden windows too, so a field name left in a control not on show is also
    // caught.
    for (HWND ch : setest::Children(c.form.Handle()))
      EXPECT_FALSE(LooksLikeFieldName(setest::WindowText(ch))) << base::WideToUtf8(setest::WindowText(ch));
    c.form.Hide();
  }
  // Tries the rule itself on both kinds of field name and on a plain word, since a rule that
  // matched nothing would let the loop pass.
  EXPECT_TRUE(LooksLikeFieldName(L"OkBt"));
  EXPECT_TRUE(LooksLikeFieldName(L"Label1"));
  EXPECT_FALSE(LooksLikeFieldName(L"Height"));
}

}  // namespace
