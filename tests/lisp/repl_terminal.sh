#!/bin/sh
# The command line at a terminal, typed into tmux as a user types:
# a continuation prompt, the prompt on its own line, history across
# sessions (the Up key), Ctrl-C ending a runaway loop and a line being
# typed, Ctrl-D cancelling a prompt and ending only an empty line.
# Usage: repl_terminal.sh ZQHOST WORKDIR. Exit 77 (skipped) without tmux.
zqhost=$1
work=$2
command -v tmux >/dev/null 2>&1 || exit 77
rm -rf "$work" && mkdir -p "$work" || exit 1
session=zqhost-repl-$$
socket="$work/tmux.socket"
export ZQHOST_HISTORY="$work/history"
printf '_HiStOrY_V2_\n(setq\\040remembered\\04042)\n' >"$ZQHOST_HISTORY"

tm() { tmux -S "$socket" "$@"; }
# Waits until the pane shows the text (a fixed string), for up to 10 s.
await() {
  i=0
  while ! tm capture-pane -p -t "$session" | grep -qF -- "$1"; do
    i=$((i + 1))
    if [ $i -gt 100 ]; then
      echo "never shown: $1"
      tm capture-pane -p -t "$session"
      tm kill-server
      exit 1
    fi
    sleep 0.1
  done
}

tm new-session -d -s "$session" -x 100 -y 40 "'$zqhost'; echo \"exit status \$?\"; sleep 60"
await '_$'
tm send-keys -t "$session" Up Enter
await '42'
tm send-keys -t "$session" '(princ "9 objects.")' Enter
await '"9 objects."'
tm send-keys -t "$session" '(+ 1' Enter
await '...'
tm send-keys -t "$session" '2)' Enter
await '3'
tm send-keys -t "$session" '(progn (princ (strcat "loop" "ing")) (while T (setq i 1)))' Enter
await 'looping'
tm send-keys -t "$session" C-c
await '; error: Function cancelled'
tm send-keys -t "$session" '(getstring "Name: ")' Enter
await 'Name:'
tm send-keys -t "$session" C-d
tm send-keys -t "$session" '(list 1' Enter
await '...'
tm send-keys -t "$session" C-d
tm send-keys -t "$session" '2)' Enter
await '(1 2)'
tm send-keys -t "$session" C-d
await 'exit status'
screen=$(tm capture-pane -p -t "$session")
tm kill-server

expected='_$ (setq remembered 42)
42
_$ (princ "9 objects.")
9 objects.
"9 objects."
_$ (+ 1
... 2)
3
_$ (progn (princ (strcat "loop" "ing")) (while T (setq i 1)))
looping^C
; error: Function cancelled
_$ (getstring "Name: ")
Name: ^D
; error: Function cancelled
_$ (list 1
... ^D
... 2)
(1 2)
_$ ^D
exit status 1'
actual=$(printf '%s\n' "$screen" | sed -e '/^$/d')
if [ "$actual" != "$expected" ]; then
  printf 'the terminal shows:\n%s\n--- expected:\n%s\n' "$actual" "$expected"
  exit 1
fi
grep -qF '(princ\040"9\040objects.")' "$ZQHOST_HISTORY" || { echo "history not saved"; cat "$ZQHOST_HISTORY"; exit 1; }
