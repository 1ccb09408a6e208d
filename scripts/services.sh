# Sourced by scripts/test: starts the services the tests talk to and exports
# where to find them. Everything runs on this machine only (loopback).
# Each service is stopped by stop_services, called from the trap in scripts/test.

VANTREL_SERVICES_DIR=$(mktemp -d /tmp/vantrel-services.XXXXXX)
export VANTREL_SERVICES_DIR
_service_pids=()

stop_services() {
  for pid in "${_service_pids[@]:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  rm -rf "$VANTREL_SERVICES_DIR"
}

# An X server for the end-to-end test of the real program.
start_xvfb() {
  if ! command -v Xvfb >/dev/null; then
    echo "services: Xvfb not installed; the end-to-end test will be skipped"
    return
  fi
  local n
  for n in $(seq 91 120); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$VANTREL_SERVICES_DIR/xvfb.log" 2>&1 &
      _service_pids+=($!)
      for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
      done
      export VANTREL_E2E_DISPLAY=":$n"
      echo "services: Xvfb on :$n"
      return
    fi
  done
}

start_services() {
  start_xvfb
}
