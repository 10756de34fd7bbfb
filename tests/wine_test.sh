#!/usr/bin/env bash
# Runs the Windows build under Wine with a Russian system locale and compares
# it with the Unix build: the Cyrillic texts must arrive in code page 866,
# every line must end in CR LF, and the sample points and printed values
# must be those of the Unix build, on the uniform grid, on nodes of a file
# and with periodic ends. The error lines (S3=, S3H=, S2= and the
# means) are left out of that comparison: the Windows runtime's sine may
# differ from the C library's in the last bit, and only they show it. Then
# the same under an English system locale, whose OEM code page (437) has no
# Cyrillic: redirected, the Russian texts must arrive in UTF-8; and with
# --lang=en in English.
#
# Usage: tests/wine_test.sh UNIX_PROGRAM WINDOWS_PROGRAM
set -uo pipefail

unix_program=$1
windows_program=$2

WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX" "$work"' EXIT

passed=0
failed=0
check() {  # check NAME CONDITION-COMMAND...
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
  fi
}

run_windows() {  # run_windows INPUT OUT ERR
  printf '%s\n' "$1" | timeout 300 wine "$windows_program" >"$2" 2>"$3"
}

# What may differ between the two runtimes' sines is dropped.
values_only() { grep -avE '^(S3|S3H|S2|S3e|S3He|S2e)='; }

# ---- Code page and line ends --------------------------------------------------
run_windows "5 0 0.5" "$work/raw" "$work/err"
status=$?
check "exit status 0" test "$status" -eq 0
# "*** Сплайны ***" in code page 866, then CR LF.
printf '*** \221\257\253\240\251\255\353 ***\r\n' >"$work/title"
check "title in code page 866" cmp -s "$work/title" <(head -n 1 "$work/raw")
lines=$(wc -l <"$work/raw")
crlf_lines=$(grep -ac $'\r$' "$work/raw")
check "every line ends in CR LF ($crlf_lines of $lines)" test "$lines" -gt 0 -a "$crlf_lines" -eq "$lines"

# ---- The same figures as the Unix build ---------------------------------------
for grid in "5 0 0.5" "5 0 0.1" "2 0 1" "3 0 1" "5 1 0.5" "10 -1.7 0.3" "50 -3 0.13"; do
  run_windows "$grid" "$work/win" "$work/err"
  iconv -f CP866 -t UTF-8 "$work/win" | tr -d '\r' | values_only >"$work/win.txt"
  printf '%s\n' "$grid" | "$unix_program" | values_only >"$work/unix.txt"
  check "grid $grid: same sample points and values" diff -u "$work/unix.txt" "$work/win.txt"
done

# ---- The grid as arguments: no prompts, no key wait ----------------------------
timeout 300 wine "$windows_program" 5 -2.5 0.5 </dev/null >"$work/win" 2>"$work/err"
status=$?
check "argument run exit status 0" test "$status" -eq 0
iconv -f CP866 -t UTF-8 "$work/win" | tr -d '\r' | values_only >"$work/win.txt"
"$unix_program" 5 -2.5 0.5 | values_only >"$work/unix.txt"
check "argument run: same output as the Unix build" diff -u "$work/unix.txt" "$work/win.txt"
timeout 300 wine "$windows_program" 5 0 </dev/null >"$work/out" 2>"$work/err"
status=$?
check "usage error exit status 2" test "$status" -eq 2
check "usage error on standard error in code page 866" \
  test "$(iconv -f CP866 -t UTF-8 "$work/err" | tr -d '\r')" = \
  "Ошибка: сетку задают три числа N x0 h или ни одного, а дано чисел: 2; справка: splines --help"

# ---- --orders and --plot --------------------------------------------------------
windows_path=$(cd "$(dirname "$windows_program")" && pwd)/$(basename "$windows_program")
(cd "$work" && timeout 300 wine "$windows_path" --orders --plot picture.svg 5 0 0.5 \
  </dev/null >"$work/win" 2>"$work/err")
status=$?
check "--orders --plot exit status 0" test "$status" -eq 0
check "order study header in code page 866" \
  grep -qF "$(printf '%s' 'Порядок точности на отрезке [0, 2]:' | iconv -f UTF-8 -t CP866)" "$work/win"
check "picture written" test -s "$work/picture.svg"
check "picture parses" xmllint --noout "$work/picture.svg"
check "picture holds the four curves" \
  test "$(grep -cE 'id="curve-(F|S3|S3H|S2)"' "$work/picture.svg")" -eq 4

# The deep study, its finer rows sampled on several threads: the same table.
timeout 300 wine "$windows_program" --orders=8 5 0 0.5 </dev/null >"$work/win" 2>"$work/err"
status=$?
check "--orders=8 exit status 0" test "$status" -eq 0
tr -d '\r' <"$work/win" | tail -n 8 >"$work/win.txt"
"$unix_program" --orders=8 5 0 0.5 | tail -n 8 >"$work/unix.txt"
check "--orders=8: the same eight rows as the Unix build" diff -u "$work/unix.txt" "$work/win.txt"

