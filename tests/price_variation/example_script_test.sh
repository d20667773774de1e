#!/bin/sh
# The README's script-tool example, run as printed on a scratch demo: the demo
# built by var_make_demo in ~/.local/share/variaciones/demo of a scratch home,
# then the example script over sale list 2 from the source tree.
#   example_script_test.sh <var_make_demo> <vastrelo_script> <source folder>
# Under VAR_TEST_CONVENTION=comma the workstation is a Spanish one.
set -eu
MAKE_DEMO=$1
SCRIPT_TOOL=$2
SOURCE=$3
WORK=$(mktemp -d "${TMPDIR:-/tmp}/var-example-script.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$WORK/run.log" ] && cat "$WORK/run.log" >&2; exit 1; }

export HOME="$WORK/home"
mkdir "$HOME"
unset VAR_DATA_DIR VAR_DATASOURCES XDG_DATA_HOME
if [ "${VAR_TEST_CONVENTION:-default}" = comma ]; then
  export LANG=es_AR.UTF-8 LC_ALL= LC_NUMERIC=
fi
cd "$SOURCE"

"$MAKE_DEMO" ~/.local/share/variaciones/demo > "$WORK/demo.log" 2>&1 || { cat "$WORK/demo.log" >&2; fail "var_make_demo"; }
status=0
VAR_PASSWORD=admin "$SCRIPT_TOOL" --datasources ~/.local/share/variaciones/demo/datasources.ini \
  --data-dir ~/.local/share/variaciones/demo \
  --command-line "@Server=LOCAL;@DbName=OSTRANA;@Usuario=ADMIN;@ParametroAdicional=2|V;" \
  examples/vastrelo_script/lista_venta_10.txt > "$WORK/run.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "vastrelo_script ended with $status"
grep -q '^MENSAJE: Atención!: Esta por aplicar una variacion del 10% a todos los articulos' "$WORK/run.log" \
  || fail "no confirmation of 10 %"
# The README quotes the count.
grep -q '^MENSAJE: Aviso al operador: Se actualizaron correctamente 146 registros\. -> OK$' "$WORK/run.log" \
  || fail "not the 146 rows the README names"
grep -q '^AVISO: FINALIZADO$' "$WORK/run.log" || fail "the run did not finish"
grep -q '^LblTitulo = Variaciones sobre la lista *2 LISTA MAYORISTA$' "$WORK/run.log" || fail "not sale list 2"
echo "ok"
