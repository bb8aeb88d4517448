#!/usr/bin/env python3
"""Kills the headless game in the middle of a scripted run that saves every player file,
and checks after every kill that nothing the player had was lost.

usage: player_files_kill.py ZENTILE DATA_DIR WORK random KILLS SEED
       player_files_kill.py ZENTILE DATA_DIR WORK each-call
"random" kills each run with SIGKILL at a random instant; "each-call" runs under strace and
kills the game on entering each write, fsync, rename and unlink call of the run in turn.

One run of the script: start-up (which writes scores.khs and config.xml), the Options screen
(config.xml), a new game saved from the in-game menu (zentback.dat), "Continue Last Game"
(which removes it), "Quit" into a new high score whose name is typed (scores.khs), and the
close (config.xml). After every kill:
- scores.khs is whole (sealed, every field in place) and holds every entry it held before,
  except those a better new entry pushed off the end of the table;
- config.xml is whole (the header, one line per key, the closing root) with "Plays" not
  lower than before;
- zentback.dat is either absent or a whole sealed game: the 968-byte image and, when the
  file is longer, the recording so far of that very game (a whole replay of its seed);
- last.rpl and the high scores' replays are absent or whole replays;
- stats.dat (the game saved from the menu counts in the statistics) is absent or whole and sealed;
- a restart loads them all: it says nothing on standard error and sets nothing aside.
A test that kills a program which never saves would lose nothing and show nothing, so both
modes also check that the run really saves (a whole run leaves the new high score, one more
play and the changed option, and writes every kind of file) and that the kills really land
(the game was still running when it was killed, and in each-call mode killed by the call).
Prints one line per loss and a summary; exits 1 when anything was lost or nothing was shown.
"""
import os
import random
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "frontend"))
import e2e_checks as checks  # noqa: E402


class Loss(Exception):
    pass


def read_scores(path):
    try:
        return checks.read_scores(path)
    except (SystemExit, OSError):
        raise Loss("scores.khs does not load")


def read_config(path):
    if not os.path.exists(path):
        raise Loss("config.xml is gone")
    text = open(path, "rb").read().decode("latin-1")
    if not text.endswith("</KorvexXML>\n"):
        raise Loss("config.xml is cut short")
    try:
        return checks.read_config(path)
    except SystemExit:
        raise Loss("config.xml has lost its header")


def seed_scores(path):
    # Fifteen entries below zero: every game the script quits is a new high score.
    open(path, "wb").write(checks.make_scores([(i, "Low%d" % i, -10 * i) for i in range(1, 16)]))


def whole_replay(data):
    """Whether data is a whole replay: its magic, and the check of every byte before the last four."""
    if len(data) < 16 or data[:4] != b"ZKRP":
        return False
    h = 2166136261
    for b in data[:-4]:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h == int.from_bytes(data[-4:], "little")


def saved_game_whole(data):
    """Whether data is a whole sealed saved game, its recording (if any) of the game in its image."""
    if len(data) < 1000 or not checks.sealed(data):
        return False
    recording = data[968:-32]
    # The image's generator keeps the game's seed at byte 435; a recording names its seed at byte 8.
    return not recording or (whole_replay(recording) and recording[8:12] == data[435:439])


def replay_names(data_dir):
    return [n for n in os.listdir(data_dir) if n.endswith(".rpl")]


def entry_key(e):
    return (e["id"], e["texts"][0], tuple(e["values"]))


