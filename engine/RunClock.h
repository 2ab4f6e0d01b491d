#pragma once
// Dates and times of the log and the answers file, in the user's formats.
#include <windows.h>

#include <string>

std::wstring LocalDateText(const SYSTEMTIME& t);  // short date
std::wstring LocalTimeText(const SYSTEMTIME& t);  // long time
std::wstring NowTimeText();
// The time from start to end as hours:minutes:seconds ("27:04:09"); the hours
// do not wrap at a day, and an end before the start gives "0:00:00".
std::wstring ElapsedText(const SYSTEMTIME& start, const SYSTEMTIME& end);
