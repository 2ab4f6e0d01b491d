#pragma once
// INI files held in memory: sections and keys compare case-insensitively and
// keep their order; comments, blank lines and untouched lines are written
// back as they were read, in the encoding they were read in.
#include <cstdint>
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
  // Calls f(key, value) for every key line of the section in order, without
  // copying them: for readers of many sections. The views stay valid until
  // the INI object changes.
  template <typename F>
  void ForEachValue(std::wstring_view section, F f) const {
    if (const Section* s = Find(section))
      for (const Line& l : s->lines)
        if (l.HasKey()) f(KeyOf(l), ValueOf(l));
  }
  size_t SectionCount() const { return sections_.size(); }
  // Calls f(name) for every section in order, without copying the names;
  // the views stay valid until the INI object changes.
  template <typename F>
  void ForEachSection(F f) const {
    for (const auto& s : sections_) f(std::wstring_view(s->name));
  }
  virtual void EraseSection(std::wstring_view section);
  virtual void DeleteKey(std::wstring_view section, std::wstring_view key);

  void Clear();
  void SetText(std::wstring_view text);
  std::wstring GetText() const;
  // Writes the whole set to FileName in its encoding; false when that fails.
  virtual bool UpdateFile();

 private:
  // A line read from the text is a place in text_, a line written later a
  // place in written_; key and value are places in the line. A large set
  // then costs no allocation per line, whether read or written.
  struct Line {
    uint32_t at = 0, len = 0;        // in written_ when owned, else in text_
    uint32_t keyAt = 0, keyLen = 0;  // keyLen 0: a comment, a blank or a line without "="
    uint32_t valueAt = 0, valueLen = 0;
    bool owned = false;
    bool HasKey() const { return keyLen > 0; }
  };
  std::wstring_view Raw(const Line& l) const {
    return std::wstring_view(l.owned ? written_ : text_).substr(l.at, l.len);
  }
  std::wstring_view KeyOf(const Line& l) const { return Raw(l).substr(l.keyAt, l.keyLen); }
  std::wstring_view ValueOf(const Line& l) const { return Raw(l).substr(l.valueAt, l.valueLen); }
  struct Section {
    std::wstring name;
    // The "[name]" line as read when it differs from "[" + name + "]";
    // empty for the usual line, which a large set has thousands of.
    std::wstring header;
    std::vector<Line> lines;
  };

  const Section* Find(std::wstring_view section) const;
  Section* Find(std::wstring_view section);
  const Line* FindKey(const Section& s, std::wstring_view key) const;
  void Reindex();
  void SetLine(Line& l, std::wstring_view key, std::wstring_view value);  // the line becomes key=value
  void Drop(const Line& l);
  void CompactWritten();
  void Parse(std::wstring&& text);

  std::wstring fileName_;
  std::wstring text_;         // the text last read
  std::wstring written_;      // the lines written since, one after the other
  size_t unusedWritten_ = 0;  // of written_, in lines replaced or removed
  bool loaded_ = false;
  TTextEncoding encoding_ = TTextEncoding::Ansi;
  std::wstring lineBreak_ = L"\r\n";
  bool finalBreak_ = true;
  std::vector<std::wstring> preamble_;  // lines before the first section
  std::vector<std::unique_ptr<Section>> sections_;
  // Looked up by views, so that a look-up of an ASCII name allocates nothing.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::wstring_view s) const { return std::hash<std::wstring_view>{}(s); }
  };
  std::unordered_map<std::wstring, Section*, NameHash, std::equal_to<>>
      index_;  // upper-cased name, first wins
};

// The file as it stands on disk, shared by readers that open the same file
// many times (the skin at start-up is read by every part that takes its
// values): it is read again only when its size or time of change differs.
// A missing file gives an empty set.
std::shared_ptr<const TMemIniFile> ReadIniFileShared(const std::wstring& fileName);
// Lets go of the shared copy (a large set read for the last time).
void ReleaseIniFileShared(const std::wstring& fileName);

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
