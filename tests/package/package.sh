#!/usr/bin/env bash
# Builds the Debian package from the install rules of the finished build (no
# rebuild), unpacks it into a temporary root (nothing is installed on this
# machine), checks its files against the install rules and its dependencies,
# checks it with lintian (no errors, no warnings) and its manual pages against
# the programs' --help, then runs the unpacked program as an ordinary user
# under Xvfb: it shows its window, keeps its files in that user's data folder,
# answers a second start, and leaves the unpacked tree exactly as it was.
# Usage: package.sh <build folder> <source folder> <output folder>
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
out=$3
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/k3pkg.XXXXXX")
chmod 755 "$work"   # the ordinary user must reach the unpacked program
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# 1. The package, and what the install rules lay out by themselves.
(cd "$build" && cpack -G DEB -B "$work/cpack") >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/cpack/*.deb)
cp "$deb" "$out/"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
DESTDIR="$work/staged" cmake --install "$build" --prefix /usr >"$out/install.log"
root=$work/root
dpkg-deb -x "$deb" "$root"
chmod 755 "$root"
(cd "$work/staged" && find . ! -type d | sort) >"$out/installed.txt"
(cd "$root" && find . ! -type d | sort) >"$out/packaged.txt"
diff -u "$out/installed.txt" "$out/packaged.txt" || fail "the package holds other files than the install rules"

# 2. The layout: program, read-only data, seed of the user's files, desktop files, udev rule.
expect=(usr/bin/k3config
        usr/share/applications/k3config.desktop
        usr/share/icons/hicolor/scalable/apps/k3config.svg
        usr/lib/udev/rules.d/70-k3-keyboard.rules
        usr/share/doc/k3config/copyright
        usr/libexec/k3config/update/UX318.exe
        usr/share/k3config/modules/update/UX318.exe
        usr/share/k3config/modules/img/skin1/background.png
        usr/share/k3config/modules/img/skin2/background.png
        usr/share/k3config/seed/setting/apConfig.bin
        usr/share/k3config/seed/setting/p1.bin
        usr/share/k3config/seed/setting/p10.bin
        "usr/share/k3config/seed/macro/Macro. 001.bin")
for f in HWDef.bin KeyCodeDef.bin pD.bin apConfigD.bin; do expect+=("usr/share/k3config/modules/setting/$f"); done
for f in 00.mp3 01.wav 02.wav 03.wav 04.wav; do expect+=("usr/share/k3config/modules/media/$f"); done
for f in "$src"/data/i18n/lang_*.ini; do expect+=("usr/share/k3config/modules/i18n/$(basename "$f")"); done
for f in "${expect[@]}"; do [ -e "$root/$f" ] || fail "missing $f"; done
[ -x "$root/usr/bin/k3config" ] || fail "k3config is not executable"
# Nothing of the build tree's own: test programs, the simulated keyboard, a user's files.
if grep -E -- '-sim$|k3sim|/tst_|/bench_|\.a$|/include/|/modules/setting/(apConfig|p[0-9]+)\.bin$|/modules/macro/' \
        "$out/packaged.txt"; then
    fail "files that do not belong in the package"
fi
cmp "$root/usr/lib/udev/rules.d/70-k3-keyboard.rules" "$src/packaging/linux/70-k3-keyboard.rules"
grep -qx 'Exec=k3config' "$root/usr/share/applications/k3config.desktop" || fail "desktop entry does not start k3config"
grep -qx 'Icon=k3config' "$root/usr/share/applications/k3config.desktop" || fail "desktop entry names another icon"
# The program's app id (Wayland) and X11 window class name the entry.
grep -qx 'StartupWMClass=k3config' "$root/usr/share/applications/k3config.desktop" || fail "desktop entry without StartupWMClass"

# Debian's own checks: no error and no warning.
if command -v lintian >/dev/null; then
    lintian --allow-root "$deb" >"$out/lintian.txt" 2>&1 || true
    cat "$out/lintian.txt"
    ! grep -E '^[EW]: ' "$out/lintian.txt" || fail "lintian reports errors or warnings"
    echo "lintian: no errors, no warnings"
else
    fail "lintian is not installed (scripts/setup-deps.sh installs it)"
fi
for f in usr/share/doc/k3config/copyright usr/share/doc/k3config/changelog.gz \
         usr/share/man/man1/k3config.1.gz usr/share/man/man1/k3ctl.1.gz; do
    [ -f "$root/$f" ] || fail "missing $f"
done
grep -qx 'License: GPL-3.0-or-later' "$root/usr/share/doc/k3config/copyright" || fail "copyright names another licence"
# The manual pages say what --help says: every option and command it lists.
man_text() { MANWIDTH=200 man -l "$root/usr/share/man/man1/$1.1.gz" 2>/dev/null | tr -s ' '; }
help_words() { grep -oE -- "$2" <<<"$1" | sort -u; }
k3config_help=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/k3config" --help 2>/dev/null)
k3ctl_help=$("$root/usr/bin/k3ctl" --help)
# Each page is rendered once: grep -q stops reading early, and under pipefail
# the renderer's broken pipe would read as a missing word.
k3config_man=$(man_text k3config)
k3ctl_man=$(man_text k3ctl)
for word in $(help_words "$k3config_help" '--[a-z-]+'); do
    grep -q -- "$word" <<<"$k3config_man" || fail "k3config.1 lacks $word"
done
for word in $(help_words "$k3ctl_help" '--[a-z-]+') \
            $(sed -n '/^Commands:/,/^$/p' <<<"$k3ctl_help" | awk 'NF {print $1}' | grep -v Commands:); do
    grep -qw -- "$word" <<<"$k3ctl_man" || fail "k3ctl.1 lacks $word"
done
echo "manual pages: every option and command of --help"

# 3. Dependencies: the shared libraries, plus the Qt Quick modules and GStreamer
# plugins loaded at run time; every one a package that exists (this machine has them).
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libhidapi-hidraw0 libqt6quickwidgets6 libqt6multimedia6 qml6-module-qtquick \
         qml6-module-qtqml-workerscript gstreamer1.0-plugins-good; do
    [[ ", $depends," == *", $p"[\ ,]* ]] || fail "Depends lacks $p"
done
IFS=',' read -ra parts <<<"$depends"
for part in "${parts[@]}"; do
    name=$(echo "$part" | sed 's/(.*//; s/|.*//' | xargs)
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' \
        || fail "dependency $name is not a package installed here"
