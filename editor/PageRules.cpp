#include "editor/PageRules.h"

#include <algorithm>

#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"

namespace editor {

std::wstring BarsToLines(std::wstring_view text) {
  std::wstring out;
  for (wchar_t ch : text) {
    if (ch == L'|')
      out += L"\r\n";
    else
      out += ch;
  }
  return out;
}

std::wstring LinesToBars(std::wstring_view text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
      out += L'|';
      ++i;
    } else if (text[i] == L'\n' || text[i] == L'\r') {
      // A lone break (pasted text) is a break all the same: the set holds one line.
      out += L'|';
    } else {
      out += text[i];
    }
  }
  return out;
}

int TimerFromText(const std::wstring& text) {
  int v = 0;
  return TryDecimal(text, v) ? v : 0;
}

TListGridShape ListGridShape(int count) {
  if (count <= 0) return {2, false};
  return {count + 1, true};
}

int AddCommand(base::TStringList& list, int currentRow) {
  if (list.Empty()) {
    list.Add(L"");
    return 1;
  }
  // On row 2 of 3 the new entry gets index 2 and the answer is row 3; row 0 inserts at the front.
  int at = std::clamp(currentRow, 0, list.Count());
  list.Insert(at, L"");
  return at + 1;
}

int DeleteCommand(base::TStringList& list, int currentRow) {
  if (list.Empty() || currentRow < 1 || currentRow > list.Count()) return std::max(currentRow, 1);
  list.Delete(currentRow - 1);
  // Deleting row 3 of 3 answers row 2; an emptied list answers 1, its blank row.
  return std::clamp(currentRow, 1, std::max(list.Count(), 1));
}

int GroupKindImage(const TInstallGroup& group) {
  // Tested first, so a blocked group shows 2 whatever Expandet holds.
  if (group.Blocked) return 2;
  return group.Expandet ? 1 : 0;
}

int SelectionAfterDelete(int index, int countLeft) {
  if (countLeft <= 0) return -1;
  return std::clamp(index - 1, 0, countLeft - 1);
}

bool MoveGroup(int index, int delta) {
  int other = index + delta;
  if (index < 0 || other < 0 || index >= GroupCount() || other >= GroupCount()) return false;
  std::swap(GroupList[index], GroupList[other]);
  // The first program of a number is looked up in group order.
  InvalidateItemIndex();
  return true;
}

std::wstring PresetName(const TPresetLine& line) { return TextBeforeSeparator(line.Text); }

std::wstring PresetDescription(const TPresetLine& line) { return TextAfterSeparator(line.Text); }

void SetPresetName(TPresetLine& line, const std::wstring& name) {
  // The description is carried over, and the separator is written even when nothing follows it.
  line.Text = name + L"##" + TextAfterSeparator(line.Text);
}

void SetPresetDescription(TPresetLine& line, const std::wstring& description) {
  line.Text = TextBeforeSeparator(line.Text) + L"##" + description;
}

}  // namespace editor
