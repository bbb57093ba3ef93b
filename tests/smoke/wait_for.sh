# Sourced by the end-to-end scripts.

# run_in_own_x_server "$@": runs the calling script again under an X server
# of its own (xvfb-run) unless it already is, then has Qt speak X.
run_in_own_x_server() {
  if [ -z "${TQE_SMOKE_INNER:-}" ]; then
    export TQE_SMOKE_INNER=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
  fi
  export QT_QPA_PLATFORM=xcb
}

# wait_for SECONDS COMMAND...: polls the command every 50 ms until it
# succeeds; fails when it has not within SECONDS.
wait_for() {
  local seconds="$1"
  shift
  local tries=$((seconds * 20))
  while ! "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

# use_scratch_directory: $work, a directory of the script's own, removed when
# the script ends together with the editor it started ($pid); the editor
# meets other copies only in a runtime directory inside it, so a copy
# already running for this user is never handed the file.
use_scratch_directory() {
  work="$(mktemp -d)"
  pid=""
  trap end_editor_and_scratch EXIT
  export TQE_PLATFORM_RUNTIME_DIR="$work/run"
}

end_editor_and_scratch() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}

# show_windows_and_file FILE: what a failing script shows on standard error:
# the windows that have a title, and FILE's bytes.
show_windows_and_file() {
  echo "windows with a title:" >&2
  for found in $(xdotool search --name . 2>/dev/null); do
    echo "  $found: '$(xdotool getwindowname "$found" 2>/dev/null)'" >&2
  done
  echo "$1 now:" >&2
  od -c "$1" >&2 || true
}
