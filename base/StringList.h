#pragma once
// An ordered list of text lines with name=value access, as the engine's
// lists (commands, answers and state texts, user variables) use it.
#include <string>
#include <string_view>
#include <vector>

#include "base/TextFile.h"

namespace base {

class TStringList {
 public:
  int Count() const { return (int)lines_.size(); }
  bool Empty() const { return lines_.empty(); }
  const std::wstring& operator[](int i) const { return lines_[i]; }
  std::wstring& operator[](int i) { return lines_[i]; }
  void Add(std::wstring line) { lines_.push_back(std::move(line)); }
  void Insert(int i, std::wstring line) { lines_.insert(lines_.begin() + i, std::move(line)); }
  void Delete(int i) { lines_.erase(lines_.begin() + i); }
  void Clear() { lines_.clear(); }

  int IndexOf(std::wstring_view line) const;  // case-insensitive
  // name=value lines; names compare case-insensitively.
  int IndexOfName(std::wstring_view name) const;
  std::wstring Name(int i) const;
  std::wstring ValueFromIndex(int i) const;
  std::wstring Value(std::wstring_view name) const;
  // Sets or adds the line; an empty value deletes it.
  void SetValue(std::wstring_view name, std::wstring_view value);

  // Lines joined, each ending with CR LF.
  std::wstring Text() const;
  // Split at CR LF, LF or CR; a last line without a break counts.
  void SetText(std::wstring_view text);

  bool LoadFromFile(const std::wstring& path);
  bool SaveToFile(const std::wstring& path) const;  // replaces the file atomically
  TTextEncoding encoding = TTextEncoding::Ansi;

  std::vector<std::wstring>::const_iterator begin() const { return lines_.begin(); }
  std::vector<std::wstring>::const_iterator end() const { return lines_.end(); }

 private:
  std::vector<std::wstring> lines_;
};

}  // namespace base
