#!/usr/bin/env bash
# cmake --install into a temporary prefix: the files land in the usual places, the menu entry
# is valid, and the installed game runs from there on the installed assets (headless, a
# screenshot), with its version.
# Usage: InstallTest.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/duoplay-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }

for f in bin/duoplay share/duoplay/assets/ui/logo.svg share/duoplay/assets/config/remote-config.json \
         share/applications/duoplay.desktop share/icons/hicolor/scalable/apps/duoplay.svg; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/duoplay" ] || fail "bin/duoplay is not executable"
[ -L "$prefix/share/duoplay/assets" ] && fail "the installed assets are a link into the build"
for size in 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/duoplay.png
  [ -f "$png" ] || fail "no $size px icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the $size px icon is ${w}x${h}"
done
desktop-file-validate "$prefix/share/applications/duoplay.desktop" || fail "desktop-file-validate"

out=$("$prefix/bin/duoplay" --version)
[ "$out" = "duoplay $version" ] || fail "--version printed '$out'"

# Started from elsewhere, with the build and source trees out of its way: the start-up screen
# and the main menu draw from the installed assets without a single missing picture.
cd "$work"
cat >run.txt <<SCRIPT
1.0 screenshot $work/startup.png
8.0 screenshot $work/menu.png
8.5 quit
SCRIPT
"$prefix/bin/duoplay" --headless --script run.txt --data-dir "$work/data" --trace trace.jsonl \
  >/dev/null 2>"$work/err.txt" || { cat "$work/err.txt"; fail "the installed game did not run"; }
[ -s startup.png ] && [ -s menu.png ] || fail "no screenshots"
grep -q '"kind":"scene".*"name":"MainMenu"' trace.jsonl || fail "the main menu did not load"
if grep '"level":"\(error\|warning\)"' trace.jsonl; then fail "the installed run logged the lines above"; fi

# The assets really come from the prefix: without them the same run misses its pictures.
mv "$prefix/share/duoplay/assets" "$work/moved"
"$prefix/bin/duoplay" --headless --script run.txt --data-dir "$work/data2" --trace bare.jsonl \
  >/dev/null 2>&1 || true
grep -q '"level":"error"' bare.jsonl || fail "a run without the installed assets logged no error"
echo "install: ok"
