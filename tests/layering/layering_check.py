#!/usr/bin/env python3
"""The layering check: which headers each object of the build really read.

Include roots keep a target from finding the headers of what it does not link, but the back-end
libraries live in the system's include folder, which every compiler searches (<nlohmann/json.hpp>,
<SDL2/SDL.h>), and a relative include ("../../engine/core/Log.h") reaches any file of the tree from
where the including file sits. So the compiler's own record of every header each object read
(ninja's dependency log) is held to layering.json, written at configure time: an object may read a
back-end's headers only when its target links that back-end directly, our headers only through the
include roots its target compiles with, and a library's headers straight from the source tree only
when it is that library's own.

  layering_check.py --build-dir DIR
      every object of the build; fails listing each header read that its target may not read.
  layering_check.py --build-dir DIR --probe TARGET --header H --expect ok|unreachable|backend|relative
      builds the probe TARGET (one source that includes H, compiled as another target's sources
      are) and checks the outcome: ok (builds and reads nothing it may not), unreachable (does not
      build because H is not found), backend (builds, but reads a back-end's header it may not),
      relative (builds, but reads one of our headers by a path around the include roots).
  layering_check.py --source-dir SRC --scratch DIR [--generator G] [--plant-link FROM:TO]
      configures the project afresh in DIR, with one more link between two of our libraries when
      planted, and expects the configuration to refuse a link that points the wrong way (and to
      succeed without the plant).
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys

OBJECT_TARGET = re.compile(r"CMakeFiles/([^/]+)\.dir/")
# Compiler messages in English, whatever the machine's language.
ENV = dict(os.environ, LC_ALL="C")


def read_deps(build_dir):
    """{object: [header, ...]} for every object still on disk, from ninja's dependency log."""
    out = subprocess.run(["ninja", "-C", build_dir, "-t", "deps"], env=ENV, check=True, capture_output=True,
                         text=True).stdout
    deps = {}
    current = None
    for line in out.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            name = line.split(": #deps", 1)[0]
            current = name if os.path.exists(os.path.join(build_dir, name)) else None
            if current:
                deps[current] = []
        elif current:
            deps[current].append(os.path.normpath(os.path.join(build_dir, line.strip())))
    return deps


