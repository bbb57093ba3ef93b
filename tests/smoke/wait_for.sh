# Sourced by the end-to-end scripts.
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