# A typed function: the same figures, and its refusal in code page 866.
timeout 300 wine "$windows_program" --function "1/(1+25*x^2)" 11 -1 0.2 </dev/null >"$work/win" 2>"$work/err"
status=$?
check "--function exit status 0" test "$status" -eq 0
iconv -f CP866 -t UTF-8 "$work/win" | tr -d '\r' | values_only >"$work/win.txt"
"$unix_program" --function "1/(1+25*x^2)" 11 -1 0.2 | values_only >"$work/unix.txt"
check "--function: same output as the Unix build" diff -u "$work/unix.txt" "$work/win.txt"
timeout 300 wine "$windows_program" --function "log(x)" 5 -1 0.5 </dev/null >"$work/out" 2>"$work/err"
status=$?
check "undefined function exit status 1" test "$status" -eq 1
check "undefined function: nothing on standard output" test ! -s "$work/out"
check "undefined function on standard error in code page 866" \
  test "$(iconv -f CP866 -t UTF-8 "$work/err" | tr -d '\r')" = "Ошибка: f(x) не определена при x = -1"

# ---- Nodes of a file and periodic ends ------------------------------------------
printf '0\n0.3\n0.5\n# a comment\n1.1\n1.6\n2\n' >"$work/nodes.txt"
(cd "$work" && timeout 300 wine "$windows_path" --nodes nodes.txt </dev/null >"$work/win" 2>"$work/err")
status=$?
check "--nodes exit status 0" test "$status" -eq 0
iconv -f CP866 -t UTF-8 "$work/win" | tr -d '\r' | values_only >"$work/win.txt"
"$unix_program" --nodes "$work/nodes.txt" | values_only >"$work/unix.txt"
check "--nodes: same output as the Unix build" diff -u "$work/unix.txt" "$work/win.txt"
timeout 300 wine "$windows_program" --ends=periodic -f "x*(1-x)" 5 0 0.25 </dev/null \
  >"$work/win" 2>"$work/err"
status=$?
check "--ends=periodic exit status 0" test "$status" -eq 0
iconv -f CP866 -t UTF-8 "$work/win" | tr -d '\r' >"$work/win.txt"
"$unix_program" --ends=periodic -f "x*(1-x)" 5 0 0.25 >"$work/unix.txt"
check "--ends=periodic: the same run as the Unix build" diff -u "$work/unix.txt" "$work/win.txt"
timeout 300 wine "$windows_program" --ends=periodic -f "x^2" 3 0 1 </dev/null >"$work/out" 2>"$work/err"
status=$?
check "--ends=periodic refusal exit status 1" test "$status" -eq 1
check "--ends=periodic refusal on standard error in code page 866" \
  test "$(iconv -f CP866 -t UTF-8 "$work/err" | tr -d '\r')" = \
  "Ошибка: для --ends=periodic функция должна принимать на обоих концах одно значение (с точностью 1e-9 от наибольшего |f| или |f'|*h в узлах, h - ширина отрезка у узла), а f(0) = 0, f(2) = 4"

# ---- --csv and --json ------------------------------------------------------------
# The files' bytes: LF line ends, to a file and to standard output alike, and
# the columns that no sine decides (x, and the nodes) as the Unix build has them.
(cd "$work" && timeout 300 wine "$windows_path" --csv run.csv --json run.json --orders 5 0 0.5 \
  </dev/null >"$work/win" 2>"$work/err")
status=$?
check "--csv --json exit status 0" test "$status" -eq 0
check "CSV without CR" test "$(grep -ac $'\r' "$work/run.csv")" -eq 0
check "JSON without CR" test "$(grep -ac $'\r' "$work/run.json")" -eq 0
timeout 300 wine "$windows_program" --csv - --orders 5 0 0.5 </dev/null >"$work/out" 2>"$work/err"
check "--csv - writes the file's bytes" cmp -s "$work/out" "$work/run.csv"
timeout 300 wine "$windows_program" --json - --orders 5 0 0.5 </dev/null >"$work/out" 2>"$work/err"
check "--json - writes the file's bytes" cmp -s "$work/out" "$work/run.json"
"$unix_program" --csv "$work/unix.csv" --json "$work/unix.json" --orders 5 0 0.5 >/dev/null
check "CSV: the sample points of the Unix build" \
  cmp -s <(cut -d, -f1 "$work/run.csv") <(cut -d, -f1 "$work/unix.csv")
check "JSON: the nodes of the Unix build" \
  cmp -s <(sed -n '/"nodes"/,/]/p' "$work/run.json") <(sed -n '/"nodes"/,/]/p' "$work/unix.json")

