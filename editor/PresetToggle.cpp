#include "editor/PresetToggle.h"

#include "base/Str.h"

namespace editor {

namespace {

std::wstring Member(int number) { return L";" + base::IntToStr(number) + L";"; }

std::wstring_view WithoutOpeningSemicolons(std::wstring_view s) {
  while (!s.empty() && s.front() == L';') s.remove_prefix(1);
  return s;
}

}  // namespace

std::wstring PresetSetFromText(std::wstring_view text) {
  std::wstring set = L";" + std::wstring(WithoutOpeningSemicolons(text));
  if (set.back() != L';') set += L';';
  return set;
}

std::wstring PresetTextFromSet(std::wstring_view set) { return std::wstring(WithoutOpeningSemicolons(set)); }

bool PresetSetHas(std::wstring_view set, int number) {
  return set.find(Member(number)) != std::wstring_view::npos;
}

std::wstring TogglePreset(std::wstring_view set, int number) {
  std::wstring s(set);
  if (s.empty()) s = L";";
  std::wstring m = Member(number);
  size_t at = s.find(m);
  // The match takes both semicolons of the member and one goes back as the border of its
  // neighbours: ";1;4;7;" without 4 becomes ";1;7;".
  if (at != std::wstring::npos) return s.replace(at, m.size(), L";");
  return s + m.substr(1);
}

std::wstring AllPresetsSet(const TPresetList& presets) {
  std::wstring s = L";";
  for (const TPresetLine& p : presets) s += base::IntToStr(p.Number) + L";";
  return s;
}

std::wstring EmptyPresetSet() { return L";"; }

}  // namespace editor
