#!/usr/bin/env python3
"""Records what a whole round sends to the sound output and says how much of it sounds: the bot
plays a level in a window under Xvfb with SDL's disk audio driver (16-bit stereo, 44100 Hz, a raw
file), once with sound on and once with the sound switch off, and each run prints the share of
its 100 ms windows above a small RMS level. A round plays in real time (Level1 takes about a
minute).

    tools/sounds/round-audio.py [-b BUILD] [-l LEVEL] [-t DBFS] [-k DIR]

-b the build folder (default build/release), -l the level (default 1), -t the threshold in dBFS
(default -46), -k keeps the recordings (round-on.raw, round-off.raw) and the runs' output in DIR.
Exits 1 when the round with sound is silent for more than a tenth of its windows or the one
without sound is not silent throughout.
"""
import argparse
import array
import math
import os
import subprocess
import sys
import tempfile

WINDOW = 4410 * 2  # a tenth of a second, both channels


def levels(raw):
    data = array.array("h")
    with open(raw, "rb") as f:
        data.frombytes(f.read())
    if sys.byteorder == "big":
        data.byteswap()
    out = []
    for start in range(0, len(data) - WINDOW + 1, WINDOW):
        seg = data[start:start + WINDOW]
        out.append(math.sqrt(sum(v * v for v in seg) / WINDOW) / 32768)
    return out


def run(build, level, data_dir, raw, log):
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw)
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", os.path.join(build, "charmwalk"), "--autoplay",
           "--level", str(level), "--sound-log", "--data-dir", data_dir]
    with open(log, "w") as out:
        return subprocess.run(cmd, env=env, stdout=out, stderr=subprocess.STDOUT).returncode


def report(name, lv, threshold, log):
    above = sum(1 for x in lv if x > threshold)
    share = above / len(lv) if lv else 0.0
    peak = max(lv) if lv else 0.0
    median = sorted(lv)[len(lv) // 2] if lv else 0.0
    with open(log) as f:
        sounds = sum(1 for line in f if line.startswith("sound {"))
    print(f"{name}: {len(lv) / 10:.1f} s recorded, {above} of {len(lv)} windows above the threshold "
          f"({100 * share:.1f}%), median {20 * math.log10(max(median, 1e-9)):.1f} dBFS, "
          f"loudest window {20 * math.log10(max(peak, 1e-9)):.1f} dBFS, {sounds} sounds logged")
    return share


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("-b", "--build", default="build/release")
    ap.add_argument("-l", "--level", type=int, default=1)
    ap.add_argument("-t", "--threshold", type=float, default=-46.0)
    ap.add_argument("-k", "--keep")
    args = ap.parse_args()
    threshold = 10 ** (args.threshold / 20)
    with tempfile.TemporaryDirectory() as tmp:
        where = args.keep or tmp
        os.makedirs(where, exist_ok=True)
        shares = {}
        for name in ("on", "off"):
            data_dir = os.path.join(where, "data-" + name)
            os.makedirs(data_dir, exist_ok=True)
            if name == "off":
                subprocess.run([os.path.join(args.build, "charmwalk"), "prefs", "set", "newsound", "1", "--data-dir", data_dir],
                               check=True, stdout=subprocess.DEVNULL)
            raw = os.path.join(where, f"round-{name}.raw")
            log = os.path.join(where, f"round-{name}.txt")
            rc = run(args.build, args.level, data_dir, raw, log)
            if rc != 0:
                print(f"sound {name}: the run exited {rc}; see {log}" if args.keep else f"sound {name}: the run exited {rc}")
                return 1
            shares[name] = report("sound " + name, levels(raw), threshold, log)
    ok = shares["on"] >= 0.9 and shares["off"] == 0.0
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
