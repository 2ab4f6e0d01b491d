#include <algorithm>

#include "base/Files.h"
#include "base/Params.h"
#include "base/Str.h"
#include "engine/CommonProc.h"
#include "engine/CopyDist.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/SoftwareTree.h"
#include "installer/ConfigWizard.h"

namespace installer {

namespace {

constexpr int MinSwitchWidth = 640;
constexpr int MinSwitchHeight = 480;

std::wstring FullFolder(const std::wstring& path) {
  if (path.empty()) return {};
  return base::ExcludeTrailingPathDelimiter(base::ExpandFileName(path));
}

bool SameFolder(const std::wstring& a, const std::wstring& b) {
  return !a.empty() && !b.empty() && base::SameText(FullFolder(a), FullFolder(b));
}

// The folder is the other one or lies below it.
bool WithinFolder(const std::wstring& path, const std::wstring& folder) {
  if (path.empty() || folder.empty()) return false;
  std::wstring rel;
  return PathBelow(folder, path, rel, true);
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
std::wstring Replaced(std::wstring text, const std::wstring& what, const std::wstring& with) {
  for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

void Paragraph(std::wstring& text, const std::wstring& line) { text += L"\r\n" + line; }

}  // namespace

TWizardButtons WizardButtonsFor(TConfigState state, bool shortMode, bool presetsEnabled, int selectedCount) {
  TWizardButtons b;
  if (shortMode) {
    const bool done = state >= csDone && state != csNone;
    b.PrevVisible = presetsEnabled;
    b.PrevEnabled = state >= csSelectProg && !done;
    b.NextSaves = state >= csSelectProg;
    b.NextEnabled = !done && (!b.NextSaves || selectedCount > 0);
    b.CancelFinishes = done;
    return b;
  }
  b.PrevEnabled = state >= csSelectPreset && state <= csPrepare;
  b.NextEnabled = state < csCopyProg && (state != csPrepare || selectedCount > 0);
  b.CancelFinishes = state >= csDone && state != csNone;
  return b;
}

TConfigState FirstWizardPage(bool shortMode, bool presetsEnabled) {
  if (!shortMode) return csStartup;
  return presetsEnabled ? csSelectPreset : csSelectProg;
}

TConfigState PrevWizardPage(TConfigState state, bool shortMode, bool presetsEnabled) {
  switch (state) {
    case csSelectPreset:
      return shortMode ? state : csStartup;
    case csSelectProg:
      if (presetsEnabled) return csSelectPreset;
      return shortMode ? state : csStartup;
    case csPrepare:
      return csSelectProg;
    // The welcome page has nothing before it, and once copying has begun there is no way back.
    default:
      return state;
  }
}

TConfigState NextWizardPage(TConfigState state) {
  return state < csDone ? static_cast<TConfigState>(state + 1) : state;
}

RECT ComputeWizardBounds(const std::wstring& w, const std::wstring& h, const std::wstring& l,
                         const std::wstring& t, int width, int height, int screenW, int screenH) {
  if (!w.empty() && !h.empty()) {
    int sw = base::StrToIntDef(w, MinSwitchWidth), sh = base::StrToIntDef(h, MinSwitchHeight);
    // The minimum is taken, then the given size again, limited by the
    // screen: the window's own minimum client size has the last word.
    width = std::min(sw, screenW);
    height = std::min(sh, screenH);
    if (!l.empty() && !t.empty()) {
      // The limit keeps the right edge on the screen: a left of 900 with a width of 800 on a
      // screen 1024 wide becomes 224.
      int left = std::min(base::StrToIntDef(l, 0), screenW - width);
      int top = std::min(base::StrToIntDef(t, 0), screenH - height);
      return RECT{left, top, left + width, top + height};
    }
  }
  int left = (screenW - width) / 2, top = (screenH - height) / 2;
  return RECT{left, top, left + width, top + height};
}

std::wstring WizardSwitchValue(const std::wstring& name) {
  std::wstring want = base::LowerCase(name);
  for (int i = 1; i <= base::ParamCount(); ++i) {
    std::wstring p = base::ParamStr(i);
    std::wstring lower = base::LowerCase(p);
    // The match is made in lower case, but the value is cut from the parameter as typed, so a path
    // keeps its letter case.
    if (lower.rfind(want, 0) == 0) return p.substr(want.size());
    if (lower.rfind(L"/" + want, 0) == 0) return p.substr(want.size() + 1);
  }
  return {};
}

TWizardLayout WizardLayout(int W, int H) {
  TWizardLayout r{};
  constexpr int band = 60, margin = 12, buttonW = 80, buttonH = 25, bottom = 44;
  r.TopLogo = RECT{4, 2, std::min(304, W - 176), band - 2};
  r.ModeLabel = RECT{r.TopLogo.right + 8, 4, W - 8, band - 4};
  r.TopLine = RECT{0, band, W, band + 2};
  r.BottomLine = RECT{0, H - bottom, W, H - bottom + 2};
  // Centres the buttons in the bottom band: a height of 482 gives 438 + 9 + 1 = 448.
  int by = H - bottom + (bottom - buttonH) / 2 + 1;
  r.Cancel = RECT{W - margin - buttonW, by, W - margin, by + buttonH};
  r.Next = RECT{r.Cancel.left - 8 - buttonW, by, r.Cancel.left - 8, by + buttonH};
  r.Prev = RECT{r.Next.left - buttonW - 2, by, r.Next.left - 2, by + buttonH};
  r.Help = RECT{margin, by, margin + buttonW, by + buttonH};
  r.WelcomePage = RECT{0, band + 2, W, H - bottom};
  r.Page = RECT{margin, band + 12, W - margin, H - bottom - 8};

  int ww = r.WelcomePage.right - r.WelcomePage.left, wh = r.WelcomePage.bottom - r.WelcomePage.top;
  r.WizardImage = RECT{0, 0, 164, wh};
  r.WelcomeLabel = RECT{164 + 20, 20, ww - 20, wh - 20};

  int pw = r.Page.right - r.Page.left, ph = r.Page.bottom - r.Page.top;
  r.Presets = RECT{0, 0, pw, ph};
  // A page 555 wide gets a right column of 222, which leaves 325 for the tree after the gap of 8.
  // Below 425 the column stays at 170.
  int column = std::max(170, pw * 2 / 5);
  int cx = pw - column;
  r.Tree = RECT{0, 0, cx - 8, ph};
  r.FastSelect = RECT{cx, 0, pw, 104};
  r.SellMemo = RECT{cx, ph - 40, pw, ph};
  r.HelpMemo = RECT{cx, 112, pw, ph - 48};
  r.LogMemo = RECT{0, 0, pw, ph - 28};
  r.PowerOff = RECT{0, ph - 21, pw, ph};
  r.CopyLabel = RECT{0, 0, pw, ph};
  r.FinishLabel = RECT{0, 0, pw, ph};
  return r;
}

std::wstring RefusedTargetReason(const std::wstring& cfgDir, const std::wstring& destDir,
                                 const TWizardSources& src) {
  const std::wstring setDir = src.ConfigFile.empty() ? std::wstring() : base::ExtractFilePath(src.ConfigFile);
  if (!cfgDir.empty()) {
    if (SameFolder(cfgDir, setDir) ||
        base::SameText(base::ExpandFileName(base::IncludeTrailingPathDelimiter(cfgDir) + L"ZELVAR.INI"),
                       base::ExpandFileName(src.ConfigFile)))
      return L"The answers folder " + cfgDir +
             L" is the folder of the configuration set; its copy there would overwrite the original.";
    // The copy of the set is named as the distribution's own set: a folder
    // above the set's, or the installer's folder, may hold that set.
    for (const std::wstring* folder : {&setDir, &src.ProgramDir})
      if (WithinFolder(*folder, cfgDir))
        return L"The answers folder " + cfgDir + L" holds the folder of the " +
               (folder == &setDir ? L"configuration set" : L"installer") + L" (" + FullFolder(*folder) +
               L"); the copy of the set there would overwrite the distribution's own set.";
    return {};
  }
  if (destDir.empty()) {
    // Beside the set the answers take the set's name with ".SET": a set
    // named so already would be written over.
    const std::wstring answers = base::ChangeFileExt(src.ConfigFile, L".SET");
    if (!src.ConfigFile.empty() &&
        base::SameText(base::ExpandFileName(answers), base::ExpandFileName(src.ConfigFile)))
      return L"The answers file " + answers +
             L" is the configuration set itself; writing it would overwrite the original.";
    return {};
  }
  struct TSource {
    const std::wstring* folder;
    const wchar_t* what;
  };
  const TSource sources[] = {TSource{&setDir, L"the configuration set"},
                             TSource{&src.ProgramDir, L"the installer"}, TSource{&src.SkinDir, L"the skin"},
                             TSource{&src.SourceRoot, L"the programs' source"}};
  for (const TSource& s : sources) {
    if (WithinFolder(destDir, *s.folder))
      return L"The destination folder " + destDir + L" is or lies inside the folder of " + s.what + L" (" +
             FullFolder(*s.folder) + L"); the copy would overwrite the original distribution.";
  }
  if (WithinFolder(src.SourceRoot, destDir))
    return L"The programs' source " + FullFolder(src.SourceRoot) + L" lies inside the destination folder " +
           destDir + L"; the copy would overwrite the original distribution.";
  for (const TSource& s : sources) {
    if (WithinFolder(*s.folder, destDir))
      return L"The destination folder " + destDir + L" holds the folder of " + s.what + L" (" +
             FullFolder(*s.folder) + L"); the copy would overwrite the original distribution.";
  }
  return {};
}

std::wstring WizardFinishText(const std::wstring& done, const std::vector<std::wstring>& failures,
                              const std::vector<std::wstring>& written) {
  std::wstring text;
  if (failures.empty()) {
    text = done + L"\r\n";
  } else {
    text = L"Not everything could be written:\r\n\r\n";
    for (const std::wstring& f : failures) text += f + L"\r\n";
  }
  // What was written where, whatever else went wrong.
  if (!written.empty()) {
    text += L"\r\nWritten:\r\n";
    for (const std::wstring& w : written) text += w + L"\r\n";
  }
  return text;
}

std::wstring WizardHelpText(int page, bool peMode, bool reducedMode) {
  // The text tables have one entry for each page, so csNone, which is 6, must not index them.
  if (page < 0 || page >= ConfigPageCount) return {};
  const size_t i = static_cast<size_t>(page);
  if (peMode) return ConfigHelpTextsPe[i];
  return reducedMode ? ConfigHelpTextsAdm[i] : ConfigHelpTextsNorm[i];
}

std::wstring SelectionCountsText(int selected, int visible, int selectedGroups, int visibleGroups) {
  // Both captions are joined before formatting and share one argument list, so the group numbers
  // must follow the program numbers.
  return SafeFormat(AllSelectCaption + L"\r\n" + GroupSelectCaption + L"\r\n",
                    {selected, visible, selectedGroups, visibleGroups});
}

std::wstring NodeDescription(const TInstallGroup* group, const TInstallItem* item) {
  std::wstring text;
  if (item) {
    text = item->Description;
    if (ExtendInfo) {
      if (item->Fixed) Paragraph(text, HintNoChangeSelect);
      if (item->RebootNeed) Paragraph(text, HintNeedReboot);
      struct TList {
        const std::wstring& heading;
        std::wstring list;
      };
      for (const TList& l :
           {TList{HintExcludeItems, ExcludeText(*item)}, TList{HintDependsItems, DependsText(*item)},
            TList{HintDependsOrItems, DependsOrText(*item)}})
        if (!l.list.empty()) Paragraph(text, l.heading + L"\r\n" + l.list);
    }
  } else if (group) {
    text = group->Description;
  }
  // Done last, so that bars in the added notes and lists become line breaks too.
  return Replaced(text, L"|", L"\r\n");
}

}  // namespace installer
