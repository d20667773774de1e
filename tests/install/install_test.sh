#!/bin/sh
# Installs the build into a temporary prefix and runs the installed program
# from there, away from the source and build trees:
#   install_test.sh <build folder> [<prefix>]
# With a prefix, the program already installed there (package_test.sh's) is
# checked instead; the test leaves nothing of its own in it.
# --help; the menu's entry on a workstation without configuration, which must
# show the first-start message; then the demo's entry without a display
# (offscreen), logged in from the command line: it must build the demo from
# the installed schema and write its access-log row. The program is then
# stopped. The installed program writes nothing beside its executable, even
# where it may (the prefix is the test's own).
set -eu
BUILD=$1
INSTALLED=${2:-}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/var-install.XXXXXX")
PID=""
MARKER=""
finish() {
  if [ -n "$PID" ]; then kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; fi
  [ -n "$MARKER" ] && rm -f "$MARKER"
  cd /
  rm -rf "$WORK"
}
trap finish EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$WORK/run.log" ] && cat "$WORK/run.log" >&2; exit 1; }

if [ -n "$INSTALLED" ]; then
  PREFIX=$INSTALLED
else
  PREFIX="$WORK/prefix"
  cmake --install "$BUILD" --prefix "$PREFIX" > "$WORK/install.log" || { cat "$WORK/install.log" >&2; fail "cmake --install"; }
fi

EXE="$PREFIX/bin/variaciones"
[ -x "$EXE" ] || fail "no bin/variaciones"
[ -f "$PREFIX/share/variaciones/schema/pos/00_metadata.sql" ] || fail "no installed schema"
[ -d "$PREFIX/share/variaciones/schema/demo/main" ] || fail "no installed demo data"
MODULE=$(find "$PREFIX/lib" -name var_sqlite_ci.so -path '*/variaciones/*' | head -n 1)
[ -n "$MODULE" ] || fail "no collation module under lib/.../variaciones"
ENTRY="$PREFIX/share/applications/variaciones.desktop"
DEMO_ENTRY="$PREFIX/share/applications/variaciones-demo.desktop"
[ -f "$ENTRY" ] || fail "no desktop entry"
grep -qx 'Exec=variaciones' "$ENTRY" || fail "the desktop entry does not start variaciones"
[ -f "$DEMO_ENTRY" ] || fail "no desktop entry for the demo"
grep -qx 'Exec=variaciones --demo' "$DEMO_ENTRY" || fail "the demo's desktop entry does not start variaciones --demo"
grep -qx 'Name=Variaciones de Precios (demostración)' "$DEMO_ENTRY" || fail "the demo's desktop entry has another name"
for e in "$ENTRY" "$DEMO_ENTRY"; do
  ICON=$(sed -n 's/^Icon=//p' "$e")
  [ -n "$(find "$PREFIX/share/icons/hicolor" -path "*/apps/$ICON.*")" ] || fail "no icon '$ICON' under share/icons/hicolor"
done
BIN_BEFORE=$(ls -A "$PREFIX/bin")
# The installed collation module loads into the sqlite3 shell (a sanitizer
# build's module needs the sanitizer's run-time first, which the shell lacks).
if ! ldd "$MODULE" 2>/dev/null | grep -q libasan; then
  same=$(sqlite3 :memory: -cmd ".load $MODULE" "SELECT 'a' = 'A  ' COLLATE CI_AS") || fail "the collation module does not load"
  [ "$same" = 1 ] || fail "the collation module does not compare as CI_AS"
fi

# A table only the installed demo data makes: the demo must be built from it.
MARKER="$PREFIX/share/variaciones/schema/demo/main/99_prueba_instalacion.sql"
echo "CREATE TABLE Prueba_Instalacion (Id INT);" > "$MARKER"

# A bare environment, run from a folder of its own. The background run goes
# through "timeout": stopping it stops the program, and the program ends by
# itself should this script be killed first.
HOMEDIR="$WORK/home"
mkdir -p "$HOMEDIR/runtime"
chmod 700 "$HOMEDIR/runtime"
cd "$HOMEDIR"
# The menu runs an entry's Exec line with the prefix's bin folder on PATH.
ENV_PATH="$PREFIX/bin:/usr/bin:/bin"
run() {
  env -i PATH="$ENV_PATH" HOME="$HOMEDIR" XDG_DATA_HOME="$HOMEDIR/data" \
    XDG_RUNTIME_DIR="$HOMEDIR/runtime" QT_QPA_PLATFORM=offscreen "$@"
}
exec_of() { sed -n 's/^Exec=//p' "$1"; }

run "$EXE" --help > "$WORK/help.txt" || fail "variaciones --help"
grep -q '^Uso: variaciones' "$WORK/help.txt" || fail "variaciones --help printed no usage"

# No data-source map anywhere: the first-start message (it waits for its OK),
# naming the map in the per-user program folder.
# shellcheck disable=SC2046
run timeout -k 5 240 $(exec_of "$ENTRY") > "$WORK/run.log" 2>&1 &
PID=$!
i=0
until grep -qs 'No hay ninguna base de datos configurada' "$WORK/run.log"; do
  kill -0 "$PID" 2>/dev/null || fail "the program ended without the first-start message"
  [ $i -lt 600 ] || fail "no first-start message"
  sleep 0.1
  i=$((i + 1))
done
grep -qF "$HOMEDIR/data/variaciones/datasources.ini" "$WORK/run.log" || fail "the message does not name the per-user map"
grep -qF 'variaciones --demo' "$WORK/run.log" || fail "the message does not tell how to open the demo"
kill "$PID" 2>/dev/null || true
wait "$PID" 2>/dev/null || true
PID=""

DEMO="$HOMEDIR/data/variaciones/demo"
# shellcheck disable=SC2046
run timeout -k 5 240 $(exec_of "$DEMO_ENTRY") "@Server=LOCAL;@DbName=OSTRANA;@Usuario=ADMIN;@Password=admin;" \
  > "$WORK/run.log" 2>&1 &
PID=$!
rows=""
i=0
while [ $i -lt 1200 ]; do
  kill -0 "$PID" 2>/dev/null || fail "the program ended during start-up"
  # The map is written once every database is built: reading earlier would
  # lock a file the build is still writing.
  if [ -f "$DEMO/datasources.ini" ]; then
    rows=$(sqlite3 -cmd ".timeout 2000" "$DEMO/OSTRANA.db" \
      "SELECT Usuario || '|' || Formulario FROM Control_Acceso" 2>/dev/null || true)
    [ -n "$rows" ] && break
  fi
  sleep 0.1
  i=$((i + 1))
done
[ "$rows" = "ADMIN|VARIACIONES" ] || fail "no access-log row of the demo's start-up (got '$rows')"
marker=$(sqlite3 "$DEMO/OSTRANA.db" "SELECT count(*) FROM sqlite_master WHERE name = 'Prueba_Instalacion'")
[ "$marker" = 1 ] || fail "the demo was not built from the installed schema"
grep -qF "$DEMO" "$WORK/run.log" || fail "the program did not name its demo folder"
[ "$(ls -A "$PREFIX/bin")" = "$BIN_BEFORE" ] || fail "the program wrote beside its executable: $(ls -A "$PREFIX/bin")"
echo "installed into $PREFIX; --help, the first-start message and the demo's start-up ran from there"