def under(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


def owner_of(header, folders):
    """The library whose folder holds `header` (the deepest, should folders nest), or None."""
    owners = [(len(folder), owner) for owner, folder in folders.items() if under(header, folder)]
    return max(owners)[1] if owners else None


def our_header_reads(header, target, config, roots):
    """Why `target` may not read `header`, one of ours, as it read it; None when it may.

    A header of ours is read through the include roots of the libraries a target links. A relative
    include ("../../engine/core/Log.h") finds it in the source tree, or in another library's root,
    wherever the including file sits, so the compiler's search path does not stop it; this does.
    """
    binary = config["binary_dir"]
    if under(header, os.path.join(binary, "include")) or under(header, os.path.join(binary, "include-internal")):
        if any(under(header, root) for root in roots.get(target, []) if root):
            return None
        return f"through the include root of a library {target} does not link"
    if not under(header, config["source_dir"]) or under(header, binary):
        return None
    owner = owner_of(header, config["folders"])
    if owner is None or owner == config["as"].get(target, target):
        return None
    return f"straight from the source tree, a header of {owner}; include it from the project root, as its users do"


def violations(build_dir, only=None):
    """[(kind, line)] for each header an object read that its target may not: kind "backend" for
    a back-end's header, "relative" for one of ours read around the include roots."""
    with open(os.path.join(build_dir, "layering.json")) as f:
        config = json.load(f)
    with open(os.path.join(build_dir, "layering-roots.json")) as f:
        roots = json.load(f)
    # A probe reads as the target it stands for; the tree is every target but the probes.
    targets = config["probes"] if only else config["targets"]
    found = []
    for obj, headers in sorted(read_deps(build_dir).items()):
        match = OBJECT_TARGET.search(obj)
        if not match or match.group(1) not in targets or (only and match.group(1) != only):
            continue
        target = match.group(1)
        allowed = set(targets[target])
        for backend, owned in config["backends"].items():
            if backend in allowed:
                continue
            for header in headers:
                if any(header == path or (path.endswith("/") and header.startswith(path)) for path in owned):
                    found.append(("backend", f"{obj} ({target}) reads {header}, a header of {backend}, which {target} does not link"))
                    break
        # The first is the object's own source, wherever its target keeps its sources.
        for header in headers[1:]:
            why = our_header_reads(header, target, config, roots)
            if why:
                found.append(("relative", f"{obj} ({target}) reads {header} {why}"))
    return found


def check_tree(build_dir):
    found = violations(build_dir)
    for _, line in found:
        print(line)
    if found:
        print(f"layering: {len(found)} headers read that their objects' targets may not read")
        return 1
    print("layering: every object reads only the back-ends its target links, and our headers through its roots")
    return 0


def check_probe(build_dir, probe, header, expect):
    built = subprocess.run(["cmake", "--build", build_dir, "--target", probe], env=ENV, capture_output=True, text=True)
    output = built.stdout + built.stderr
    if expect == "unreachable":
        if built.returncode == 0:
            print(f"layering: {probe} built, but {header} should be out of its sight")
            return 1
        if f"{header}: No such file or directory" not in output:
            print(output)
            print(f"layering: {probe} failed, but not for want of {header}")
            return 1
        print(f"layering: {probe} cannot include {header}, as it should not")
        return 0
    if built.returncode != 0:
        print(output)
        print(f"layering: {probe} does not build")
        return 1
    found = violations(build_dir, only=probe)
    for _, line in found:
        print(line)
    if expect in ("backend", "relative"):
        if not any(kind == expect for kind, _ in found):
            print(f"layering: {probe} read {header} and nothing noticed")
            return 1
        print(f"layering: {probe} reading {header} is caught")
        return 0
    if found:
        return 1
    print(f"layering: {probe} builds and reads only what it may")
    return 0


def check_link_order(source_dir, scratch, generator, plant):
    shutil.rmtree(scratch, ignore_errors=True)
    command = ["cmake", "-S", source_dir, "-B", scratch, "-G", generator, "-DHALVANE_BUILD_TESTS=OFF",
               "-DHALVANE_BUILD_BENCH=OFF"]
    if plant:
        command.append(f"-DHALVANE_PLANT_LINK={plant}")
    configured = subprocess.run(command, env=ENV, capture_output=True, text=True)
    shutil.rmtree(scratch, ignore_errors=True)
    output = configured.stdout + configured.stderr
    if not plant:
        if configured.returncode != 0:
            print(output)
            print("layering: the tree does not configure")
            return 1
        print("layering: the tree configures")
        return 0
    source, target = plant.split(":")
    expected = f"{source} links {target}, which is declared after it"
    if configured.returncode == 0 or expected not in " ".join(output.split()):
        print(output)
        print(f"layering: a link from {source} to {target} was not refused")
        return 1
    print(f"layering: a link from {source} to {target} is refused")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir")
    parser.add_argument("--probe")
    parser.add_argument("--header")
    parser.add_argument("--expect", choices=["ok", "unreachable", "backend", "relative"])
    parser.add_argument("--source-dir")
    parser.add_argument("--scratch")
    parser.add_argument("--generator", default="Ninja")
    parser.add_argument("--plant-link")
    args = parser.parse_args()
    if args.source_dir:
        return check_link_order(args.source_dir, args.scratch, args.generator, args.plant_link)
    if args.probe:
        return check_probe(args.build_dir, args.probe, args.header, args.expect)
    return check_tree(args.build_dir)


if __name__ == "__main__":
    sys.exit(main())
