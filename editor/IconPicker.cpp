#include "editor/IconPicker.h"

#include <algorithm>

#include "base/Str.h"
#include "editor/PathPickers.h"
#include "engine/CommonProc.h"

namespace editor {

std::vector<std::wstring> IconEntryTexts(int count) {
  std::vector<std::wstring> texts;
  for (int i = 0; i < count; ++i) texts.push_back(base::IntToStr(i));
  std::sort(texts.begin(), texts.end());
  return texts;
}

int IconEntryPosition(int count, int number) {
  if (number < 0 || number >= count) return -1;
  std::vector<std::wstring> texts = IconEntryTexts(count);
  // With 12 icons the order runs 0, 1, 10, 11, 2, so number 2 answers position 4.
  return (int)(std::find(texts.begin(), texts.end(), base::IntToStr(number)) - texts.begin());
}

std::wstring IconDisplayFile(std::wstring_view root, std::wstring_view folder, std::wstring_view iconFile) {
  return ItemFilePathBelow(PickerRoot(root), folder, iconFile);
}

std::wstring IconChoiceFile(const TIconChoice& choice) {
  if (choice.LibraryChecked) return {};
  if (!choice.LibraryPath.empty() && base::SameText(choice.CurrentFile, choice.LibraryPath)) return {};
  if (!choice.EnteredFile.empty() && base::SameText(choice.CurrentFile, choice.EnteredPath))
    return choice.EnteredFile;
  return choice.CurrentFile;
}

}  // namespace editor
