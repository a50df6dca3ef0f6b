#!/usr/bin/env bash
# run-readme-commands.sh README BIN_DIR EXAMPLES_DIR
# Runs the README's demo commands as written, in a fresh folder that holds the examples:
# every indented line that copies or writes a sample (cp, echo) or runs a demo (make demo,
# build/debug/bin/...). `make demo` is played by a function that runs the named program with
# ARGS handed to a shell once more, as make does; a program that fails fails the test.
set -euo pipefail
readme=$(realpath "$1") bin=$(realpath "$2") examples=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$examples" "$work/examples"
cd "$work"
make() {
  local demos="" args=""
  for word in "$@"; do
    case $word in
      DEMOS=*) demos=${word#DEMOS=} ;;
      ARGS=*) args=${word#ARGS=} ;;
    esac
  done
  # Without ARGS every demo runs on its sample; with ARGS the first, or the one named.
  if [ -z "$demos" ]; then
    if [ -z "$args" ]; then demos="sheet_demo layout_demo dialog_demo"; else demos=sheet_demo; fi
  fi
  for program in $demos; do
    eval "\"$bin/$program\" $args"
  done
}
count=0
while IFS= read -r line; do
  command=${line#    }
  command=${command%%#*}
  command=${command/#build\/debug\/bin\//$bin/}
  echo "+ $command"
  eval "$command" > /dev/null
  count=$((count + 1))
done < <(grep -E '^    (cp |echo |make demo|build/debug/bin/)' "$readme")
[ "$count" -gt 0 ] || { echo "no demo commands found in $readme"; exit 1; }
echo "$count commands ran"
