#pragma once
// The resume state file: what a run resumed after a reboot needs (flags,
// counters, the selected, installed and skipped programs, events). It lives in
// StateText during a run and is saved after every program.
#include <string>

std::wstring GetStateFileName();
void InitStateFile();
bool WriteSelectedToState();
bool IsValidStateFile();
void DeleteStateFile();
// Restores the run from a valid file. Test mode is on when it already was (the
// switch) or the file says so; counters outside their range read as 0.
bool RestoreStateFile();

// Rewrites the four counter lines and saves StateText as UTF-16LE with a
// byte-order mark, so that any set path survives. A failed save is logged as
// a warning and counted; answers whether the file was written.
bool SaveStateFile();
