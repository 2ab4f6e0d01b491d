/*
 * Edits a control position as ten pairs of a check box and a spin box, one pair for each token.
 * EditControlPosition parses the string into the form, shows it and, on OK, builds a new string
 * from the pairs. Row maps a token number to its pair, and the layout, the filling and the reading
 * all go through it, so the token order has to agree in the names, in Row and in TControlPosition.
 */
#include "skinedit/ControlEditor.h"

TControlEdFm::TControlEdFm(HWND owner) : TValueEdFm(L"Параметры элемента управления", owner) {
  const wchar_t* names[] = {L"Left",    L"- Left", L"Top",      L"- Top", L"Right",
                            L"- Right", L"Bottom", L"- Bottom", L"Width", L"Height"};
  for (int t = 0; t < ptCount; ++t) {
    // Plain tokens in the left column, a row each; negative forms beside them.
    bool negative = t < ptWidth && t % 2 == 1;
    int line = t < ptWidth ? t / 2 : t - 4;
    int x = negative ? 244 : 20;
    int y = 30 + line * 44;
    TRow r = Row(t);
    r.Box->SetCaption(names[t]);
    r.Box->SetBounds(x, y + 2, 90, 18);
    r.Box->SetParent(&ControlEdGb);
    r.Spin->SetBounds(x + 96, y, 100, 22);
    r.Spin->SetParent(&ControlEdGb);
  }
}

TControlEdFm::TRow TControlEdFm::Row(int token) {
  switch (token) {
    case ptLeft:
      return {&LeftCb, &LeftSpinEd};
    case ptInvLeft:
      return {&InvLeftCb, &InvLeftSpinEd};
    case ptTop:
      return {&TopCb, &TopSpinEd};
    case ptInvTop:
      return {&InvTopCb, &InvTopSpinEd};
    case ptRight:
      return {&RightCb, &RightSpinEd};
    case ptInvRight:
      return {&InvRightCb, &InvRightSpinEd};
    case ptBottom:
      return {&BottomCb, &BottomSpinEd};
    case ptInvBottom:
      return {&InvBottomCb, &InvBottomSpinEd};
    case ptWidth:
      return {&WidthCb, &WidthSpinEd};
    default:
      return {&HeightCb, &HeightSpinEd};
  }
}

void TControlEdFm::SetPosition(const TControlPosition& p) {
  for (int t = 0; t < ptCount; ++t) {
    // Unchecked tokens are skipped, not cleared, so this expects a freshly built form; filling it
    // twice would leave old marks standing.
    if (!p.Fields[t].Checked) continue;
    Row(t).Box->SetChecked(true);
    Row(t).Spin->SetText(p.Fields[t].Value);
  }
}

TControlPosition TControlEdFm::Position() const {
  TControlPosition p;
  for (int t = 0; t < ptCount; ++t) {
    p.Fields[t].Checked = Row(t).Box->Checked();
    // The text is taken even when the box is not checked; Checked tells whether the token is in
    // use.
    p.Fields[t].Value = Row(t).Spin->Text();
  }
  return p;
}

bool EditControlPosition(HWND owner, std::wstring& value, const std::wstring& key) {
  TControlEdFm form(owner);
  form.SetPosition(ParseControlPosition(value));
  form.ShowKeyName(key);
  // Leaving in any way other than OK returns before the caller's string is touched.
  if (form.ShowModal() != ui::mrOk) return false;
  value = ControlPositionToString(form.Position());
  return true;
}