class Folder:
    """A program folder whose player files start as a player's would: some plays, the sound
    off, and a table of fifteen entries below zero."""

    def __init__(self, data_dir, work):
        self.folder = os.path.join(work, "game")
        self.data = os.path.join(self.folder, "data")
        shutil.copytree(data_dir, self.data)
        self.scores = os.path.join(self.data, "scores.khs")
        self.config = os.path.join(self.data, "config.xml")
        self.saved = os.path.join(self.data, "zentback.dat")
        self.reset()

    def reset(self):
        for name in os.listdir(self.data):
            if name.startswith(("config.xml", "scores.khs", "zentback.dat", "stats.dat")) or name.endswith(".rpl"):
                os.remove(os.path.join(self.data, name))
        open(self.config, "w").write(
            '<?xml version="1.0" encoding="UTF-8" ?>\n<KorvexXML>\n\t<Plays>7</Plays>\n'
            "\t<SoundVolume>Off</SoundVolume>\n</KorvexXML>\n")
        seed_scores(self.scores)

    def state(self):
        return [entry_key(e) for e in read_scores(self.scores)], int(read_config(self.config).get("Plays", "0"))

    def check(self, zentile, before):
        """Raises Loss unless every player file is whole, nothing stored before was lost and a
        restart loads them all without a word."""
        entries, plays = before
        after = [entry_key(e) for e in read_scores(self.scores)]
        full = len([e for e in after if e[0] != checks.UNSET]) >= 30
        lowest = min(e[2][0] for e in after if e[0] != checks.UNSET)
        for e in entries:
            if e[0] != checks.UNSET and e not in after and not (full and e[2][0] <= lowest):
                raise Loss("scores.khs lost the entry %s %d" % (e[1], e[2][0]))
        if int(read_config(self.config).get("Plays", "0")) < plays:
            raise Loss("config.xml went back to fewer plays")
        if os.path.exists(self.saved):
            image = open(self.saved, "rb").read()
            if not saved_game_whole(image):
                raise Loss("zentback.dat is not a whole saved game (%d bytes)" % len(image))
        for name in replay_names(self.data):
            if not whole_replay(open(os.path.join(self.data, name), "rb").read()):
                raise Loss("%s is not a whole replay" % name)
        stats = os.path.join(self.data, "stats.dat")
        if os.path.exists(stats) and not checks.sealed(open(stats, "rb").read()):
            raise Loss("stats.dat is not a whole statistics file")
        restart = subprocess.run([zentile, "--headless", "--nosound", "--program-dir", self.folder,
                                  "--max-frames", "3"], capture_output=True, text=True)
        if restart.returncode != 0 or restart.stderr:
            raise Loss("the restart said: " + restart.stderr.strip())
        aside = [n for n in os.listdir(self.data) if n.endswith(".damaged")]
        if aside:
            raise Loss("a restart set aside " + ", ".join(aside))


    def check_whole_run(self, zentile, before):
        """Raises Loss unless an uncut run saved what its script asks for: the new high score
        "Kit", one more play and the Sound option it turned on; and the game, saved and
        continued, left its replay from its very start as last.rpl and as Kit's entry's."""
        entries, plays = before
        now = self.state()
        kit = [e for e in now[0] if e[1] == "Kit"]
        if not kit:
            raise Loss("a whole run left no new high score in scores.khs: the game did not save it")
        for name in ("last.rpl", "replay-%d-%d.rpl" % (kit[0][0], kit[0][2][0])):
            path = os.path.join(self.data, name)
            if not os.path.exists(path) or open(path, "rb").read()[4] != 2:
                raise Loss("a whole run left no replay of the continued game as %s" % name)
            verify = subprocess.run([zentile, "--verify-replay", path], capture_output=True, text=True)
            if verify.returncode != 0 or verify.stdout.strip() != str(kit[0][2][0]):
                raise Loss("%s of the continued game did not verify: %s" % (name, verify.stderr.strip()))
        if now[1] != plays + 1:
            raise Loss("a whole run left %d plays in config.xml, not %d" % (now[1], plays + 1))
        if read_config(self.config).get("SoundVolume") == "Off":
            raise Loss("a whole run did not save the Sound option it turned on")


def write_script(data, work):
    name_lines, end = checks.type_name(data, 16000, 300, "Kit")
    script = os.path.join(work, "run.txt")
    with open(script, "w") as f:
        f.write("500 tap 120 185\n900 tap 120 62\n1300 tap 120 286\n"      # Options: Sound, Back
                "2000 tap 120 125\n2800 tap 120 58\n"                         # Play Game, New Easy Game
                "7000 key Escape\n7400 tap 120 144\n"                         # the menu's Save
                "11000 tap 120 125\n11800 tap 120 52\n"                       # Continue Last Game
                "13000 key Escape\n13400 tap 120 216\n")                      # Quit: a new high score
        f.write("\n".join(name_lines) + "\n%d close\n" % (end + 700))
    return script


