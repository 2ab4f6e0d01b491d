#include "base/IniFile.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>

#include "base/Str.h"

namespace base {

namespace {

// The blanks Trim removes.
bool IsBlankChar(wchar_t c) { return c <= L' '; }

// Keys compare without regard to letter case; most are ASCII, so those are
// compared here without building upper-case copies.
bool SameKey(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i], y = b[i];
    if (x == y) continue;
    // The first differing pair with a non-ASCII character sends the whole comparison to UpperCase,
    // which starts over from the first character.
    if (x >= 0x80 || y >= 0x80) return UpperCase(a) == UpperCase(b);
    if (x >= L'a' && x <= L'z') x -= 32;
    if (y >= L'a' && y <= L'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

std::wstring_view TrimmedView(std::wstring_view s) {
  while (!s.empty() && IsBlankChar(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankChar(s.back())) s.remove_suffix(1);
  return s;
}

bool IsAscii(std::wstring_view s) {
  for (wchar_t c : s)
    if (c >= 0x80) return false;
  return true;
}

wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? c - 32 : c; }

// The index's key of a section name: an ASCII name is upper-cased here, as
// Find does, without asking the system for every one of a large set's names.
std::wstring IndexKey(std::wstring_view name) {
  if (!IsAscii(name)) return UpperCase(name);
  std::wstring key(name);
  for (wchar_t& c : key) c = AsciiUpper(c);
  return key;
}

}  // namespace

void TMemIniFile::SetLine(Line& l, std::wstring_view key, std::wstring_view value) {
  std::wstring raw(key);  // key and value may be places in written_
  raw += L'=';
  raw += value;
  Drop(l);
  // The line must not count as owned during compaction: its old text was just counted as unused,
  // and copying it would carry dead characters into the new written_.
  l.owned = false;
  // Rewriting the same keys again and again must not grow without bound.
  if (unusedWritten_ > 4096 && unusedWritten_ * 2 > written_.size()) CompactWritten();
  l.owned = true;
  // Taken after the compaction, which moves the end of written_. For the key Color and the value
  // red the line is "Color=red": len 9, keyLen 5, valueAt 6, valueLen 3.
  l.at = (uint32_t)written_.size();
  l.len = (uint32_t)raw.size();
  l.keyAt = 0;
  l.keyLen = (uint32_t)key.size();
  l.valueAt = l.keyLen + 1;
  l.valueLen = (uint32_t)value.size();
  written_ += raw;
}

void TMemIniFile::Drop(const Line& l) {
  // Lines still in text_ are not counted, since text_ is never compacted. The caller must remove
  // or rewrite the line afterwards, or its characters could be counted twice.
  if (l.owned) unusedWritten_ += l.len;
}

void TMemIniFile::CompactWritten() {
  std::wstring kept;
  kept.reserve(written_.size() - unusedWritten_);
  for (auto& s : sections_)
    for (Line& l : s->lines)
      if (l.owned) {
        uint32_t at = (uint32_t)kept.size();
        kept.append(written_, l.at, l.len);
        l.at = at;
      }
  written_ = std::move(kept);
  unusedWritten_ = 0;
}

TMemIniFile::TMemIniFile(const std::wstring& fileName) : fileName_(fileName) {
  std::wstring text;
  if (ReadTextFile(fileName, text, encoding_)) {
    loaded_ = true;
    Parse(std::move(text));
  }
}

void TMemIniFile::Clear() {
  preamble_.clear();
  sections_.clear();
  index_.clear();
  text_.clear();
  written_.clear();
  unusedWritten_ = 0;
}

// The copy is made before Parse clears the members, so t may be a view into this object's own
// text.
void TMemIniFile::SetText(std::wstring_view t) { Parse(std::wstring(t)); }

void TMemIniFile::Parse(std::wstring&& text) {
  Clear();
  text_ = std::move(text);
  std::wstring_view t = text_;
  size_t crlf = t.find(L"\r\n");
  size_t lf = t.find(L'\n');
  lineBreak_ =
      (lf != std::wstring_view::npos && (crlf == std::wstring_view::npos || lf < crlf)) ? L"\n" : L"\r\n";
  finalBreak_ = t.empty() || t.back() == L'\n' || t.back() == L'\r';
  Section* cur = nullptr;
  size_t pos = 0;
  while (pos < t.size()) {
    size_t end = t.find_first_of(L"\r\n", pos);
    if (end == std::wstring_view::npos) end = t.size();
    std::wstring_view raw = t.substr(pos, end - pos);
    pos = end;
    if (pos < t.size() && t[pos] == L'\r') ++pos;
    if (pos < t.size() && t[pos] == L'\n') ++pos;

    size_t first = 0, last = raw.size();
    while (first < last && IsBlankChar(raw[first])) ++first;
    while (last > first && IsBlankChar(raw[last - 1])) --last;
    std::wstring_view trimmed = raw.substr(first, last - first);
    if (trimmed.size() >= 2 && trimmed.front() == L'[' && trimmed.back() == L']') {
      // A section's lines take what they need, not what the vector grew to:
      // a set of 50,000 programs kept 7 MB it never used.
      if (cur) cur->lines.shrink_to_fit();
      auto s = std::make_unique<Section>();
      s->name = Trim(trimmed.substr(1, trimmed.size() - 2));
      if (raw.size() != s->name.size() + 2 || raw.substr(1, s->name.size()) != s->name ||
          raw.front() != L'[' || raw.back() != L']')
        s->header = std::wstring(raw);
      cur = s.get();
      index_.try_emplace(IndexKey(s->name), cur);
      sections_.push_back(std::move(s));
      continue;
    }
    if (!cur) {
      preamble_.emplace_back(raw);
      continue;
    }
    Line line;
    line.at = (uint32_t)(raw.data() - text_.data());
    line.len = (uint32_t)raw.size();
    size_t eq = trimmed.find(L'=');
    if (!trimmed.empty() && trimmed[0] != L';' && eq != std::wstring_view::npos && eq > 0) {
      size_t keyEnd = eq;
      while (keyEnd > 0 && IsBlankChar(trimmed[keyEnd - 1])) --keyEnd;
      size_t valueAt = eq + 1;
      while (valueAt < trimmed.size() && IsBlankChar(trimmed[valueAt])) ++valueAt;
      line.keyAt = (uint32_t)first;
      line.keyLen = (uint32_t)keyEnd;
      line.valueAt = (uint32_t)(first + valueAt);
      line.valueLen = (uint32_t)(trimmed.size() - valueAt);
    }
    cur->lines.push_back(std::move(line));
  }
  if (cur) cur->lines.shrink_to_fit();
}

std::wstring TMemIniFile::GetText() const {
  size_t count = preamble_.size(), size = 0;
  for (auto& l : preamble_) size += l.size();
  for (auto& s : sections_) {
    count += 1 + s->lines.size();
    size += s->header.empty() ? s->name.size() + 2 : s->header.size();
    for (auto& l : s->lines) size += l.len;
  }
  std::wstring r;
  r.reserve(size + count * lineBreak_.size());  // large sets: no regrowth
  size_t done = 0;
  auto put = [&](std::wstring_view line) {
    r += line;
    if (++done < count || finalBreak_) r += lineBreak_;
  };
  for (auto& l : preamble_) put(l);
  for (auto& s : sections_) {
    put(s->header.empty() ? L"[" + s->name + L"]" : s->header);
    for (auto& l : s->lines) put(Raw(l));
  }
  return r;
}

bool TMemIniFile::UpdateFile() {
  if (fileName_.empty()) return false;
  return WriteTextFile(fileName_, GetText(), encoding_);
}

const TMemIniFile::Section* TMemIniFile::Find(std::wstring_view section) const {
  std::wstring_view name = TrimmedView(section);
  // Readers of large sets look up many short ASCII names: those are
  // upper-cased on the stack.
  wchar_t buf[128];
  if (name.size() <= std::size(buf) && IsAscii(name)) {
    // This must give the same result as the UpperCase that built the index keys, so it is limited
    // to ASCII names; others take the slower way below.
    for (size_t i = 0; i < name.size(); ++i) buf[i] = AsciiUpper(name[i]);
    auto it = index_.find(std::wstring_view(buf, name.size()));
    return it == index_.end() ? nullptr : it->second;
  }
  auto it = index_.find(UpperCase(name));
  return it == index_.end() ? nullptr : it->second;
}

TMemIniFile::Section* TMemIniFile::Find(std::wstring_view section) {
  return const_cast<Section*>(std::as_const(*this).Find(section));
}

const TMemIniFile::Line* TMemIniFile::FindKey(const Section& s, std::wstring_view key) const {
  std::wstring_view k = TrimmedView(key);
  for (auto& l : s.lines)
    if (l.HasKey() && SameKey(KeyOf(l), k)) return &l;
  return nullptr;
}

void TMemIniFile::Reindex() {
  index_.clear();
  for (auto& s : sections_) index_.try_emplace(IndexKey(s->name), s.get());
}

bool TMemIniFile::SectionExists(std::wstring_view section) const { return Find(section) != nullptr; }

bool TMemIniFile::ValueExists(std::wstring_view section, std::wstring_view key) const {
  const Section* s = Find(section);
  return s && FindKey(*s, key);
}

std::wstring TMemIniFile::ReadString(std::wstring_view section, std::wstring_view key,
                                     std::wstring_view def) const {
  const Section* s = Find(section);
  const Line* l = s ? FindKey(*s, key) : nullptr;
  return l ? std::wstring(ValueOf(*l)) : std::wstring(def);
}

int TMemIniFile::ReadInteger(std::wstring_view section, std::wstring_view key, int def) const {
  const Section* s = Find(section);
  const Line* l = s ? FindKey(*s, key) : nullptr;
  return l ? StrToIntDef(ValueOf(*l), def) : def;
}

bool TMemIniFile::ReadBool(std::wstring_view section, std::wstring_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TMemIniFile::WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
  Section* s = Find(section);
  if (!s) {
    auto n = std::make_unique<Section>();
    n->name = Trim(section);
    s = n.get();
    index_.try_emplace(IndexKey(s->name), s);
    sections_.push_back(std::move(n));
  }
  std::wstring k = Trim(key);
  std::wstring v = Trim(value);
  for (auto& l : s->lines) {
    if (l.HasKey() && SameKey(KeyOf(l), k)) {
      if (ValueOf(l) != v) SetLine(l, std::wstring(KeyOf(l)), v);
      return;
    }
  }
  // New keys go after the last non-blank line, before the blank lines that
  // separate this section from the next.
  size_t at = s->lines.size();
  while (at > 0 && Trim(Raw(s->lines[at - 1])).empty()) --at;
  Line line;
  SetLine(line, k, v);
  s->lines.insert(s->lines.begin() + at, std::move(line));
}

void TMemIniFile::WriteInteger(std::wstring_view section, std::wstring_view key, int value) {
  // Goes through the virtual WriteString, so on a TIniFile this saves as well.
  WriteString(section, key, IntToStr(value));
}

void TMemIniFile::WriteBool(std::wstring_view section, std::wstring_view key, bool value) {
  WriteString(section, key, value ? L"1" : L"0");
}

void TMemIniFile::ReadSections(TStringList& out) const {
  out.Clear();
  for (auto& s : sections_) out.Add(s->name);
}

void TMemIniFile::ReadSection(std::wstring_view section, TStringList& keys) const {
  keys.Clear();
  if (const Section* s = Find(section))
    for (auto& l : s->lines)
      if (l.HasKey()) keys.Add(std::wstring(KeyOf(l)));
}

void TMemIniFile::ReadSectionValues(std::wstring_view section, TStringList& lines) const {
  lines.Clear();
  if (const Section* s = Find(section))
    for (auto& l : s->lines)
      if (l.HasKey()) lines.Add(std::wstring(KeyOf(l)) + L"=" + std::wstring(ValueOf(l)));
}

void TMemIniFile::EraseSection(std::wstring_view section) {
  std::wstring u = UpperCase(Trim(section));
  bool any = false;
  // Removes every section of that name, also the repeats that Find does not reach. Going backwards
  // keeps the indexes still to visit right after an erase.
  for (size_t i = sections_.size(); i-- > 0;) {
    if (UpperCase(sections_[i]->name) == u) {
      for (const Line& l : sections_[i]->lines) Drop(l);
      sections_.erase(sections_.begin() + i);
      any = true;
    }
  }
  // Until this rebuild index_ may still point to an erased section.
  if (any) Reindex();
}

void TMemIniFile::DeleteKey(std::wstring_view section, std::wstring_view key) {
  Section* s = Find(section);
  if (!s) return;
  std::wstring k = Trim(key);
  for (size_t i = 0; i < s->lines.size(); ++i) {
    if (s->lines[i].HasKey() && SameKey(KeyOf(s->lines[i]), k)) {
      // Counted before the erase, while the line still exists. A second line with the same key
      // stays and is the one found from then on.
      Drop(s->lines[i]);
      s->lines.erase(s->lines.begin() + i);
      return;
    }
  }
}

void TIniFile::WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
  TMemIniFile::WriteString(section, key, value);
  // The whole file is rewritten on each call, even when the value was the same, and the flag tells
  // of the latest save only.
  lastWriteOk_ = UpdateFile();
}

void TIniFile::EraseSection(std::wstring_view section) {
  TMemIniFile::EraseSection(section);
  lastWriteOk_ = UpdateFile();
}

void TIniFile::DeleteKey(std::wstring_view section, std::wstring_view key) {
  TMemIniFile::DeleteKey(section, key);
  lastWriteOk_ = UpdateFile();
}

}  // namespace base

