#!/bin/bash
# The platform routines in a throw-away 32-bit prefix (32-bit Windows).
# Usage: win32_test.sh SYSTEM_TESTS
set -u
winerun="$ZELVAR_SOURCE/tools/winerun"
prefix="$ZELVAR_BUILD/tests/system/win32-prefix"
cleanup() {
  "$winerun" --win32 --prefix "$prefix" --stop >/dev/null 2>&1
  rm -rf "$prefix" "$prefix".*
}
cleanup
trap cleanup EXIT
export ZELVAR_WINE_KEEP=0 ZELVAR_EXPECT_WIN32=1
"$winerun" --win32 --prefix "$prefix" "$1" --gtest_filter='SystemInfo.PlatformAndRights'
