#!/usr/bin/python3
"""Writes the default skin's skin.ini (run with a Python 3 from any folder).

The settings, pictures and layouts are listed below; the four text sections
take every key, in reading order, with its built-in English text from the
engine's text table (engine/SkinTexts.def), so that the default skin never
lacks a text. Run it again after the table or this file changes.
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # nothing but the skin lands in the skin folder
import skin_texts  # noqa: E402

SKIN = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.dirname(SKIN)
TEXTS = os.path.join(ROOT, "engine", "SkinTexts.def")

COMMON_INFO = [
    ("Ver", "2.2"),
    ("Author", "Zelvar team"),
    ("Description", "Default skin"),
    ("Date", "21.12.26"),
]

INTERFACE = [
    ("Top", "-1"), ("Left", "-1"), ("Width", "800"), ("Height", "600"),
    ("StayOnTop", "0"), ("MultiMonitors", "0"), ("ShowHint", "1"), ("BallonHintStyle", "1"),
    ("NeloHintStyle", "0"), ("PlaySound", "1"), ("ExtendInfo", "1"), ("NoCollapseNode", "1"),
    ("ShortConfigMode", "1"), ("Movable", "1"), ("ShowScreenShots", "1"), ("UseTranspShots", "0"),
    ("StretchScreenShots", "1"), ("MakeShotsEnable", "0"), ("AlphaBlendLevel", "255"),
    ("DemoWaitTime", "1"), ("HintHidePause", "5"), ("NfoPreviewHidePause", "10"),
    ("ShotPreviewHidePause", "5"), ("MaxHintChars", "80"), ("ShowLogoOnWelcome", "1"),
    ("ShowLogoOnPreInstall", "1"), ("ShowLogoOnInstall", "1"), ("ShowLogoOnPostInstall", "1"),
    ("ShowLogoOnBye", "1"), ("NoNfoPreview", "0"), ("NoShotPreview", "0"),
]

SOUND = [
    ("CLICK", "click.wav"), ("OVER", "over.wav"), ("DONE", "done.wav"), ("BREAK", "break.wav"),
    ("BACKSOUND", ""),
]

PICTURES = [
    ("CANCEL_BT", "cancel.bmp"), ("CHECKALL_BT", "checkall.bmp"), ("CHECKNONE_BT", "checknone.bmp"),
    ("CHECKDEF_BT", "checkdef.bmp"), ("CHECKTG_BT", "checktg.bmp"), ("LICCHECK_BT", "liccheck.bmp"),
    ("CLOSE_BT", "close.bmp"), ("COLLAPSE_BT", "collapse.bmp"), ("EXPAND_BT", "expand.bmp"),
    ("HELP_BT", "help.bmp"), ("LEFT_BT", "left.bmp"), ("RIGHT_BT", "right.bmp"), ("TRAY_BT", "tray.bmp"),
    ("FINISH_BT", "finish.bmp"), ("GROUP_BIG", "group_big.bmp"), ("GROUP_SMALL", "group_small.bmp"),
    ("LOADING_PICT", "loading.bmp"), ("REBOOT_PICT", "reboot.bmp"), ("PROGRESSALL_PICT", "progress_all.bmp"),
    ("PROGRESSGRP_PICT", "progress_grp.bmp"), ("PRCHECK_PICT", "prcheck.bmp"), ("BULB_PICT", "bulb.bmp"),
    ("HINT_TIP", "hint_tip.bmp"), ("TREESEL_BIG", "treesel_big.bmp"), ("TREESEL_SMALL", "treesel_small.bmp"),
    ("TOP_LOGO", "top_logo.bmp"), ("TOPWIZ_LOGO", "topwiz_logo.bmp"), ("LEFTWIZ_LOGO", "leftwiz_logo.bmp"),
    ("BIG_LOGO", "big_logo.bmp"), ("USER1_BT", "user1.bmp"), ("USER2_BT", "user2.bmp"),
    ("USER3_BT", "user3.bmp"), ("WALLPAPERS", "wallpaper.jpg"),
]

# The wallpaper's left panel, header band and footer keep their size.
WALL_MARGINS = "L:201 T:64 R:8 B:56"

COLORS = [
    ("ReadMeMemoColor", "clWhite"), ("LicenseMemoColor", "clWhite"), ("SelectProgMemoColor", "clWhite"),
    ("FinishLogMemoColor", "clWhite"), ("TreeColor", "clWhite"), ("CheckListColor", "clNone"),
    ("DialogBoxColor", "clWindow"), ("DialogBoxBottompaneColor", "clBtnFace"),
    ("DialogBoxFontColor", "clWindowText"), ("DialogBoxHeaderFontColor", "$00603A1F"),
]

NAVY = "$00603A1F"
BLUE = "$00A46534"
ACCENT = "$003DA3E8"
TEXT = "$00303030"


def font(size, style=0, color=TEXT, shadow="clNone", shadow_size=0, active=NAVY, name="Tahoma",
         back="clNone", active_back="clNone"):
    return "%s,%d,%d,%s,%s,%s,%d,%s,%s" % (name, style, size, color, back, shadow, shadow_size, active,
                                           active_back)


def fonts(scale):
    s = lambda n: max(7, round(n * scale))
    return [
        ("TestModeLabelFont", font(s(9), 1, "$0040E0FF")),
        ("StageLabelFont", font(s(10), 0, "$00707070", active=NAVY)),
        ("LeftLabelFont", font(s(9), 0, TEXT)),
        ("LeftButtonFont", font(s(9), 0, TEXT, active=BLUE)),
        ("TimerLabelFont", font(s(16), 1, NAVY)),
        ("MemoLabel1Font", font(s(9), 1, NAVY)),
        ("MemoLabel2Font", font(s(9), 0, TEXT)),
        ("LabelFont", font(s(9), 0, TEXT)),
        ("SmallLabelFont", font(s(8), 0, "$00505050")),
        ("ButtonFont", font(s(9), 1, NAVY, active=BLUE)),
        ("UrlLabelFont", font(s(8), 0, "$00707070", active=BLUE)),
        ("BigLabelFont", font(s(15), 1, "clWhite", shadow=NAVY, shadow_size=1)),
        ("ReadMeMemoFont", font(s(9), 0, TEXT)),
        ("LicenseMemoFont", font(s(9), 0, TEXT)),
        ("SelectProgMemoFont", font(s(9), 0, TEXT)),
        ("FinishLogMemoFont", font(s(8), 0, TEXT, name="Courier New")),
        ("CheckListCaptionFont", font(s(10), 1, NAVY, active=ACCENT)),
        ("CheckListInfoFont", font(s(8), 0, "$00505050", active=BLUE)),
        ("TreeGroupFont", font(s(9), 1, NAVY)),
        ("TreeItemFont", font(s(9), 0, TEXT)),
        ("HintFont", font(s(8), 1, NAVY, back="clInfoBk", active="clInfoText", active_back="clInfoBk")),
        ("CommonFont", font(s(9))),
    ]


def layout(side, header, footer, row, col=246, compact=False):
    """Positions of the main window's controls for a window of any size.

    side: left panel width; header, footer: band heights; row: stage label
    pitch; col: width of the right-hand column beside the program tree;
    compact: the user buttons stand in the left panel (a narrow window has no
    room for them beside the page buttons). Offsets with '-' count from the
    right or bottom edge.

    The big logo stands in the bottom right corner of the page, beside the
    step screenshot and below the texts; a memo that fills the page covers it.
    """
    cl = col + 16          # right column's left edge, from the right
    tr = cl + 10           # program tree's right edge, from the right
    x = side + 16          # content left
    top = header + 12      # content top
    body = top + 56        # below the page description
    bot = footer + 12      # content bottom distance
    lc = 196               # the big logo's column, from the right
    pos = [
        ("MyLogo", "L:10 T:8"),
        ("BigLogo", "L:-%d B:-%d" % (lc - 20, bot)),
        ("CopyRightLabel", "L:6 B:-6 W:%d H:16" % (side - 12)),
    ]
    for i in range(5):
        pos.append(("LeftLabels%d" % i, "L:16 T:%d W:%d H:22" % (header + 24 + i * row, side - 24)))
    stages_end = header + 24 + 5 * row
    loading = stages_end + (72 + 90 if compact else 84)
    pos += [
        ("TimerCaption", "L:8 T:%d W:%d H:18" % (stages_end + 16, side - 16)),
        # Sized to its text: placed to stand centred under its caption.
        ("TimerMsg", "L:%d T:%d W:58 H:30" % ((side - 58) // 2, stages_end + 36)),
        ("TestModeLabel", "L:%d T:%d R:-110 H:16" % (x, header - 18)),
        # The loading indicator stands in the left panel, where no page puts a control.
        ("LoadingLabel", "L:8 T:%d W:%d H:18" % (loading, side - 16)),
        ("LoadingImg", "L:20 T:%d W:%d H:12" % (loading + 22, side - 40)),
        # The install page: the program's icon and text, the two bars, the
        # group, then its screenshot below.
        ("AllPrBar", "L:%d T:%d R:-16 H:14" % (x, top + 166)),
        ("AllLabel", "L:%d T:%d R:-16 H:18" % (x, top + 146)),
        ("GrpPrBar", "L:%d T:%d R:-16 H:14" % (x, top + 124)),
        ("GrpLabel", "L:%d T:%d R:-16 H:18" % (x, top + 104)),
        # Centred over the screenshot, beside the big logo.
        ("MemoLabel2", "L:%d T:%d R:-%d H:20" % (x, top + 224, lc)),
        ("MemoLabel1", "L:%d T:%d R:-%d H:32" % (x, top + 190, lc)),
        ("CaptionLabel", "L:%d T:12 R:-100 H:30" % x),
    ]
    # The welcome text is the longest: the system information stands below it.
    pos.append(("WelcomeDeskriptionLabel", "L:%d T:%d R:-16 H:116" % (x, top)))
    pos.append(("InstallDeskriptionLabel", "L:%d T:%d R:-16 H:96" % (x + 44, top)))
    for name in ("LicenseDeskriptionLabel", "PresetsDeskriptionLabel",
                 "SelectProgDeskriptionLabel", "PrepareDeskriptionLabel", "PreInstallDeskriptionLabel",
                 "PostInstallDeskriptionLabel", "FinishDeskriptionLabel"):
        pos.append((name, "L:%d T:%d R:-16 H:48" % (x, top)))
    # Two lines at most: the countdown follows right below it.
    pos.append(("RebootDeskriptionLabel", "L:%d T:%d R:-16 H:34" % (x, top)))
    pos += [
        # In a narrow window the big logo stands in the right column beside them.
        ("WelcomeSystemInfoLabel", "L:%d T:%d R:-%d H:110" % (x, top + 124, lc if compact else 16)),
        ("WelcomeSystemInfoLabel2", "L:%d T:%d R:-%d H:110" % (x, top + 124, lc if compact else 16)),
        ("ItemImage", "L:%d T:%d W:32 H:32" % (x, top)),
        ("ScrShot", "L:%d T:%d R:-%d B:-%d" % (x, top + 252, lc, bot)),
        ("PresetCheckList", "L:%d T:%d R:-16 B:-%d" % (x, body, bot)),
        ("SelectProgTree", "L:%d T:%d R:-%d B:-%d" % (x, body, tr, bot + 36)),
        ("ReadMeMemo", "L:%d T:%d R:-16 B:-%d" % (x, body, bot)),
        ("LicenseMemo", "L:%d T:%d R:-16 B:-%d" % (x, body, bot + 30)),
        # The summary beside the finish choice, as the tree beside the quick selection.
        ("SelectProgMemo", "L:%d T:%d R:-%d B:-%d" % (x, body, tr, bot)),
        # Below the reboot countdown, which shares the page with it.
        ("FinishLogMemo", "L:%d T:%d R:-16 B:-%d" % (x, body + 20, bot)),
        ("CollapseBt", "L:%d B:-%d W:24 H:24" % (x, bot + 4)),
        ("ExpandBt", "L:%d B:-%d W:24 H:24" % (x + 28, bot + 4)),
    ]
    for i in range(3):
        if compact:
            pos.append(("UserFuncBt%d" % (i + 1), "L:16 T:%d W:%d H:26" % (stages_end + 72 + 30 * i, side - 32)))
        else:
            # Each button is as wide as its caption, up to the room before the next one: the
            # second and third have the room for a long one.
            pos.append(("UserFuncBt%d" % (i + 1), "L:%d B:-14 W:%d H:28" % (x + (0, 110, 264)[i], (102, 146, 146)[i])))
    pos += [
        ("PrevBt", "R:-176 B:-14 W:110 H:28"),
        ("NextBt", "R:-16 B:-14 W:150 H:28"),
        ("LicConfirmBt", "L:%d B:-%d R:-16 H:24" % (x, bot)),
        ("FinishBt", "R:-16 B:-14 W:150 H:28"),
        ("CloseBt", "R:-10 T:10 W:24 H:24"),
        ("HelpBt", "R:-38 T:10 W:24 H:24"),
        ("TrayBt", "R:-66 T:10 W:24 H:24"),
        # The right column: the quick selection beside the tree, the finish
        # choice beside the summary.
        ("FastSelectLabel", "L:-%d T:%d R:-16 H:20" % (cl, body)),
        ("CheckAllBt", "L:-%d T:%d R:-16 H:24" % (cl, body + 24)),
        ("CheckNoneBt", "L:-%d T:%d R:-16 H:24" % (cl, body + 52)),
        ("CheckDefBt", "L:-%d T:%d R:-16 H:24" % (cl, body + 80)),
        ("CheckRebootBt", "L:-%d T:%d R:-16 H:24" % (cl, body + 24)),
        ("CheckPoweroffBt", "L:-%d T:%d R:-16 H:24" % (cl, body + 52)),
        ("CheckCloseBt", "L:-%d T:%d R:-16 H:24" % (cl, body + 80)),
        # The reboot countdown below its description; its button with the page buttons.
        ("RebootPrBar", "L:%d T:%d R:-16 H:14" % (x, top + 54)),
        ("RebootMsgLabel", "L:%d T:%d R:-16 H:18" % (x, top + 34)),
        ("NoRebootBt", "L:%d B:-14 W:200 H:28" % x),
        ("ScipBt", "R:-176 B:-14 W:110 H:28"),
        # Below the user buttons and the loading indicator of a narrow window.
        ("ProgressImg", "L:%d B:-%d" % ((side - 127) // 2, footer - (26 if compact else 8))),
    ]
    return pos


MACRO = re.compile(r"^(SKIN_TEXT|SKIN_TEXT_AS|SKIN_LIST|SKIN_DIALOG_CAPTION|SKIN_BUTTON_CAPTION)\((.*)\)\s*$")
SECTIONS = {"SKIN_DIALOG_CAPTION": "CommonConst", "SKIN_BUTTON_CAPTION": "CommonConst"}


def c_text(arg):
    """The built-in text of a table line: a wide literal or SkinAbsent."""
    arg = arg.strip()
    if arg == "SkinAbsent":
        return None
    m = re.match(r'^L"((?:[^"\\]|\\.)*)"$', arg)
    if not m:
        sys.exit("unreadable text: " + arg)
    return (m.group(1).replace("\\r\\n", "|").replace("\\n", "|").replace('\\"', '"')
            .replace("\\\\", "\\"))


def read_texts():
    """(section, key, text) in reading order; every key once, with an English text."""
    if not os.path.exists(TEXTS):
        sys.exit("missing " + TEXTS)
    entries, seen = [], set()

    def add(section, key, text):
        if (section, key) in seen:
            return
        # An English text of our own wins over a built-in placeholder.
        text = skin_texts.TEXTS.get((section, key), text)
        if text is None:
            sys.exit("no English text for %s/%s" % (section, key))
        seen.add((section, key))
        entries.append((section, key, text))

    for line in open(TEXTS, encoding="utf-8"):
        m = MACRO.match(line.strip())
        if not m:
            continue
        kind = m.group(1)
        args = [a.strip() for a in re.split(r",\s*(?=(?:[^\"]*\"[^\"]*\")*[^\"]*$)", m.group(2))]
        if kind == "SKIN_TEXT":
            add(args[0], args[1], c_text(args[2]))
        elif kind == "SKIN_TEXT_AS":
            add(args[0], args[2], c_text(args[3]))
        elif kind == "SKIN_LIST":
            for i in range(int(args[2]), int(args[3]) + 1):
                add(args[0], args[1] + str(i), skin_texts.list_text(args[0], args[1], i))
        else:
            add(SECTIONS[kind], args[1], c_text(args[2]))
    return entries


def section(out, name, pairs):
    out.append("[%s]" % name)
    for k, v in pairs:
        out.append("%s=%s" % (k, v))
    out.append("")


def main():
    out = ["; Zelvar default skin. Written by tools/make_skin_ini.py; pictures by tools/draw_pictures.py.", ""]
    section(out, "Common_Info", COMMON_INFO)
    section(out, "Interface", INTERFACE)
    section(out, "Sound", SOUND)
    texts = read_texts()
    for name in ("ProcessForm", "CommonConst", "ConfigForm", "LogConst"):
        section(out, name, [(k, v) for s, k, v in texts if s == name])
    header = [("AliasSection", "")] + PICTURES + [("WallMargins", WALL_MARGINS)] + COLORS
    section(out, "Skinset_DEFxDEF", header + fonts(1.0) + layout(200, 64, 56, 34))
    # A small screen: the same pictures, smaller type and a tighter stage list.
    section(out, "Skinset_640x480", header + fonts(0.9) + layout(200, 64, 56, 28, col=180, compact=True))
    # Common sizes that need nothing of their own.
    section(out, "Skinset_1024x768", [("AliasSection", "Skinset_DEFxDEF")])
    text = "\r\n".join(out)
    try:
        data = text.encode("ascii")
    except UnicodeEncodeError:
        data = b"\xff\xfe" + text.encode("utf-16-le")
    with open(os.path.join(SKIN, "skin.ini"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
