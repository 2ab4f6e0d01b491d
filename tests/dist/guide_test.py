#!/usr/bin/env python3
"""The author's guide against the code it describes.

- The keys of the guide's tables of the configuration set are exactly the keys
  that the reader reads: the settings table (engine/ConfigSettings.def) for the
  common part and the user buttons, the program reader (ReadItemKeys in
  engine/ConfigReader.cpp) for a program's section. Program keys are spelt as
  the writer writes them.
- Every example block marked "from: FILE" stands, line for line, in that file.
"""
import re
import sys
from pathlib import Path

ROOT = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
GUIDE = ROOT / "docs" / "guide.md"
failures = []


def fail(text):
    failures.append(text)


def settings_table():
    """(section, key) pairs of ConfigSettings.def; buttons as UserButton."""
    keys = set()
    text = (ROOT / "engine" / "ConfigSettings.def").read_text()
    for m in re.finditer(r"^CONFIG_(?:CORE_)?SETTING\((\w+), \w+, (\w+),", text, re.M):
        keys.add((m.group(1), m.group(2)))
    for m in re.finditer(r"^CONFIG_COMMANDS\((\w+),", text, re.M):
        keys.add((m.group(1), "CommandN"))
    for m in re.finditer(r"^CONFIG_BUTTON\(\w+, (\w+),", text, re.M):
        keys.add(("UserButton", m.group(1)))
    return keys


def program_keys():
    """Upper-case keys that ReadItemKeys reads, and the writer's spellings."""
    reader = (ROOT / "engine" / "ConfigReader.cpp").read_text()
    body = re.search(r"void ReadItemKeys\(.*?\n}\n", reader, re.S)
    if not body:
        fail("ReadItemKeys not found in engine/ConfigReader.cpp")
        return set(), {}
    read = set(re.findall(r'\bs\.(?:Str|Int|Bool|View)\(L"([A-Z0-9]+)"', body.group(0)))
    if "s.Commands(" in body.group(0):
        read.add("COMMANDN")
    writer = (ROOT / "engine" / "ConfigWriter.cpp").read_text()
    spelt = {k.upper(): k for k in re.findall(r'\bk\.(?:Str|Int|Bool|Always)\(L"(\w+)"', writer)}
    return read, spelt


def guide_chapter(lines, title):
    start = next((i for i, l in enumerate(lines) if l.strip() == "## " + title), None)
    if start is None:
        fail('the guide has no chapter "## %s"' % title)
        return []
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("## ")), len(lines))
    return lines[start:end]


def guide_keys(lines):
    """(section, key) of every table row under a "### [Section]" heading."""
    keys = []
    sections = []
    for line in guide_chapter(lines, "The configuration set"):
        if line.startswith("### "):
            sections = re.findall(r"\[(\w+?)(?:_\d|_NNNNN)?\]", line)
            continue
        m = re.match(r"\|\s*`(\w+)`(?:\s*…\s*`(\w+)`)?\s*\|", line)
        if not m or not sections:
            continue
        key = m.group(1)
        if m.group(2):
            if not (key == "Command1" and m.group(2) == "Command99"):
                fail("range %s … %s is not Command1 … Command99" % (key, m.group(2)))
            key = "CommandN"
        for s in sections:
            keys.append((s, key))
    return keys


def check_keys(lines):
    listed = guide_keys(lines)
    if not listed:
        fail("no key tables found in the guide")
        return
    table = settings_table()
    read, spelt = program_keys()
    guide_common = {(s, k) for s, k in listed if s != "Installitem"}
    guide_items = [k for s, k in listed if s == "Installitem"]
    for s, k in sorted(guide_common - table):
        fail("the guide lists [%s] %s, which the reader does not read" % (s, k))
    for s, k in sorted(table - guide_common):
        fail("the reader reads [%s] %s, which the guide does not list" % (s, k))
    upper = {k.upper() for k in guide_items}
    for k in guide_items:
        if k.upper() not in read:
            fail("the guide lists the program key %s, which the reader does not read" % k)
        elif k.upper() in spelt and spelt[k.upper()] != k:
            fail("the guide spells the program key %s, the writer %s" % (k, spelt[k.upper()]))
    for k in sorted(read - upper):
        fail("the reader reads the program key %s, which the guide does not list" % k)


def fenced_blocks(lines):
    """(marker comment, block lines) for every fenced block after a marker."""
    out = []
    i = 0
    while i < len(lines):
        m = re.match(r"<!-- (.*) -->$", lines[i].strip())
        if m and i + 1 < len(lines) and lines[i + 1].startswith("```"):
            j = i + 2
            while j < len(lines) and not lines[j].startswith("```"):
                j += 1
            out.append((m.group(1), lines[i + 2 : j]))
            i = j
        i += 1
    return out


def check_quotes(lines):
    quoted = 0
    for marker, block in fenced_blocks(lines):
        if not marker.startswith("from: "):
            continue
        quoted += 1
        path = ROOT / marker[len("from: ") :]
        if not path.is_file():
            fail("example from a missing file: %s" % path)
            continue
        source = path.read_bytes().decode("cp1252").replace("\r\n", "\n").split("\n")
        n = len(block)
        if not any(source[i : i + n] == block for i in range(len(source) - n + 1)):
            fail("the example from %s does not stand there as quoted:\n  %s" % (marker[6:], "\n  ".join(block)))
    if quoted == 0:
        fail("the guide quotes no example file")


lines = GUIDE.read_text(encoding="utf-8").split("\n")
check_keys(lines)
check_quotes(lines)
for f in failures:
    print("FAIL: " + f)
if failures:
    sys.exit(1)
print("ok: the guide's keys are the reader's, and its examples stand in their files")
