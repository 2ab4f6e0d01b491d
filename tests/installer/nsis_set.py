#!/usr/bin/env python3
"""Writes the scripts of the other installer that start_bench times beside
Zelvar.exe, from a generated set's ZELVAR.INI: one section per program in a
section group per group of [SoftwareGroup], the program's caption, its
description shown beside the components, selected when it is a default one.
The installer opens on its welcome page, or with "/components" on its
components page, as "/demo:7" opens Zelvar.exe on its program page.

    nsis_set.py SET_DIR      # writes SET_DIR/nsis/setup.nsi
"""
import os
import sys


def read_ini(path):
    sections, current = {}, None
    with open(path, encoding="cp1252") as f:
        for line in f:
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], [])
            elif current is not None and "=" in line:
                key, value = line.split("=", 1)
                current.append((key.strip(), value))
    return sections


def quoted(text):
    # NSIS strings: $ and the quote are escaped as $$ and $\".
    return '"' + text.replace("$", "$$").replace('"', '$\\"') + '"'


def script(sections):
    groups = [key for key, _ in sections.get("SoftwareGroup", [])]
    programs = {g: [] for g in groups}
    for name, keys in sections.items():
        if not name.lower().startswith("installitem_"):
            continue
        k = {key.lower(): value for key, value in keys}
        if k.get("group") in programs:
            programs[k["group"]].append(k)
    out = ["Unicode true", "!include MUI2.nsh", 'Name "Generated set"', 'OutFile "setup.exe"',
           "RequestExecutionLevel user", 'InstallDir "$TEMP\\nsis_bench"', "SetCompressor /SOLID lzma"]
    out += ["!include FileFunc.nsh", "!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWelcome",
            "!insertmacro MUI_PAGE_WELCOME", "!insertmacro MUI_PAGE_COMPONENTS", "!insertmacro MUI_PAGE_INSTFILES",
            '!insertmacro MUI_LANGUAGE "English"']
    # The description of the section under the mouse, by its index (a group's
    # start and end count as sections): a chain of comparisons with relative
    # jumps. The Modern UI's own macros give each section a name and a label,
    # which makensis looks up one by one: at 10,000 programs that takes
    # half a minute, at 50,000 a quarter of an hour.
    descriptions, index = [], -1
    for g in groups:
        index += 1
        out.append(f"SectionGroup {quoted(g)}")
        for k in programs[g]:
            index += 1
            flag = "" if k.get("default") == "1" else "/o "
            out += [f"Section {flag}{quoted(k.get('caption', ''))}", "SectionEnd"]
            text = quoted("STR:" + k.get("description", "").replace("|", " "))
            descriptions += [f"  IntCmp $0 {index} 0 +3 +3", f"  SendMessage $R0 ${{WM_SETTEXT}} 0 {text}",
                             "  Return"]
        out.append("SectionGroupEnd")
        index += 1
    out += ["Function .onMouseOverSection", '  FindWindow $R0 "#32770" "" $HWNDPARENT',
            "  GetDlgItem $R0 $R0 1043", "  EnableWindow $R0 1"]
    out += descriptions
    out.append("FunctionEnd")
    out += ["Function SkipWelcome", "  ${GetParameters} $R1", '  StrCmp $R1 "/components" 0 +2', "  Abort",
            "FunctionEnd"]
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    set_dir = sys.argv[1]
    sections = read_ini(os.path.join(set_dir, "ZELVAR.INI"))
    out_dir = os.path.join(set_dir, "nsis")
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "setup.nsi"), "w", encoding="utf-8-sig") as f:
        f.write(script(sections))


if __name__ == "__main__":
    main()
