#!/usr/bin/env python3
"""scripts/check-format in a scratch repository: which files it holds to the layout, against
which base, and that it fails on a file clang-format would change and passes once it is formatted.

  check_format_test.py SOURCE_DIR SCRATCH_DIR
"""

import os
import shutil
import subprocess
import sys

FORMATTED = "int Add(int a, int b) { return a + b; }\n"
UNFORMATTED = "int  Add( int a,int b ){return a+b;}\n"


def run(args, cwd, check=True):
    env = dict(os.environ, LC_ALL="C", GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@t", GIT_COMMITTER_NAME="t",
               GIT_COMMITTER_EMAIL="t@t")
    env.pop("HALVANE_FORMAT_BASE", None)
    return subprocess.run(args, cwd=cwd, env=env, check=check, capture_output=True, text=True)


def write(repo, path, text):
    full = os.path.join(repo, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def commit(repo, message):
    run(["git", "add", "-A"], repo)
    run(["git", "commit", "-q", "-m", message], repo)


def main():
    source, scratch = sys.argv[1], sys.argv[2]
    shutil.rmtree(scratch, ignore_errors=True)
    repo = os.path.join(scratch, "repo")
    os.makedirs(os.path.join(repo, "scripts"))
    shutil.copy(os.path.join(source, "scripts", "check-format"), os.path.join(repo, "scripts"))
    shutil.copy(os.path.join(source, ".clang-format"), repo)
    run(["git", "init", "-q", "-b", "main"], repo)
    failures = []

    def expect(case, code, *args):
        got = run(["scripts/check-format", *args], repo, check=False)
        if got.returncode != code:
            failures.append(f"{case}: exit {got.returncode}, expected {code}\n{got.stdout}{got.stderr}")
        return got

    # The first commit is all change: an old unformatted file is held to the layout.
    write(repo, "old/Old.cpp", UNFORMATTED)
    commit(repo, "first")
    expect("first commit, unformatted", 1)
    write(repo, "old/Old.cpp", FORMATTED)
    commit(repo, "formatted")

    # On main, the last commit is the change: an unformatted file it did not touch is left alone.
    write(repo, "old/Legacy.h", UNFORMATTED)
    commit(repo, "legacy")
    write(repo, "game/New.cpp", FORMATTED)
    commit(repo, "new file")
    expect("main, the last commit formatted, an older file not", 0)
    # Uncommitted work counts, and so does a file other than C++ not at all.
    write(repo, "game/New.cpp", UNFORMATTED)
    write(repo, "notes.txt", UNFORMATTED)
    got = expect("main, uncommitted unformatted change", 1)
    if "game/New.cpp" not in got.stderr or "old/Legacy.h" in got.stderr:
        failures.append("the report should name the changed file only:\n" + got.stderr)
    run(["git", "checkout", "-q", "--", "game/New.cpp"], repo)
    os.remove(os.path.join(repo, "notes.txt"))

    # On a branch, everything since it left main is the change, over several commits.
    run(["git", "checkout", "-q", "-b", "work"], repo)
    write(repo, "game/Branch.cpp", UNFORMATTED)
    commit(repo, "branch work")
    write(repo, "game/Other.cpp", FORMATTED)
    commit(repo, "more branch work")
    expect("branch, an unformatted file two commits back", 1)
    expect("an explicit base past the unformatted file", 0, "HEAD~1")
    expect("a base that is no commit", 1, "no-such-commit")

    shutil.rmtree(scratch, ignore_errors=True)
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print("check-format: holds the changed files, and only those, to the layout")
    return 0


if __name__ == "__main__":
    sys.exit(main())
