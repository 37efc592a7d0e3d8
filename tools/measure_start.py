#!/usr/bin/env python3
"""How long the game takes to start, as whole processes, with and without the Java runtime.

Runs each case in turn, A B A B ..., and prints the median wall and CPU time of each and the median
of the ratios pair by pair (a shared machine drifts; pairs taken together do not):

  windowed   --mute --screenshot F --frames 1   (start to the first frame and its screenshot)
  headless   --headless --frames 5
  bot        --headless --autoplay              (Level1 played by the bot)

For each, "java / none" pairs a run with the Java runtime against one without (JAVA_HOME pointing
nowhere), and with --vs OTHER the same runs against another build (OTHER / this).

  tools/measure_start.py build/release/charmwalk [--vs /path/to/other/charmwalk] [-n 10]

The windowed case needs a display: DISPLAY set, or xvfb-run (a server of its own is started once).
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

CASES = {
    "windowed": ["--mute", "--screenshot", "{tmp}/shot.png", "--frames", "1"],
    "headless": ["--headless", "--frames", "5"],
    "bot": ["--headless", "--autoplay"],
}


def run(binary, args, env, tmp):
    # A fresh data folder each time: a kept one would start the bot on the level after its last win.
    data = os.path.join(tmp, "data")
    shutil.rmtree(data, ignore_errors=True)
    cmd = [binary] + [a.format(tmp=tmp) for a in args] + ["--data-dir", data]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0:
        sys.exit(f"{' '.join(cmd)} ended with {done.returncode}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def pair(name, a, b, n, tmp):
    """a and b are (binary, args, env); one warm-up each, then n pairs."""
    run(*a, tmp)
    run(*b, tmp)
    rows = []
    for _ in range(n):
        rows.append((run(*a, tmp), run(*b, tmp)))
    wa = statistics.median(r[0][0] for r in rows)
    wb = statistics.median(r[1][0] for r in rows)
    ca = statistics.median(r[0][1] for r in rows)
    cb = statistics.median(r[1][1] for r in rows)
    ratio = statistics.median(r[0][0] / r[1][0] for r in rows)
    print(f"{name:34s} wall {wa * 1000:7.1f} / {wb * 1000:7.1f} ms  cpu {ca * 1000:7.1f} / {cb * 1000:7.1f} ms"
          f"  paired wall ratio {ratio:.3f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--vs", help="another build's charmwalk, run in pairs with this one")
    parser.add_argument("-n", type=int, default=10, help="pairs per figure (default 10)")
    parser.add_argument("--cases", default="windowed,headless,bot")
    opts = parser.parse_args()

    env = dict(os.environ)
    no_java = dict(env, JAVA_HOME="/nonexistent")
    xvfb = None
    cases = opts.cases.split(",")
    if "windowed" in cases and not env.get("DISPLAY"):
        if not shutil.which("Xvfb"):
            sys.exit("the windowed case needs DISPLAY or Xvfb")
        display = ":" + str(90 + os.getpid() % 900)
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        env["DISPLAY"] = no_java["DISPLAY"] = display
    try:
        with tempfile.TemporaryDirectory() as tmp:
            for case in cases:
                args = CASES[case]
                pair(f"{case}: java / none", (opts.binary, args, env), (opts.binary, args, no_java), opts.n, tmp)
                if opts.vs:
                    pair(f"{case}: other / this (java)", (opts.vs, args, env), (opts.binary, args, env), opts.n, tmp)
                    pair(f"{case}: other / this (none)", (opts.vs, args, no_java), (opts.binary, args, no_java),
                         opts.n, tmp)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
