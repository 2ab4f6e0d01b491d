/*
 * Keeps lines in order and finds them by whole text or by the name ahead of the first equals sign.
 * Value and SetValue both go through IndexOfName, so with duplicate names the first line counts.
 * The encoding found on loading is kept and used again on saving.
 */
#include "base/StringList.h"

#include "base/Str.h"

namespace base {

int TStringList::IndexOf(std::wstring_view line) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(lines_[i], line)) return i;
  return -1;
}

int TStringList::IndexOfName(std::wstring_view name) const {
  for (int i = 0; i < Count(); ++i) {
    size_t eq = lines_[i].find(L'=');
    // Lines without an equals sign have no name and are passed over.
    if (eq != std::wstring::npos && SameText(std::wstring_view(lines_[i]).substr(0, eq), name)) return i;
  }
  return -1;
}

std::wstring TStringList::Name(int i) const {
  size_t eq = lines_[i].find(L'=');
  return eq == std::wstring::npos ? std::wstring() : lines_[i].substr(0, eq);
}

std::wstring TStringList::ValueFromIndex(int i) const {
  size_t eq = lines_[i].find(L'=');
  return eq == std::wstring::npos ? std::wstring() : lines_[i].substr(eq + 1);
}

// A missing name and a line with nothing after the equals sign both give an empty text.
std::wstring TStringList::Value(std::wstring_view name) const {
  int i = IndexOfName(name);
  return i < 0 ? std::wstring() : ValueFromIndex(i);
}

void TStringList::SetValue(std::wstring_view name, std::wstring_view value) {
  int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::wstring line = std::wstring(name) + L"=" + std::wstring(value);
  if (i >= 0)
    lines_[i] = line;
  else
    Add(line);
}

std::wstring TStringList::Text() const {
  std::wstring r;
  for (auto& l : lines_) {
    r += l;
    r += L"\r\n";
  }
  return r;
}

void TStringList::SetText(std::wstring_view t) {
  lines_.clear();
  size_t i = 0, start = 0;
  while (i < t.size()) {
    if (t[i] == L'\r' || t[i] == L'\n') {
      lines_.emplace_back(t.substr(start, i - start));
      // CR LF is one break, not two: a, CR LF, LF, b gives a, an empty line and b.
      if (t[i] == L'\r' && i + 1 < t.size() && t[i + 1] == L'\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < t.size()) lines_.emplace_back(t.substr(start));
}

bool TStringList::LoadFromFile(const std::wstring& path) {
  std::wstring text;
  // The text is read into a local first, so a failed read leaves the lines as they were.
  if (!ReadTextFile(path, text, encoding)) return false;
  SetText(text);
  return true;
}

bool TStringList::SaveToFile(const std::wstring& path) const { return WriteTextFile(path, Text(), encoding); }

}  // namespace base