# Two outputs that are one file, by another spelling, a hard link or only a
# case apart: a usage error before anything is written. Devices are shared.
echo kept >"$work/old.txt"
ln "$work/old.txt" "$work/hard.txt"
mkdir "$work/sub"
for pair in "--csv same.out --json same.out" "--csv new.out --plot sub\\..\\NEW.OUT" \
            "--plot hard.txt --json .\\old.txt"; do
  # shellcheck disable=SC2086
  (cd "$work" && timeout 300 wine "$windows_path" --lang=en $pair 5 0 0.5 \
    </dev/null >"$work/out" 2>"$work/err")
  status=$?
  check "$pair: usage error exit status 2" test "$status" -eq 2
  check "$pair: nothing written" test ! -s "$work/out" -a ! -e "$work/same.out" -a ! -e "$work/new.out"
  check "$pair: the message names both" grep -q "are one and the same file" "$work/err"
done
check "the linked file kept" test "$(cat "$work/old.txt")" = kept
timeout 300 wine "$windows_program" --csv NUL --json nul 5 0 0.5 </dev/null >"$work/out" 2>"$work/err"
status=$?
check "--csv NUL --json nul exit status 0" test "$status" -eq 0

# ---- A refusal ----------------------------------------------------------------
run_windows "1 0 0.5" "$work/out" "$work/err"
status=$?
check "refusal exit status 1" test "$status" -eq 1
check "refusal on standard error in code page 866" \
  test "$(iconv -f CP866 -t UTF-8 "$work/err" | tr -d '\r')" = \
  "Ошибка: кол-во узлов должно быть целым числом от 2 до 50"

# ---- Every character of the texts in code page 866 ------------------------------
# The help holds nearly every letter the texts use; its bytes must be what
# the Unix build's help becomes in code page 866 (those of CharToOemA).
timeout 300 wine "$windows_program" --help </dev/null >"$work/win" 2>"$work/err"
status=$?
check "--help exit status 0" test "$status" -eq 0
tr -d '\r' <"$work/win" >"$work/win.txt"
"$unix_program" --help | iconv -f UTF-8 -t CP866 >"$work/unix.txt"
check "--help: the Unix build's help in code page 866" cmp -s "$work/unix.txt" "$work/win.txt"

# ---- An English system: no Cyrillic in its code pages ---------------------------
run_english() {  # run_english INPUT OUT ERR [ARGUMENT...]
  local input=$1 out=$2 err=$3
  shift 3
  printf '%s\n' "$input" |
    LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 timeout 300 wine "$windows_program" "$@" >"$out" 2>"$err"
}
run_english "5 0 0.5" "$work/win" "$work/err"
status=$?
check "English system: exit status 0" test "$status" -eq 0
tr -d '\r' <"$work/win" | values_only >"$work/win.txt"
printf '5 0 0.5\n' | "$unix_program" | values_only >"$work/unix.txt"
check "English system: the Russian texts in UTF-8, the same run" diff -u "$work/unix.txt" "$work/win.txt"
run_english "" "$work/out" "$work/err" --function "sqrt(x)" 5 0 0.5
status=$?
check "English system: refusal exit status 1" test "$status" -eq 1
check "English system: refusal on standard error in UTF-8" \
  test "$(tr -d '\r' <"$work/err")" = "Ошибка: f'(x) не определена при x = 0"
run_english "" "$work/win" "$work/err" --help
tr -d '\r' <"$work/win" >"$work/win.txt"
"$unix_program" --help >"$work/unix.txt"
check "English system: --help in UTF-8" cmp -s "$work/unix.txt" "$work/win.txt"

# The user's own text: a byte that code page 1252 leaves unused comes in as
# a C1 control character (U+0081), which a UTF-8 reader may take as a
# command: it is shown as '?', the letters around it as they are.
run_english "" "$work/out" "$work/err" --lang=en --ends=$'a\xc2\x81b\xc3\xa9'
check "English system: a C1 control character in an argument shown as ?" \
  test "$(tr -d '\r' <"$work/err")" = \
  "Error: --ends takes second, natural, clamped, not-a-knot or periodic, but a?bé was given; see splines --help"

# ---- --lang=en: English texts, the same figures -------------------------------
for system in ru_RU.UTF-8 en_US.UTF-8; do
  printf '5 0 0.5\n' | LANG=$system LC_ALL=$system timeout 300 wine "$windows_program" --lang=en \
    >"$work/win" 2>"$work/err"
  status=$?
  check "--lang=en on $system: exit status 0" test "$status" -eq 0
  tr -d '\r' <"$work/win" | values_only >"$work/win.txt"
  printf '5 0 0.5\n' | "$unix_program" --lang=en | values_only >"$work/unix.txt"
  check "--lang=en on $system: the same English run" diff -u "$work/unix.txt" "$work/win.txt"
  LANG=$system LC_ALL=$system timeout 300 wine "$windows_program" --lang=en 5 0 </dev/null \
    >"$work/out" 2>"$work/err"
  check "--lang=en on $system: usage error in English" \
    test "$(tr -d '\r' <"$work/err")" = \
    "Error: the grid is given as three numbers N x0 h or not at all; numbers given: 2; see splines --help"
done

echo "wine: $passed passed, $failed failed"
test "$failed" -eq 0
