"""Writing generated files, or checking that the committed ones are up to date."""

import os
import sys


def write_or_check(files, check):
    """files: (path, text) pairs. Writes the ones that changed; with check, writes nothing and
    returns 1 when any file on disk differs from its text (listing them), else 0."""
    stale = []
    for path, text in files:
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        except FileNotFoundError:
            pass
        stale.append(path)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if check and stale:
        print("out of date:\n  " + "\n  ".join(stale), file=sys.stderr)
        return 1
    return 0
