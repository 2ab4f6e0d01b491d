#pragma once
// The installer's environment: built-in variables published into the
// process environment (every started program inherits them) and the
// locations of the installer's files.
#include <string>

// The configuration set in use (the start-up sets it from GetConfigFileName).
extern std::wstring ConfigFileName;
// The installer's folder without a trailing backslash (SELF).
extern std::wstring SelfFolder;
// Letter and colon of the drive that holds SourceTagFile (CDROM, SOURCE).
extern std::wstring SourceDrive;
// RootInstallDir expanded, without its "|" marker (ROOT).
extern std::wstring RootFolder;

void SetEnvVar(const std::wstring& name, const std::wstring& value);

// PrgVer, ShortPrgVer, ProgramName, ShortProgramName, ProgramAuthor,
// ProgramAge, CpuName, CpuArch, BuildLab, Build, sp, ProductName, PID,
// RegOrg, RegUser, InstallDate, MemSize and Bits.
void InitProgramEnvironment();
// Forgets what InitProgramEnvironment found (the process environment stays).
void ResetProgramEnvState();
std::wstring InitSelfVar();
std::wstring FindSourceDrive();
std::wstring InitRootVar();

std::wstring GetConfigFileName();
std::wstring GetSkinFileName();
std::wstring GetSkinDir();
std::wstring GetLogFileName();
// What the path names among the files the run reads (the configuration set,
// the skin, the answers file, the resume state file), compared as full paths
// without regard to case; empty when none.
std::wstring RunFileNamedBy(const std::wstring& path);
// LogStart on GetLogFileName. A log path that names one of the run's own
// files, or an existing file that is not a log of this installer, is refused: the run goes on without a log,
// as with a log that cannot be written, and the answer is the message that says why (else empty).
std::wstring StartInstallLog(const std::wstring& title, bool newLog);
bool NeedsAdminRestart();
bool TempDirWritable();
std::wstring FindAnswersFile();
void BeepSignal();
