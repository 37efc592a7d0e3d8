#!/usr/bin/env python3
"""Kill test of the preference store: plays and writes with the real program, kills the writer
with SIGKILL at random moments, and after each kill checks the store as the next start finds it.

    tools/store-kill-test.py --charmwalk build/release/charmwalk [--kills 1000] [--seed 7]

Writers, picked at random each round:
  * `charmwalk prefs set KEY VALUE` with ints, floats and strings of up to 20 KB (strings that
    span several pages of the database), under keys "kt.<n>";
  * a headless round (`--round`, by default `--headless --frames 40`), which stores what the game
    stores as it starts and plays: the active days, the language, the registration time. Once the
    playable level exists, pass `--round "--headless --autoplay --levels 1"` so that the rounds
    store level progress too.

Each writer is killed after a random delay within the time it takes to run (measured first), so
kills land before, during and after its write. A write counts as acknowledged when its process
exited 0 before the kill. After every kill the store must:
  * pass SQLite's integrity check;
  * hold every acknowledged write exactly (a write killed in flight may or may not be there, but
    the key then holds either its old or its new value, nothing else);
  * hold only rows whose value is of the row's type (nothing torn or garbage), as
    `charmwalk prefs list` reads them, with no "holds no valid value" warning;
  * have nothing moved aside (no "*.corrupt-*" file beside it).

Prints one summary line: kills, acknowledged writes, lost (must be 0), unreadable (must be 0);
exits 1 when either is not 0.
"""
import argparse
import os
import random
import shlex
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

KEYS = 24  # few enough that keys are written over and over


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)


def random_value(rng):
    kind = rng.choice(["int", "float", "string", "string", "big"])
    if kind == "int":
        return "int", str(rng.randint(-2**31, 2**31 - 1))
    if kind == "float":
        return "float", repr(rng.choice([0.5, -3.25, 1e-3, 12345.5, rng.randint(-999, 999) / 8]))
    size = rng.randint(1, 200) if kind == "string" else rng.randint(4000, 20000)
    # Text that the command's tab-separated listing keeps whole: no tabs or newlines.
    alphabet = "abcdefghijklmnopqrstuvwxyz0123456789 -_.心动"
    return "string", "".join(rng.choice(alphabet) for _ in range(size))


def normal(type_, text):
    """The text `prefs list` prints for a value set as `text`."""
    if type_ == "float":
        f = float(text)
        return ("%r" % f).rstrip("0").rstrip(".") if "e" not in repr(f) else repr(f)
    return text


