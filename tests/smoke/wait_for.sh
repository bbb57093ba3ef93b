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
