#!/usr/bin/env python3
"""The owned-value check: the run's shared values change only where they are owned.

GameState (game/core) owns the unbanked and banked oil, the coins and the hearts: everywhere else
reads them under their names and changes them through GameState's named operations (GainOil,
TakeOil, SpendOil, BankOil, LoseOil, SpendCoins, GainCoins, LoseHearts, RestoreHearts), which
check, saturate, trace and raise the change's event. The machines (game/world/Machines) own the
skill check's tap flag, pointer and target; the overlay's tap reaches them as OnCheckTap. This
check reads every C++ source of the tree and fails, naming file and line, on each write of an
owned value outside its owner's folder: an assignment
(plain or compound), an increment or decrement, a non-const reference bound to one, or a call of
the profile setter of one (SetOil, SetCoins). Tests and the showcase scenes, which set up what
they show, and the benches are left out.

  ownership_check.py --source-dir SRC
      the tree; fails listing every write found.
  ownership_check.py --source-dir SRC --plant PATH --text-file FILE --expect fail|pass
      the tree with one more source, PATH (relative to SRC) holding FILE's text, which is never
      written into the tree; checks that the outcome is the one expected, and for a failure that
      it names PATH.
"""

import argparse
import os
import re
import sys

# What sets up rather than plays (relative to the source tree, with '/').
LEFT_OUT = ("content/showcase/",)
# The benches, like the tests, set up what they measure.
SCANNED = ("app/", "content/", "engine/", "game/")
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc", ".inl")


class Owner:
    """Values that only the sources under `folder` write: GameState fields and profile setters."""

    def __init__(self, folder, fields, setters, instead):
        self.folder = folder
        self.instead = instead
        member = r"(?:\.|->)\s*(?:" + "|".join(fields) + r")\b"
        self.patterns = [
            # x.Hearts = ..., x->UnsafeOil += ..., but not == (a comparison).
            ("assignment", re.compile(member + r"\s*(?:[-+*/%&|^]|<<|>>)?=(?!=)")),
            ("increment", re.compile(member + r"\s*(?:\+\+|--)")),
            ("increment", re.compile(r"(?:\+\+|--)\s*[\w:]+(?:\s*(?:\.|->)\s*\w+)*?" + member)),
            # int& oil = game->UnsafeOil; (a const reference only reads)
            ("reference",
             re.compile(r"(?<!const )(?<![\w])(?:int|auto|bool|float)\s*&\s*\w+\s*=\s*[^;]*?" + member + r"\s*;")),
        ]
        if setters:
            # Only through an object: screens have refresh methods of the same names.
            self.patterns.append(("setter call", re.compile(r"(?:\.|->)\s*(?:" + "|".join(setters) + r")\s*\(")))


OWNERS = (
    Owner("game/core/", ("UnsafeOil", "AnimationUnsafeOil", "AnimationHomeOil", "Hearts"), ("SetOil", "SetCoins"),
          "GameState's operations (GainOil, TakeOil, SpendOil, BankOil, LoseOil, SpendCoins, GainCoins, "
          "LoseHearts, RestoreHearts)"),
    # The skill check's dial and tap: the machine writes them, the overlay raises OnCheckTap.
    Owner("game/world/Machines/", ("CheckClicked", "BarCheckHit", "BarCheckProgres"), (),
          "EventEmitter::EmitCheckTap for a tap; the pointer and target are the machine's"),
)

MAX_FILE_BYTES = 4 * 1024 * 1024


def strip_comments_and_strings(text):
    """The text with comments, string and character literals blanked, lines kept in place."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren] if open_paren >= 0 else ""
            end = text.find(")" + delimiter + '"', open_paren + 1) if open_paren >= 0 else -1
            j = n if end < 0 else end + len(delimiter) + 2
            out.append('""' + "\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def writes(relative, text):
    """(line, kind, source line, owner) for every write in one file of a value owned elsewhere."""
    owners = [owner for owner in OWNERS if not relative.startswith(owner.folder)]
    found = []
    code_lines = strip_comments_and_strings(text).split("\n")
    source_lines = text.split("\n")
    for number, line in enumerate(code_lines, start=1):
        hit = next(((kind, owner) for owner in owners for kind, pattern in owner.patterns if pattern.search(line)),
                   None)
        if hit:
            source = source_lines[number - 1].strip() if number <= len(source_lines) else line.strip()
            found.append((number, hit[0], source, hit[1]))
    return found


def checked(relative):
    if not relative.endswith(SOURCE_SUFFIXES):
        return False
    if relative.startswith(LEFT_OUT):
        return False
    return relative.startswith(SCANNED)


def tree_sources(source_dir):
    for top in SCANNED:
        root = os.path.join(source_dir, top)
        for directory, subdirectories, files in os.walk(root):
            subdirectories.sort()
            for name in sorted(files):
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, source_dir).replace(os.sep, "/")
                if checked(relative):
                    yield relative, path


def read(path):
    if os.path.getsize(path) > MAX_FILE_BYTES:
        raise SystemExit(f"ownership check: {path} is larger than {MAX_FILE_BYTES} bytes; not a source")
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def scan(source_dir, plant=None):
    """Every write found: (relative path, line, kind, source line)."""
    found = []
    for relative, path in tree_sources(source_dir):
        found += [(relative, *w) for w in writes(relative, read(path))]
    if plant:
        relative, text = plant
        if checked(relative):
            found += [(relative, *w) for w in writes(relative, text)]
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--plant")
    parser.add_argument("--text-file")
    parser.add_argument("--expect", choices=("fail", "pass"))
    args = parser.parse_args()
    if bool(args.plant) != bool(args.text_file) or bool(args.plant) != bool(args.expect):
        parser.error("--plant, --text-file and --expect go together")

    plant = (args.plant.replace(os.sep, "/"), read(args.text_file)) if args.plant else None
    found = scan(args.source_dir, plant)
    for relative, line, kind, source, owner in found:
        print(f"{relative}:{line}: {kind} of a value owned by {owner.folder}: {source}  (use {owner.instead})")
    if found:
        print(f"ownership check: {len(found)} write(s) of owned values outside their owners")

    if not plant:
        return 1 if found else 0
    planted_found = any(relative == plant[0] for relative, *_ in found)
    others = [f for f in found if f[0] != plant[0]]
    if others:
        print("ownership check: the tree itself fails, so the plant proves nothing")
        return 1
    if args.expect == "fail" and not planted_found:
        print(f"ownership check: the plant in {plant[0]} was expected to fail and was not found")
        return 1
    if args.expect == "pass" and planted_found:
        print(f"ownership check: the plant in {plant[0]} was expected to pass")
        return 1
    print(f"ownership check: the plant in {plant[0]} {'failed' if planted_found else 'passed'}, as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
