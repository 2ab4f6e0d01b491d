#include "editor/PageLogic.h"

#include "base/Str.h"
#include "engine/ConfigSettings.h"

namespace editor {

std::wstring GroupNameProblem(const std::wstring& typed, PInstallGroup group) {
  // The set holds the name trimmed: blanks around it are no part of it.
  std::wstring name = base::Trim(typed);
  if (name.empty()) return L"Название группы не может быть пустым.";
  wchar_t first = name[0];
  if (first == L'+' || first == L'#' || first == L';' || first == L'[')
    return L"Название группы не может начинаться с символов \"+\", \"#\", \";\" и \"[\".";
  if (name.find(L'=') != std::wstring::npos) return L"Название группы не может содержать символ \"=\".";
  for (auto& g : GroupList)
    if (g.get() != group && base::SameText(base::Trim(g->Group), name))
      return L"Группа с названием \"" + name + L"\" уже существует.";
  return L"";
}

int AddPreset(int currentRow) {
  int number = 1;
  while (number <= MaxPresetNumber && FindPresetIndex(number) >= 0) ++number;
  if (number > MaxPresetNumber) return -1;
  if (PresetList.empty()) {
    PresetList.push_back(TPresetLine{L"##", number});
    return 0;
  }
  // A row counted from 1 is already the index behind its preset: row 2 inserts at index 2.
  int at = currentRow < 0 ? 0 : currentRow > (int)PresetList.size() ? (int)PresetList.size() : currentRow;
  PresetList.insert(PresetList.begin() + at, TPresetLine{L"", number});
  return at;
}

std::wstring RemovePresetNumber(const std::wstring& list, int number) {
  std::wstring n = std::to_wstring(number), out;
  size_t pos = 0;
  while (pos < list.size()) {
    size_t end = list.find(L';', pos);
    if (end == std::wstring::npos) end = list.size();
    std::wstring part = list.substr(pos, end - pos);
    // Whole parts are compared, so taking 1 out of "1;11;2" leaves "11;2;".
    if (!part.empty() && part != n) out += part + L";";
    pos = end + 1;
  }
  return out;
}

void DeletePreset(int index) {
  if (index < 0 || index >= (int)PresetList.size()) return;
  // Read before the erase, after which the index would name the next preset.
  int number = PresetList[index].Number;
  PresetList.erase(PresetList.begin() + index);
  for (auto& g : GroupList) {
    for (auto& it : g->ItemList) {
      it->Presets = RemovePresetNumber(it->Presets, number);
      it->VisibleInPresets = RemovePresetNumber(it->VisibleInPresets, number);
    }
  }
  if (DefaultPreset == number) DefaultPreset = PresetList.empty() ? 0 : PresetList.front().Number;
}

}  // namespace editor
