/*
 * A modal dialog for the four margins held in one string. EditMargins parses the string into the
 * spin fields, shows the form and joins the fields again on OK.
 */
#include "skinedit/MarginEditor.h"

TMarginEdFm::TMarginEdFm(HWND owner) : TValueEdFm(L"Параметры областей масштабирования", owner) {
  // Two horizontal and two vertical lines cut the box into nine parts, as
  // the margins cut the picture.
  Bevel1.Shape = ui::bvTopLine;
  Bevel1.SetBounds(12, 106, 448, 2);
  Bevel2.Shape = ui::bvTopLine;
  Bevel2.SetBounds(12, 204, 448, 2);
  Bevel3.Shape = ui::bvLeftLine;
  Bevel3.SetBounds(156, 22, 2, 274);
  Bevel4.Shape = ui::bvLeftLine;
  Bevel4.SetBounds(314, 22, 2, 274);
  for (ui::TBevel* b : {&Bevel1, &Bevel2, &Bevel3, &Bevel4}) b->SetParent(&ControlEdGb);
  // Each field stands in the cell of its side: the top one spans 186 to 286, between the vertical
  // lines at 156 and 314.
  TopSpinEd.SetBounds(186, 52, 100, 22);
  LeftSpinEd.SetBounds(28, 144, 100, 22);
  RightSpinEd.SetBounds(344, 144, 100, 22);
  BottomSpinEd.SetBounds(186, 240, 100, 22);
  for (ui::TSpinEdit* s : {&LeftSpinEd, &TopSpinEd, &RightSpinEd, &BottomSpinEd}) s->SetParent(&ControlEdGb);
}

void TMarginEdFm::SetMargins(const TMargins& m) {
  LeftSpinEd.SetText(m.Left);
  TopSpinEd.SetText(m.Top);
  RightSpinEd.SetText(m.Right);
  BottomSpinEd.SetText(m.Bottom);
}

// The texts are handed on as typed, with no check here.
TMargins TMarginEdFm::Margins() const {
  TMargins m;
  m.Left = LeftSpinEd.Text();
  m.Top = TopSpinEd.Text();
  m.Right = RightSpinEd.Text();
  m.Bottom = BottomSpinEd.Text();
  return m;
}

bool EditMargins(HWND owner, std::wstring& value, const std::wstring& key) {
  TMarginEdFm form(owner);
  form.SetMargins(ParseMargins(value));
  form.ShowKeyName(key);
  // Any other way of closing leaves the caller's string untouched.
  if (form.ShowModal() != ui::mrOk) return false;
  value = MarginsToString(form.Margins());
  return true;
}
