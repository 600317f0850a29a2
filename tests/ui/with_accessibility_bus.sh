#!/bin/sh
# Runs a command with the desktop's accessibility bus up, as it is while a screen reader runs.
# Start it inside a private session bus (dbus-run-session), so that nothing of the desktop's own
# is touched.
# Usage: with_accessibility_bus.sh PATH_TO_AT_SPI_BUS_LAUNCHER COMMAND [ARGUMENT...]
launcher=$1
shift
"$launcher" --launch-immediately &
launcher_pid=$!
"$@"
status=$?
kill "$launcher_pid"
exit "$status"
