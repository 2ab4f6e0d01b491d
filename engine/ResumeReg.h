#pragma once
// Resume registration: the installer registers itself to start again after
// the reboot that a program asked for, with the switches that make it go on
// from the resume state file.
#include <windows.h>

#include <string>

// The texts given with "/w:", "/h:", "/l:" and "/t:" (W, H, L, T), stored
// unchanged by the main window; empty when absent.
extern std::wstring WindowBoundsArgs[4];
// The RunOnceEx progress window found at start-up, or null.
extern HWND RunOnceWindow;

// The parameters of the resumed start. Every path is quoted, so a set in a
// folder with blanks resumes.
std::wstring BuildResumeParams();
// The whole command line: the installer's quoted path, a blank, the parameters.
std::wstring BuildResumeCommandLine();
void ResetResumeRegState();

void ScheduleResume();
void RemoveRunValue();
void HideRunOnceWindow();
void ShowRunOnceWindow();

// Run and RunOnceEx keys below HKLM (64-bit view).
extern const wchar_t* const RunKeyPath;
extern const wchar_t* const RunOnceExKeyPath;