namespace base {

namespace {

struct TSharedIni {
  std::wstring key;  // the upper-cased name
  ULONGLONG size = 0;
  FILETIME changed{};
  std::shared_ptr<const TMemIniFile> ini;
};

bool SameStamp(const TSharedIni& e, ULONGLONG size, const FILETIME& changed) {
  return e.size == size && CompareFileTime(&e.changed, &changed) == 0;
}

std::mutex& SharedIniLock() {
  static std::mutex lock;
  return lock;
}

std::vector<TSharedIni>& SharedInis() {
  static std::vector<TSharedIni> kept;
  return kept;
}

}  // namespace

std::shared_ptr<const TMemIniFile> ReadIniFileShared(const std::wstring& fileName) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // A missing file or a folder is not kept in the list, so a file that appears later is read at
  // the next call.
  if (fileName.empty() || !GetFileAttributesExW(fileName.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::make_shared<const TMemIniFile>(fileName);
  const ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  // Few files are shared: the skin, the configuration set.
  constexpr size_t Kept = 4;
  const std::wstring key = UpperCase(fileName);
  // Held while parsing too, so threads that ask for the same file at once wait for one read. The
  // stamp was taken before reading: a change in between leaves the older stamp in the entry, and
  // the next call reads again.
  std::lock_guard<std::mutex> guard(SharedIniLock());
  std::vector<TSharedIni>& kept = SharedInis();
  for (TSharedIni& e : kept)
    if (e.key == key) {
      if (!SameStamp(e, size, data.ftLastWriteTime)) {
        // A new object replaces the old one instead of changing it, so readers that still hold the
        // earlier copy keep it as it was.
        e.ini = std::make_shared<const TMemIniFile>(fileName);
        e.size = size;
        e.changed = data.ftLastWriteTime;
      }
      return e.ini;
    }
  // The entry added first goes, however recently it was used.
  if (kept.size() >= Kept) kept.erase(kept.begin());
  kept.push_back({key, size, data.ftLastWriteTime, std::make_shared<const TMemIniFile>(fileName)});
  return kept.back().ini;
}

void ReleaseIniFileShared(const std::wstring& fileName) {
  const std::wstring key = UpperCase(fileName);
  std::lock_guard<std::mutex> guard(SharedIniLock());
  std::vector<TSharedIni>& kept = SharedInis();
  // Readers that hold the copy keep it alive; the next ReadIniFileShared reads the file again.
  kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const TSharedIni& e) { return e.key == key; }),
             kept.end());
}

}  // namespace base