done

# 4. The unpacked program as an ordinary user (nobody when we are root).
snapshot() {
    (cd "$root" && find . -printf '%p %y %m %U %G %s %l\n' | sort
     cd "$root" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
}
snapshot >"$out/tree.before"
home=$work/home
mkdir -p "$home/run"
chmod 700 "$home/run"
runas=""
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$home"
    runas="setpriv --reuid=nobody --regid=nogroup --clear-groups"
fi
export ROOT=$root HOMEDIR=$home OUT=$out RUNAS=$runas
xvfb-run -a -s "-ac -screen 0 1280x800x24" bash -s <<'INNER' || fail "the unpacked program"
set -uo pipefail
run() {
    exec $RUNAS env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$HOMEDIR" \
        XDG_DATA_HOME="$HOMEDIR/.local/share" XDG_CONFIG_HOME="$HOMEDIR/.config" \
        XDG_CACHE_HOME="$HOMEDIR/.cache" XDG_RUNTIME_DIR="$HOMEDIR/run" \
        QT_LOGGING_RULES="qt.multimedia*=false;k3.instance.info=true" "$ROOT/usr/bin/k3config" "$@"
}
run >"$OUT/program.log" 2>&1 &
pid=$!
trap 'kill -KILL $pid 2>/dev/null' EXIT
wid=""
for i in $(seq 1 150); do
    wid=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1) && [ -n "$wid" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
[ -n "$wid" ] || { echo "no window"; cat "$OUT/program.log"; exit 1; }
echo "window $wid: $(xdotool getwindowname "$wid")"
sleep 4
import -window root "$OUT/window.png" || true
# A second start hands over to the first and leaves with 0.
timeout 20 bash -c "$(declare -f run); run" >"$OUT/second.log" 2>&1
rc=$?
[ $rc -eq 0 ] || { echo "second start: exit $rc"; cat "$OUT/second.log"; exit 1; }
grep -q 'raise requested' "$OUT/program.log" || { echo "the first copy was not asked to raise"; exit 1; }
kill -0 $pid || { echo "the first copy is gone"; exit 1; }
kill -TERM $pid
wait $pid
rc=$?
trap - EXIT
[ $rc -eq 0 ] || { echo "exit code $rc"; cat "$OUT/program.log"; exit 1; }
INNER
snapshot >"$out/tree.after"
diff -u "$out/tree.before" "$out/tree.after" || fail "the unpacked tree changed"

# 5. The user's own files, in the user's data folder, linked to the shipped data.
user=$home/.local/share/k3config/modules
for f in setting/apConfig.bin setting/p1.bin setting/p10.bin "macro/Macro. 001.bin"; do
    [ -f "$user/$f" ] && [ ! -L "$user/$f" ] || fail "user file $f missing"
    [ -z "$runas" ] || [ "$(stat -c %U "$user/$f")" = nobody ] || fail "$f not the user's"
done
for f in setting/HWDef.bin i18n img media update; do
    [ -L "$user/$f" ] || fail "$f is not a link to the shipped data"
    case $(readlink "$user/$f") in "$root"/usr/share/k3config/modules/*) ;; *) fail "$f links elsewhere";; esac
done
[ -x "$user/update/UX318.exe" ] || fail "the updater is not reachable as modules/update/UX318.exe"
echo "user folder:"
(cd "$user" && find . -maxdepth 2 | sort | head -40)
echo "ok"
