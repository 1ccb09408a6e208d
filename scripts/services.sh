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

# A real SMTP server on loopback that keeps what it accepts in a Maildir.
start_smtp() {
  local py=/usr/bin/python3   # Debian's interpreter, which has python3-aiosmtpd
  local port
  port=$("$py" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  local dir="$VANTREL_SERVICES_DIR/maildir"
  PYTHONPATH="$root/tests/services" "$py" -m aiosmtpd -n -l "127.0.0.1:$port" \
    -c vantrel_smtp.Handler "$dir" >"$VANTREL_SERVICES_DIR/smtp.log" 2>&1 &
  _service_pids+=($!)
  for _ in $(seq 1 50); do
    "$py" -c "import socket,sys; s=socket.socket(); sys.exit(s.connect_ex(('127.0.0.1',$port)))" && break
    sleep 0.1
  done
  export VANTREL_SMTP_PORT=$port VANTREL_SMTP_MAILDIR=$dir
  echo "services: SMTP on 127.0.0.1:$port"
}

# Two SMTP servers on loopback that take a login: one offering AUTH on a plain
# connection without STARTTLS, one offering STARTTLS (its certificate in
# $VANTREL_SMTP_AUTH_DIR/cert.pem) and AUTH only after it. They log every login.
start_smtp_auth() {
  local py=/usr/bin/python3
  local dir="$VANTREL_SERVICES_DIR/smtp-auth"
  local ports
  ports=$("$py" -c 'import socket
a=socket.socket(); a.bind(("127.0.0.1",0)); b=socket.socket(); b.bind(("127.0.0.1",0))
print(a.getsockname()[1], b.getsockname()[1])')
  set -- $ports
  PYTHONPATH="$root/tests/services" "$py" "$root/tests/services/vantrel_smtp.py" "$1" "$2" "$dir" \
    >"$VANTREL_SERVICES_DIR/smtp-auth.log" 2>&1 &
  _service_pids+=($!)
  for _ in $(seq 1 100); do
    [ -e "$dir/ready" ] && break
    sleep 0.1
  done
  export VANTREL_SMTP_AUTH_PLAIN_PORT=$1 VANTREL_SMTP_AUTH_STARTTLS_PORT=$2 VANTREL_SMTP_AUTH_DIR=$dir
  echo "services: SMTP with login on 127.0.0.1:$1 (plain) and :$2 (STARTTLS)"
}

# The SANE test backend, and nothing else, for the scanner tests.
start_sane() {
  local dir="$VANTREL_SERVICES_DIR/sane"
  mkdir -p "$dir"
  echo test > "$dir/dll.conf"
  [ -f /etc/sane.d/test.conf ] && cp /etc/sane.d/test.conf "$dir/"
  export SANE_CONFIG_DIR=$dir
  echo "services: SANE test backend in $dir"
}

cups_running() {
  lpstat -r 2>/dev/null | grep -q "scheduler is running"
}

# A CUPS queue "PDF" that prints to PDF files in the user's ~/PDF (cups-pdf).
start_cups() {
  if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
    echo "services: CUPS not installed; the queue printing test will be skipped"
    return
  fi
  # lpstat -r exits 0 either way; only its words tell.
  if ! cups_running; then
    cupsd -f >"$VANTREL_SERVICES_DIR/cupsd.log" 2>&1 &
    _service_pids+=($!)
    for _ in $(seq 1 300); do
      cups_running && break
      sleep 0.1
    done
  fi
  if lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd >/dev/null 2>&1; then
    echo "services: CUPS queue PDF"
  else
    echo "services: the CUPS queue PDF could not be set up; the queue printing test will be skipped"
  fi
}

start_services() {
  start_xvfb
  start_smtp
  start_smtp_auth
  start_sane
  start_cups
}
