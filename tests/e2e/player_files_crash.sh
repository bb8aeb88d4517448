#!/usr/bin/env bash
# The game killed with SIGKILL at random moments of a run that saves every player file
# loses nothing: after each kill the files are whole and a restart loads them all.
# usage: player_files_crash.sh [KILLS [SEED]]   (50 kills by default, seed 10)
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
: "${ZK_SOURCE_DIR:?the source tree}"
python3 "$ZK_SOURCE_DIR/tests/support/player_files_kill.py" "$ZENTILE" "$ZK_DATA_DIR" "$work" \
    random "${1:-50}" "${2:-10}" || fail "a kill lost a player file, or the runs did not save or were not killed"
echo "player files survive kills at random moments: ok"
