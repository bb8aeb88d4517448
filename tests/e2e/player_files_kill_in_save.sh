#!/usr/bin/env bash
# The game killed (by strace's fault injection) on entering each write, fsync, rename and
# unlink call of a run that saves every player file: at every one of them each file is the
# whole old one or the whole new one, and a restart loads them all.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
: "${ZK_SOURCE_DIR:?the source tree}"
python3 "$ZK_SOURCE_DIR/tests/support/player_files_kill.py" "$ZENTILE" "$ZK_DATA_DIR" "$work" each-call ||
    fail "a kill inside a save lost a player file, or the run did not save or was not killed"
echo "player files survive a kill in every save call: ok"
