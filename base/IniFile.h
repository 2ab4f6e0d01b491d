#pragma once
// INI files held in memory: sections and keys compare case-insensitively and
// keep their order; comments, blank lines and untouched lines are written
// back as they were read, in the encoding they were read in.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/StringList.h"
#include "base/TextFile.h"

namespace base {

class TMemIniFile {
 public:
  TMemIniFile() = default;
  // Reads the file when it exists; a missing file gives an empty set.
  explicit TMemIniFile(const std::wstring& fileName);
  virtual ~TMemIniFile() = default;

  const std::wstring& FileName() const { return fileName_; }
  void SetFileName(const std::wstring& f) { fileName_ = f; }
  bool Loaded() const { return loaded_; }  // the file existed and was read
  TTextEncoding Encoding() const { return encoding_; }
  void SetEncoding(TTextEncoding e) { encoding_ = e; }

  bool SectionExists(std::wstring_view section) const;
  bool ValueExists(std::wstring_view section, std::wstring_view key) const;
  std::wstring ReadString(std::wstring_view section, std::wstring_view key, std::wstring_view def) const;
  // Decimal, or hexadecimal after "$" or "0x"; the default when not a number.
  int ReadInteger(std::wstring_view section, std::wstring_view key, int def) const;
  // An integer: 0 false, other true; the default when not a number.
  bool ReadBool(std::wstring_view section, std::wstring_view key, bool def) const;

  virtual void WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value);
  void WriteInteger(std::wstring_view section, std::wstring_view key, int value);
  void WriteBool(std::wstring_view section, std::wstring_view key, bool value);

  void ReadSections(TStringList& out) const;
  void ReadSection(std::wstring_view section, TStringList& keys) const;
  void ReadSectionValues(std::wstring_view section, TStringList& lines) const;  // name=value
  // Calls f(upper-cased key, value) for every key line of the section in
  // order, without copying them: for readers of many sections.
  template <typename F>
  void ForEachValue(std::wstring_view section, F f) const {
    if (const Section* s = Find(section))
      for (const Line& l : s->lines)
        if (!l.key.empty()) f(l.upperKey, l.value);
  }
  virtual void EraseSection(std::wstring_view section);
  virtual void DeleteKey(std::wstring_view section, std::wstring_view key);

  void Clear();
  void SetText(std::wstring_view text);
  std::wstring GetText() const;
  // Writes the whole set to FileName in its encoding; false when that fails.
  virtual bool UpdateFile();

 private:
  struct Line {
    std::wstring raw;
    std::wstring key;     // empty for comments, blanks and lines without "="
    std::wstring upperKey;
    std::wstring value;
  };
  struct Section {
    std::wstring name;
    std::wstring header;  // the "[name]" line as read
    std::vector<Line> lines;
  };

  const Section* Find(std::wstring_view section) const;
  Section* Find(std::wstring_view section);
  const Line* FindKey(const Section& s, std::wstring_view key) const;
  void Reindex();

  std::wstring fileName_;
  bool loaded_ = false;
  TTextEncoding encoding_ = TTextEncoding::Ansi;
  std::wstring lineBreak_ = L"\r\n";
  bool finalBreak_ = true;
  std::vector<std::wstring> preamble_;  // lines before the first section
  std::vector<std::unique_ptr<Section>> sections_;
  std::unordered_map<std::wstring, Section*> index_;  // upper-cased name, first wins
};

// An INI file whose every change is written to disk at once.
class TIniFile : public TMemIniFile {
 public:
  explicit TIniFile(const std::wstring& fileName) : TMemIniFile(fileName) {}
  void WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value) override;
  void EraseSection(std::wstring_view section) override;
  void DeleteKey(std::wstring_view section, std::wstring_view key) override;
  bool LastWriteOk() const { return lastWriteOk_; }

 private:
  bool lastWriteOk_ = true;
};

}  // namespace base
