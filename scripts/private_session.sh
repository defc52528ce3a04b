# Sourced by scripts/test.sh and scripts/sanitize.sh: a desktop session of the run's own, so that
# two runs on one machine, or a run beside the developer's desktop, share nothing and touch nothing
# of each other's. It starts, whatever the caller's environment names:
#   - an X display (Xvfb) on a display number the server finds free itself (-displayfd);
#   - a silent sound device: PulseAudio with one null sink named "null", on a socket in a runtime
#     folder of the run's own (the recordings of the sound tests listen on its monitor);
#   - a session message bus. Without one, every Qt program that shows a label asks D-Bus to
#     start a bus of its own, forking inside a threaded process; under the address checks that
#     child can hang for ever on the allocator's lock, and the program with it.
# It exports DISPLAY, XDG_RUNTIME_DIR, PULSE_RUNTIME_PATH, PULSE_STATE_PATH and
# DBUS_SESSION_BUS_ADDRESS (and unsets PULSE_SERVER), and VARLO_PRIVATE_SESSION (its folder),
# which a script started inside the session finds set and so starts no second one. Everything it
# started and made goes at exit.

# A session named in the environment whose folder is gone was left by a run that ended.
if [ -z "${VARLO_PRIVATE_SESSION:-}" ] || [ ! -d "$VARLO_PRIVATE_SESSION" ]; then
  VARLO_PRIVATE_SESSION=$(mktemp -d "${TMPDIR:-/tmp}/varlo-session.XXXXXX")
  export VARLO_PRIVATE_SESSION
  varlo_session_pids=()

  varlo_end_session() {
    local pid
    for pid in "${varlo_session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    # The bus forked away from us; the others are our children. Each is given a moment to go
    # before its folder is taken away.
    for pid in "${varlo_session_pids[@]}"; do
      wait "$pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    done
    rm -rf "$VARLO_PRIVATE_SESSION"
  }
  trap varlo_end_session EXIT

  # Says why the session could not be had, with the server's own words, and gives up the run.
  varlo_session_failed() {
    echo "private session: $1" >&2
    [ -f "$2" ] && tail -n 20 "$2" >&2
    exit 1
  }

  # The X display. Xvfb writes the number it took to the given descriptor once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$VARLO_PRIVATE_SESSION/display" >"$VARLO_PRIVATE_SESSION/xvfb.log" 2>&1 &
  varlo_session_pids+=($!)
  for _ in $(seq 100); do
    grep -q '^[0-9][0-9]*$' "$VARLO_PRIVATE_SESSION/display" 2>/dev/null && break
    sleep 0.1
  done
  grep -q '^[0-9][0-9]*$' "$VARLO_PRIVATE_SESSION/display" 2>/dev/null ||
    varlo_session_failed "Xvfb did not start" "$VARLO_PRIVATE_SESSION/xvfb.log"
  export DISPLAY=":$(cat "$VARLO_PRIVATE_SESSION/display")"
  unset WAYLAND_DISPLAY XAUTHORITY

  # The runtime folder holds the sound server's socket and whatever else a program keeps there.
  export XDG_RUNTIME_DIR=$VARLO_PRIVATE_SESSION/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"

  export DBUS_SESSION_BUS_ADDRESS=unix:path=$VARLO_PRIVATE_SESSION/bus
  dbus-daemon --session --fork --address="$DBUS_SESSION_BUS_ADDRESS" --print-pid=1 \
    >"$VARLO_PRIVATE_SESSION/bus.pid" 2>"$VARLO_PRIVATE_SESSION/bus.log" ||
    varlo_session_failed "could not start a session bus (dbus-daemon)" "$VARLO_PRIVATE_SESSION/bus.log"
  varlo_session_pids+=("$(head -n 1 "$VARLO_PRIVATE_SESSION/bus.pid")")

  # No cookie: the socket's folder is private to the user, and the server's state stays here too.
  # Clients find the socket through the runtime path; a caller's PULSE_SERVER must not lead them
  # to another server.
  export PULSE_RUNTIME_PATH=$XDG_RUNTIME_DIR/pulse
  export PULSE_STATE_PATH=$VARLO_PRIVATE_SESSION/pulse-state
  unset PULSE_SERVER
  mkdir -m 700 "$PULSE_RUNTIME_PATH" "$PULSE_STATE_PATH"
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no -n \
    -L "module-null-sink sink_name=null" \
    -L "module-native-protocol-unix socket=$PULSE_RUNTIME_PATH/native auth-anonymous=1 auth-cookie-enabled=0" \
    >"$VARLO_PRIVATE_SESSION/pulse.log" 2>&1 &
  varlo_session_pids+=($!)
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null 2>&1 ||
    varlo_session_failed "the sound server did not start (pulseaudio)" "$VARLO_PRIVATE_SESSION/pulse.log"
fi
