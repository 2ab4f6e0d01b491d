#pragma once
// The elapsed time of a run.
#include <windows.h>

#include <string>

// The time from start to end as hours:minutes:seconds ("27:04:09"); the hours
// do not wrap at a day, and an end before the start gives "0:00:00".
std::wstring ElapsedText(const SYSTEMTIME& start, const SYSTEMTIME& end);
