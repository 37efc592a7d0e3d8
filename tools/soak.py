#!/usr/bin/env python3
"""Soak: many levels played by the bot in one headless process, watched for growth.

    tools/soak.py [--charmwalk build/release/charmwalk] [--levels 100] [--early 10] [--seed 7]

Runs `charmwalk --headless --autoplay --levels N --soak-stats` once, in a fresh data folder, and
reads the `soak {...}` line printed after each level's result line. It prints:
  * the resident memory at the early level (10) and at the last (100), and their ratio;
  * every count (live GameObjects and engine objects, tweens, routines, pooled objects in and out
    of the bins, bus listeners, scheduled tasks, phase hooks, live assets) at both levels;
  * the wall time.
Counts are compared between two ends of the same scene with the same outcome: the early level
and the last level at or before N that ended in that scene the same way (the build list cycles,
so with every level won that is the early level plus a multiple of the list's length).

PASS needs: the resident memory at the last level within --rss-tolerance percent (5) of the
early level's, every count equal, and the program's exit code 0 with no sanitizer report (a
leak found by LeakSanitizer at exit makes the exit code non-zero; the script sets LSAN_OPTIONS
for that unless it is set). --counts-only leaves the memory out of PASS/FAIL (a sanitized build
holds freed memory in quarantine, so its resident memory says little).
Exits 0 on PASS, 1 on FAIL, 2 when the run gave too few lines to compare.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

COUNTS = ["game_objects", "objects", "tweens", "routines", "runner_routines", "phase_hooks", "assets",
          "pooled_in", "pooled_out", "listeners", "time_tasks", "animation_events"]


def parse_lines(text):
    """The result and soak lines of a run, paired: one dict per level, in order."""
    levels, result = [], None
    for line in text.splitlines():
        if line.startswith("result {"):
            result = json.loads(line[len("result "):])
        elif line.startswith("soak {"):
            soak = json.loads(line[len("soak "):])
            soak["outcome"] = result["outcome"] if result else "?"
            levels.append(soak)
    return levels


def matching_late(levels, early):
    """The last level ending in the early level's scene the same way, after it."""
    ref = levels[early - 1]
    for soak in reversed(levels[early:]):
        if soak["scene"] == ref["scene"] and soak["outcome"] == ref["outcome"]:
            return soak
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--charmwalk", default="build/release/charmwalk")
    ap.add_argument("--levels", type=int, default=100)
    ap.add_argument("--early", type=int, default=10, help="the level compared with the last (default 10)")
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--rss-tolerance", type=float, default=5.0, help="percent (default 5)")
    ap.add_argument("--counts-only", action="store_true", help="leave resident memory out of PASS/FAIL")
    ap.add_argument("--log", help="keep the program's output in this file")
    args = ap.parse_args()
    if not 1 <= args.early < args.levels:
        ap.error("--early must lie in 1 .. --levels - 1")

    with tempfile.TemporaryDirectory(prefix="charmwalk-soak-") as data:
        cmd = [args.charmwalk, "--headless", "--mute", "--autoplay", "--levels", str(args.levels),
               "--soak-stats", "--seed", str(args.seed), "--data-dir", data]
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        # A sanitized program that started the JVM checks for leaks at exit only when the check
        # leaves thread-local storage out (see JavaRuntime and tests/sanitizers/lsan.supp).
        supp = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "sanitizers", "lsan.supp")
        env.setdefault("LSAN_OPTIONS", f"use_tls=0:suppressions={os.path.normpath(supp)}")
        started = time.monotonic()
        run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
        wall = time.monotonic() - started
    if args.log:
        with open(args.log, "w") as f:
            f.write(run.stdout)
            f.write(run.stderr)

    levels = parse_lines(run.stdout)
    print(f"soak: {' '.join(cmd[:-2])}")
    print(f"soak: {len(levels)} of {args.levels} levels in {wall:.1f} s wall time, exit code {run.returncode}")
    sanitizer = [l for l in run.stderr.splitlines() if "Sanitizer" in l and ("ERROR" in l or "SUMMARY" in l)]
    for line in sanitizer[:5]:
        print(f"soak: {line}")
    if len(levels) < args.levels:
        tail = "\n".join(run.stderr.splitlines()[-10:])
        print(f"soak: too few levels to compare; the end of stderr:\n{tail}")
        return 2

    early, last = levels[args.early - 1], levels[args.levels - 1]
    late = matching_late(levels, args.early)
    failures = []

    rss_early, rss_last = early["rss_kb"], last["rss_kb"]
    if rss_early > 0 and rss_last > 0:
        ratio = rss_last / rss_early
        print(f"soak: resident memory at level {args.early} {rss_early} KiB, at level {args.levels} {rss_last} KiB, "
              f"ratio {ratio:.4f}; peak {last['peak_rss_kb']} KiB")
        if not args.counts_only and abs(ratio - 1) * 100 > args.rss_tolerance:
            failures.append(f"resident memory changed by {100 * (ratio - 1):+.2f} % (over {args.rss_tolerance} %)")
    else:
        print("soak: resident memory unknown on this system")
        if not args.counts_only:
            failures.append("resident memory unknown")

    if late is None:
        failures.append(f"no later level ended in {early['scene']} with a {early['outcome']}")
    else:
        print(f"soak: counts at level {early['level']} ({early['scene']}, {early['outcome']}) and at level "
              f"{late['level']} ({late['scene']}, {late['outcome']}); level {args.levels} for reference")
        width = max(len(c) for c in COUNTS)
        for name in COUNTS:
            same = early[name] == late[name]
            print(f"  {name:<{width}}  {early[name]:>7}  {late[name]:>7}  {last[name]:>7}  {'' if same else 'CHANGED'}")
            if not same:
                failures.append(f"{name}: {early[name]} at level {early['level']}, {late[name]} at level {late['level']}")

    if run.returncode != 0:
        failures.append(f"exit code {run.returncode}")
    if sanitizer:
        failures.append("sanitizer report")
    for f in failures:
        print(f"soak: FAIL {f}")
    print("soak: PASS" if not failures else "soak: FAIL")
    return 0 if not failures else 1


if __name__ == "__main__":
    sys.exit(main())