class Campaign:
    def __init__(self, args):
        self.exe = os.path.abspath(args.charmwalk)
        self.round = shlex.split(args.round)
        self.rng = random.Random(args.seed)
        self.folder = tempfile.mkdtemp(prefix="charmwalk-killtest-")
        self.data = os.path.join(self.folder, "data")
        self.store = os.path.join(self.data, "prefs.db")
        self.acknowledged = {}  # key -> (type, text) of the last write reported done
        self.in_flight = {}  # key -> set of (type, text) a killed write may have left
        self.kills = self.acks = self.lost = self.unreadable = 0
        self.problems = []

    def prefs(self, *words):
        return [self.exe, "prefs", *words, "--data-dir", self.data]

    def calibrate(self):
        # How long each writer takes, so kills spread over the whole of its run.
        def timed(cmd):
            start = time.monotonic()
            run(cmd)
            return time.monotonic() - start

        self.set_time = max(timed(self.prefs("set", "kt.calibrate", "1", "--int")) for _ in range(3))
        self.round_time = max(timed([self.exe, *self.round, "--data-dir", self.data]) for _ in range(2))
        run(self.prefs("reset"))

    def one_round(self):
        if self.rng.random() < 0.75:
            key = "kt.%d" % self.rng.randrange(KEYS)
            type_, text = random_value(self.rng)
            cmd = self.prefs("set", key, text, "--" + type_)
            budget = self.set_time
        else:
            key, type_, text = None, None, None
            cmd = [self.exe, *self.round, "--data-dir", self.data]
            budget = self.round_time
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(self.rng.uniform(0, budget * 1.5))
        killed = proc.poll() is None
        if killed:
            proc.send_signal(signal.SIGKILL)
            self.kills += 1
        code = proc.wait()
        if key is None:
            if not killed and code != 0:
                self.problems.append("a headless round failed with exit code %d" % code)
            return killed
        value = (type_, normal(type_, text))
        if not killed and code == 0:
            self.acks += 1
            self.acknowledged[key] = value
            self.in_flight.pop(key, None)
        elif killed:
            self.in_flight.setdefault(key, set()).add(value)
        else:
            self.problems.append("prefs set %s failed with exit code %d" % (key, code))
        return killed

    def check(self):
        moved = [n for n in os.listdir(self.data) if ".corrupt-" in n] if os.path.isdir(self.data) else []
        if moved:
            self.unreadable += 1
            self.problems.append("moved aside: %s" % ", ".join(moved))
            for n in moved:
                os.remove(os.path.join(self.data, n))
        if os.path.exists(self.store):
            # Read-only and without recovery rights over the folder's files, as a second reader.
            db = sqlite3.connect("file:%s?mode=ro" % self.store, uri=True)
            try:
                result = db.execute("PRAGMA integrity_check").fetchone()[0]
                if result != "ok":
                    self.unreadable += 1
                    self.problems.append("integrity check: " + result)
            except sqlite3.DatabaseError as e:
                self.unreadable += 1
                self.problems.append("store unreadable: %s" % e)
            finally:
                db.close()
        listing = run(self.prefs("list"))
        if listing.returncode != 0 or "holds no valid value" in listing.stderr or "damaged" in listing.stderr:
            self.unreadable += 1
            self.problems.append("prefs list: %s" % listing.stderr.strip()[:300])
            return
        rows = {}
        for line in listing.stdout.split("\n"):
            if not line:
                continue
            key, type_, text = line.split("\t", 2)
            rows[key] = (type_, text)
        for key, want in self.acknowledged.items():
            got = rows.get(key)
            if got == want or got in self.in_flight.get(key, ()):
                continue
            self.lost += 1
            self.problems.append("%s: acknowledged %s %.40r, found %r" % (key, want[0], want[1], got and got[1][:40]))
            self.acknowledged[key] = got  # count each loss once
        for key in self.in_flight:
            got = rows.get(key)
            allowed = self.in_flight[key] | ({self.acknowledged[key]} if key in self.acknowledged else set())
            if got is not None and got not in allowed:
                self.unreadable += 1
                self.problems.append("%s: holds %r, which was never written" % (key, got[1][:40]))
        # Whatever the killed writes left became the key's value: the next kill checks against it.
        for key in list(self.in_flight):
            if key in rows:
                self.acknowledged[key] = rows[key]
            self.in_flight.pop(key)

    def go(self, kills):
        self.calibrate()
        rounds = 0
        while self.kills < kills:
            rounds += 1
            if self.one_round():
                self.check()
            if rounds > kills * 20:
                self.problems.append("too few rounds were killed; the kill timing is off")
                break
        self.check()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--charmwalk", required=True, help="the game's executable")
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--round", default="--headless --frames 40",
                        help="the arguments of a headless round (default: %(default)s)")
    parser.add_argument("--keep", action="store_true", help="keep the data folder for a look")
    args = parser.parse_args()
    campaign = Campaign(args)
    start = time.monotonic()
    try:
        campaign.go(args.kills)
    finally:
        if not args.keep:
            subprocess.run(["rm", "-rf", campaign.folder])
    for p in campaign.problems[:20]:
        print("store-kill-test: " + p, file=sys.stderr)
    print("store-kill-test: %d kills, %d acknowledged writes, %d lost, %d unreadable (%.0f s, seed %d)" %
          (campaign.kills, campaign.acks, campaign.lost, campaign.unreadable, time.monotonic() - start, args.seed))
    return 0 if campaign.lost == 0 and campaign.unreadable == 0 and not campaign.problems else 1


if __name__ == "__main__":
    sys.exit(main())