def kill_at_random(zentile, game, command, kills, seed):
    rng = random.Random(seed)
    # How long one whole run takes here: the kills fall anywhere in it.
    # The shorter of two runs: the first one pays for a cold start (much more so under the
    # sanitizers), and kills timed by it would mostly fall after the later runs had ended.
    whole = None
    for _ in range(2):
        before = game.state()
        started = time.monotonic()
        subprocess.run(command, check=True, stderr=subprocess.DEVNULL)
        elapsed = time.monotonic() - started
        whole = elapsed if whole is None else min(whole, elapsed)
        try:
            game.check_whole_run(zentile, before)
        except Loss as loss:
            print("the whole run: %s" % loss)
            return 1
        game.reset()
    losses = landed = changed = 0
    for k in range(kills):
        before = game.state()
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0, whole * 1.2))
        running = process.poll() is None
        process.send_signal(signal.SIGKILL)
        process.wait()
        landed += running and process.returncode == -signal.SIGKILL
        try:
            game.check(zentile, before)
            changed += game.state() != before
        except Loss as loss:
            losses += 1
            print("kill %d: %s" % (k + 1, loss))
            game.reset()
        # The next run starts from the same screens: no saved game on the level choice, and
        # room in the table for its new high score.
        if os.path.exists(game.saved):
            os.remove(game.saved)
        try:
            if sum(1 for e in read_scores(game.scores) if e["values"][0] >= 0) >= 15:
                seed_scores(game.scores)
        except Loss:
            game.reset()
    print("%d kills at random moments (seed %d, a whole run %.0f ms): %d landed while the game ran, "
          "%d after it had saved something, %d losses" % (kills, seed, whole * 1000, landed, changed, losses))
    # The instants are spread over 1.2 runs: most kills land in a run, and some after a save.
    if kills >= 10 and (landed < kills / 3 or changed == 0):
        print("too few kills landed in a run that saved: this test showed nothing")
        return losses + 1
    return losses


SAVE_CALLS = ("write", "fsync", "rename", "unlink")


def untraced_leak_checks():
    # The leak checker of a sanitizer build cannot run under ptrace; everything else can.
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    return env


def kill_in_each_call(zentile, game, command, work):
    # One whole run under strace counts the calls of each kind.
    log = os.path.join(work, "calls.txt")
    env = untraced_leak_checks()
    before = game.state()
    subprocess.run(["strace", "-f", "-qq", "-o", log, "-e", "trace=" + ",".join(SAVE_CALLS)] + command,
                   check=True, stderr=subprocess.DEVNULL, env=env)
    try:
        game.check_whole_run(zentile, before)
    except Loss as loss:
        print("the whole run: %s" % loss)
        return 1
    counts = {c: 0 for c in SAVE_CALLS}
    renamed = set()
    for line in open(log):
        words = line.split(None, 1)
        call = words[1].split("(", 1)[0] if len(words) == 2 else ""
        if call in counts:
            counts[call] += 1
        if call == "rename" and "= 0" in line:
            renamed.update(n for n in ("scores.khs\"", "config.xml\"", "zentback.dat\"", "stats.dat\"")
                           if line.count(n) == 1)
    if len(renamed) != 4:
        print("a whole run replaced only %s: not every kind of player file was saved" % sorted(renamed))
        return 1
    losses = kills = missed = 0
    for call in SAVE_CALLS:
        for n in range(1, counts[call] + 1):
            game.reset()
            before = game.state()
            run = subprocess.run(["strace", "-f", "-qq", "-o", os.devnull, "-e", "trace=" + call,
                                  "-e", "inject=%s:signal=KILL:when=%d" % (call, n)] + command,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
            kills += 1
            # strace ends with the signal that ended the game: anything else means no kill landed.
            if run.returncode != -signal.SIGKILL:
                missed += 1
                print("the kill on %s call %d did not land (status %d)" % (call, n, run.returncode))
            try:
                game.check(zentile, before)
            except Loss as loss:
                losses += 1
                print("kill on %s call %d: %s" % (call, n, loss))
    print("%d kills, one on entering each %s call of a run (%s): %d did not land, %d losses" % (
        kills, ", ".join(SAVE_CALLS), ", ".join("%d %s" % (counts[c], c) for c in SAVE_CALLS), missed, losses))
    return losses + missed


def main(argv):
    zentile, data_dir, work, mode = argv[1], argv[2], argv[3], argv[4]
    game = Folder(data_dir, work)
    script = write_script(game.data, work)
    command = [zentile, "--headless", "--nosound", "--program-dir", game.folder, "--script", script]
    if mode == "random":
        losses = kill_at_random(zentile, game, command, int(argv[5]), int(argv[6]))
    elif mode == "each-call":
        losses = kill_in_each_call(zentile, game, command, work)
    else:
        sys.exit("unknown mode " + mode)
    return 1 if losses else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
