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
  # Some (slurmctld) still write their state while they stop.
  local _ pid alive
  for _ in $(seq 1 50); do
    alive=0
    for pid in "${_service_pids[@]:-}"; do
      [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && alive=1
    done
    [ "$alive" = 0 ] && break
    sleep 0.1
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

# A single-node Slurm cluster of its own (munged, slurmctld, slurmd on
# loopback, free ports, state in the services folder) for the job array test.
# VANTREL_SLURM_CONF names its configuration; unset when Slurm cannot start.
start_slurm() {
  if ! command -v slurmctld >/dev/null || ! command -v munged >/dev/null; then
    echo "services: slurm-wlm or munge not installed; the Slurm test will be skipped"
    return
  fi
  local dir="$VANTREL_SERVICES_DIR/slurm" host ports
  host=$(hostname -s)
  mkdir -p "$dir/state" "$dir/spool"
  head -c 1024 /dev/urandom >"$dir/munge.key"
  chmod 400 "$dir/munge.key"
  /usr/sbin/munged -F -f --key-file="$dir/munge.key" --socket="$dir/munge.sock" \
    --pid-file="$dir/munged.pid" --log-file="$dir/munged.log" --seed-file="$dir/munge.seed" \
    >"$dir/munged.out" 2>&1 &
  _service_pids+=($!)
  ports=$(/usr/bin/python3 -c 'import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')
  cat >"$dir/slurm.conf" <<CONF
ClusterName=vantrel
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=${ports% *}
SlurmdPort=${ports#* }
AuthType=auth/munge
AuthInfo=socket=$dir/munge.sock
CredType=cred/munge
SlurmUser=$(id -un)
SlurmdUser=$(id -un)
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
NodeName=$host NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=batch Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
  local _
  for _ in $(seq 1 50); do
    [ -S "$dir/munge.sock" ] && break
    sleep 0.1
  done
  SLURM_CONF="$dir/slurm.conf" /usr/sbin/slurmctld -D -c >"$dir/slurmctld.out" 2>&1 &
  _service_pids+=($!)
  SLURM_CONF="$dir/slurm.conf" /usr/sbin/slurmd -D >"$dir/slurmd.out" 2>&1 &
  _service_pids+=($!)
  for _ in $(seq 1 100); do
    if SLURM_CONF="$dir/slurm.conf" timeout 5 sinfo -h -o %t 2>/dev/null | grep -qx idle; then
      export VANTREL_SLURM_CONF="$dir/slurm.conf"
      echo "services: Slurm on $host, ports $ports"
      return
    fi
    sleep 0.1
  done
  echo "services: Slurm did not start (see $dir/*.log); the Slurm test will be skipped"
}

start_services() {
  start_xvfb
  start_smtp
  start_smtp_auth
  start_sane
  start_cups
  start_slurm
}
