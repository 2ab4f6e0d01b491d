#!/bin/sh
# tools/lint passes on a clean folder and fails on a planted process word
# and on a misformatted line.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/.clang-format" "$work/"
printf 'int Add(int a, int b) { return a + b; }\n' > "$work/ok.cpp"
"$root/tools/lint" "$work" || { echo "clean folder refused"; exit 1; }

expect_fail() {
  if "$root/tools/lint" "$work" 2>/dev/null; then echo "not caught: $1"; exit 1; fi
  rm -f "$work/planted.cpp" "$work/planted.txt"
}
printf '// As the Part says.\n' > "$work/planted.cpp"; expect_fail "Part in a comment"
printf 'struct TItemSpec {};\n' > "$work/planted.cpp"; expect_fail "Spec in a name"
printf '# per the spec\n' > "$work/planted.txt"; expect_fail "spec in a build file"
printf 'int  Bad( int a ){return a;}\n' > "$work/planted.cpp"; expect_fail "misformatted line"
"$root/tools/lint" "$work"
echo "lint: ok"
