#pragma once
// The answers file of an unattended run, and the line-list routines that the
// answers file and the resume state file share.
#include <string>
#include <string_view>

#include "base/StringList.h"

// Inserts the line right after "[section]" (case-insensitive); without such a
// header appends an empty line, the header and the line.
void ListAddToSection(base::TStringList& list, std::wstring_view section, const std::wstring& line);
// The section's lines, trimmed, without empty and comment lines. A section
// ends at the next line whose trimmed text begins with "[".
void ReadSectionLines(std::wstring_view section, const base::TStringList& list, base::TStringList& out);
// Deletes the lines ReadSectionLines would copy.
void ClearSectionLines(std::wstring_view section, base::TStringList& list);

// "installitem_" (or the given prefix) and the number in five digits.
std::wstring ItemLineName(std::wstring_view prefix, int number);
// The [Common_Info] CRC of a loaded answers or state text: a 64-bit decimal
// number, 0 when it is not one.
long long ReadListCrc(const base::TStringList& list);

bool IsValidAnswersFile(const std::wstring& path);
bool LoadAnswersFile(const std::wstring& path);
// Answers whether any program was selected; written tells whether the file
// was saved.
bool SaveAnswersFile(const std::wstring& path, bool* written = nullptr);

// Sets every program's Selected from the "installitem_" lines (each program
// selected exactly when listed); blocked programs are never selected. Lines
// that name no program, or a blocked one, are logged as warnings with the
// file's name. Answers how many programs the lines selected.
int SelectItemsFromLines(const base::TStringList& lines, const std::wstring& fileName);
