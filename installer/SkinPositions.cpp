#include "installer/SkinPositions.h"

#include <algorithm>
#include <climits>

#include "base/Files.h"
#include "base/IniFile.h"
#include "base/Str.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/SkinFonts.h"
#include "engine/SkinLoader.h"
#include "engine/Skinsets.h"
#include "engine/UserFunc.h"
#include "installer/InstallForm.h"
#include "installer/SkinnedUI.h"

namespace installer {

namespace {

bool SkipsPositioning(const ui::TControl* c) {
  return c->Name == L"BkgrWallpapers" || c->Name == L"LeftMargin";
}

TPosRect BoundsOf(const ui::TControl* c) { return TPosRect{c->Left(), c->Top(), c->Width(), c->Height()}; }

std::wstring Num(int v) { return base::IntToStr(v); }

int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// Only the first occurrence of each key counts: the search stops there.
size_t FindKey(std::wstring_view s, std::wstring_view key) {
  std::wstring upper = base::UpperCase(s);
  return upper.find(base::UpperCase(key));
}

}  // namespace

std::wstring GetPosField(std::wstring_view S, std::wstring_view Key) {
  size_t at = FindKey(S, Key);
  if (at == std::wstring::npos) return L"";
  size_t start = at + Key.size();
  size_t nextColon = S.find(L':', start);
  size_t end = S.size();
  // The next token's letter and its separator stand before its colon.
  if (nextColon != std::wstring_view::npos) end = nextColon >= start + 2 ? nextColon - 2 : start;
  return base::Trim(S.substr(start, end - start));
}

int ParsePosValue(int Def, std::wstring_view Value) {
  long long v = 0;
  if (!Value.empty() && Value.front() == L'-') return TryWideDecimal(Value.substr(1), v) ? ClampToInt(-v) : 0;
  return TryWideDecimal(Value, v) ? ClampToInt(v) : Def;
}

TPosRect PlaceByPosString(const TPosRect& b, std::wstring_view S, int FW, int FH) {
  std::wstring l = GetPosField(S, L"L:"), t = GetPosField(S, L"T:"), w = GetPosField(S, L"W:"),
               h = GetPosField(S, L"H:"), r = GetPosField(S, L"R:"), bt = GetPosField(S, L"B:");
  // Edges from a skin may lie anywhere in the int range: their sums and
  // differences are taken wide and clamped once.
  long long L = ParsePosValue(b.Left, l);
  if (L < 0) L += FW;
  long long T = ParsePosValue(b.Top, t);
  if (T < 0) T += FH;
  long long W = ParsePosValue(b.Width, w);
  long long H = ParsePosValue(b.Height, h);
  long long R = ParsePosValue(ClampToInt(static_cast<long long>(b.Left) + b.Width), r);
  if (R < 0) R += FW;
  long long B = ParsePosValue(ClampToInt(static_cast<long long>(b.Top) + b.Height), bt);
  if (B < 0) B += FH;
  if (!r.empty() && !l.empty()) {
    W = R - L;
  } else if (!r.empty()) {
    L = R - W;
  }
  if (!bt.empty() && !t.empty()) {
    H = B - T;
  } else if (!bt.empty()) {
    T = B - H;
  }
  return TPosRect{ClampToInt(L), ClampToInt(T), ClampToInt(W), ClampToInt(H)};
}

std::wstring FullPosString(const TPosRect& b, int FW, int FH) {
  const int x = b.Left, y = b.Top, w = b.Width, h = b.Height;
  return L"L:" + Num(x) + L" L:-" + Num(FW - x) + L" T:" + Num(y) + L" T:-" + Num(FH - y) + L" R:" +
         Num(x + w) + L" R:-" + Num(FW - x - w) + L" B:" + Num(y + h) + L" B:-" + Num(FH - y - h) + L" W:" +
         Num(w) + L" H:" + Num(h);
}

std::wstring DesignerPosString(const std::wstring& Old, const TPosRect& Bounds, int FW, int FH) {
  // A negative size read back would turn the control inside out: none is stored.
  const TPosRect b{Bounds.Left, Bounds.Top, std::max(0, Bounds.Width), std::max(0, Bounds.Height)};
  if (Old.empty()) return FullPosString(b, FW, FH);
  const int x = b.Left, y = b.Top, w = b.Width, h = b.Height;
  auto has = [&Old](const wchar_t* token) { return Old.find(token) != std::wstring::npos; };
  // A minus sign means "from the far edge": a control dragged past an edge
  // is stored at that edge, never as a distance from the other one.
  auto Num = [](int v) { return base::IntToStr(std::max(0, v)); };
  // Minus zero reads as the near edge, so the far edge's own distance is 1:
  // flush and past it are both stored as the nearest that still reads back
  // from the far edge.
  auto FarNum = [](int v) { return base::IntToStr(std::max(1, v)); };
  std::wstring s;
  if (has(L"L:-")) {
    s += L"L:-" + FarNum(FW - x) + L" ";
  } else if (has(L"L:")) {
    s += L"L:" + Num(x) + L" ";
  }
  if (has(L"T:-")) {
    s += L"T:-" + FarNum(FH - y) + L" ";
  } else if (has(L"T:")) {
    s += L"T:" + Num(y) + L" ";
  }
  if (has(L"R:-")) {
    s += L"R:-" + FarNum(FW - x - w) + L" ";
  } else if (has(L"R:")) {
    s += L"R:" + Num(x + w) + L" ";
  }
  if (has(L"B:-")) {
    s += L"B:-" + FarNum(FH - y - h) + L" ";
  } else if (has(L"B:")) {
    s += L"B:" + Num(y + h) + L" ";
  }
  if (has(L"W:")) s += L"W:" + Num(w) + L" ";
  if (has(L"H:")) s += L"H:" + Num(h);
  return s;
}

void ApplyPosString(TInstallFm& form, ui::TControl* C, std::wstring_view S) {
  if (!C || S.empty()) return;
  TPosRect r = PlaceByPosString(BoundsOf(C), S, form.Width(), form.Height());
  C->SetBounds(r.Left, r.Top, r.Width, r.Height);
}

void ApplySkinPositions(TInstallFm& form, const std::wstring& SkinFile, const std::wstring& Section) {
  if (SkinFile.empty() || !base::FileExists(SkinFile)) return;
  const auto shared = base::ReadIniFileShared(SkinFile);
  const base::TMemIniFile& ini = *shared;
  std::wstring section = ResolveSkinsetSection(ini, Section);
  // A copy: placing a control may not reorder the list, but the list is the
  // window's own.
  std::vector<ui::TControl*> children = form.Controls();
  for (ui::TControl* c : children) {
    if (SkipsPositioning(c)) continue;
    ApplyPosString(form, c, ini.ReadString(section, c->Name, L""));
  }
}

void WriteSkinHeader(TInstallFm&, base::TMemIniFile& Ini, const std::wstring& Section) {
  // The same keys, in the same order, as the skinset reader takes them.
  for (const TSkinPictureKey& k : SkinPictureKeys) Ini.WriteString(Section, k.key, *k.value);
  Ini.WriteString(Section, L"WallMargins", WallMargins);
  for (const TSkinColorKey& k : SkinColorKeys) Ini.WriteString(Section, k.key, ColorToString(*k.value));
  for (const TSkinFontKey& k : SkinFontKeys) WriteSkinFont(Ini, Section, k.key, *k.value);
}

void WriteSkinPositions(TInstallFm& form, const std::wstring& SkinFile, const std::wstring& Section) {
  if (SkinFile.empty() || !base::FileExists(SkinFile)) return;
  const std::wstring section = L"TMP_" + Section;
  base::TMemIniFile ini(SkinFile);
  ini.EraseSection(section);
  WriteSkinHeader(form, ini, section);
  for (ui::TControl* c : form.Controls()) {
    if (SkipsPositioning(c)) continue;
    ini.WriteString(section, c->Name, FullPosString(BoundsOf(c), form.Width(), form.Height()));
  }
  ini.UpdateFile();
}

void WriteDesignerPositions(TInstallFm& form, const std::wstring& SkinFile, const std::wstring& Section) {
  if (SkinFile.empty() || !base::FileExists(SkinFile)) return;
  base::TMemIniFile ini(SkinFile);
  // A size without a section of its own, or one that stands for another,
  // shows the keys of the section it resolves to. Its own section starts from
  // those, so that the new positions take effect and the controls hidden on
  // this page keep theirs.
  const std::wstring shown = ResolveSkinsetSection(ini, Section);
  const bool standsIn = !base::SameText(shown, Section);
  if (standsIn) ini.DeleteKey(Section, L"AliasSection");
  WriteSkinHeader(form, ini, Section);
  for (ui::TControl* c : form.Controls()) {
    if (SkipsPositioning(c)) continue;
    std::wstring old = ini.ReadString(standsIn ? shown : Section, c->Name, L"");
    if (!c->Visible()) {
      if (standsIn && !old.empty()) ini.WriteString(Section, c->Name, old);
      continue;
    }
    ini.WriteString(Section, c->Name, DesignerPosString(old, BoundsOf(c), form.Width(), form.Height()));
  }
  ini.UpdateFile();
}

namespace {

// Without a background picture the window's own colour stands behind the control.
ui::TColor BackgroundColorAt(TInstallFm& form, const ui::TControl& c) {
  ui::TBitmap* bmp = form.BkgrWallpapers ? &form.BkgrWallpapers->Picture().Bitmap() : nullptr;
  if (!bmp || bmp->Empty() || c.Left() < 0 || c.Top() < 0 || c.Left() >= bmp->Width() ||
      c.Top() >= bmp->Height())
    return static_cast<ui::TColor>(ui::ColorToRGB(form.Color()));
  return static_cast<ui::TColor>(bmp->PixelRGB(c.Left(), c.Top()));
}

void ApplyListColor(TInstallFm& form, ui::TControl* c, TColor skin) {
  if (!c) return;
  c->SetColor(skin == clNone ? BackgroundColorAt(form, *c) : skin);
}

}  // namespace

void ApplySkinColors(TInstallFm& form) {
  ApplySkinPositions(form, SkinFileName, form.RunState.CurrentSkinset);
  if (HasSwitch(L"/writepos")) WriteSkinPositions(form, SkinFileName, form.RunState.CurrentSkinset);
  ApplyListColor(form, form.PresetCheckList.get(), CheckListColor);
  ApplyListColor(form, form.SelectProgTree.get(), TreeColor);
  if (form.SelectProgTree) TreeBackColor = ui::ColorToRGB(form.SelectProgTree->Color());
  ApplyListColor(form, form.ReadMeMemo.get(), ReadMeMemoColor);
  ApplyListColor(form, form.LicenseMemo.get(), LicenseMemoColor);
  ApplyListColor(form, form.SelectProgMemo.get(), SelectProgMemoColor);
  ApplyListColor(form, form.FinishLogMemo.get(), FinishLogMemoColor);
}

}  // namespace installer
