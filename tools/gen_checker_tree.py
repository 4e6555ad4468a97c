#!/usr/bin/env python3
"""Writes the checker benchmark tree: 100,000 files in a git work tree.

Usage: gen_checker_tree.py DIR

The tree is the same on every run (a fixed random seed): 100 top-level directories of 10
subdirectories of 100 files each. Every tenth top-level directory is called "build-NN" and is
ignored by the .gitignore, so git = "off" scans more files than the default strategy. Files are
a few dozen lines of source-like text; most hold one to three tags naming the manifest's
requirements, some name undeclared requirements or hold malformed tags, and one in a thousand
is binary. The manifest declares 50 requirements with the stages "impl" and "test".
"""
import os
import random
import subprocess
import sys

TOP_DIRS = 100
SUB_DIRS = 10
FILES_PER_DIR = 100
REQUIREMENTS = 50

WORDS = ("value", "count", "index", "buffer", "result", "offset", "length", "state", "node",
         "entry", "table", "token", "error", "limit", "scope", "frame")


def line(rng):
    words = " ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 9)))
    return f"    {words} = items[{rng.randint(0, 99)}]; // {rng.choice(WORDS)}\n"


def file_text(rng):
    lines = [line(rng) for _ in range(rng.randint(10, 40))]
    for _ in range(rng.choice((0, 1, 1, 2, 3))):
        roll = rng.random()
        if roll < 0.9:
            tag = f"[{rng.choice(('impl', 'test'))}->REQ-{rng.randint(1, REQUIREMENTS):03d}]"
        elif roll < 0.97:
            tag = f"[impl->REQ-UNDECLARED-{rng.randint(1, 9)}]"
        else:
            tag = "[bad -> tag]"
        lines.insert(rng.randint(0, len(lines)), f"// covers {tag}\n")
    return "".join(lines)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: gen_checker_tree.py DIR")
    root = sys.argv[1]
    os.makedirs(root)
    rng = random.Random(20261216)
    with open(os.path.join(root, "ferrule.toml"), "w") as out:
        out.write('[scan]\nroots = ["."]\n')
        for n in range(1, REQUIREMENTS + 1):
            out.write(f'\n[[requirements]]\nid = "REQ-{n:03d}"\nrequired_stages = ["impl", "test"]\n')
    with open(os.path.join(root, ".gitignore"), "w") as out:
        out.write("build-*/\n")
    for top in range(TOP_DIRS):
        top_name = f"build-{top:02d}" if top % 10 == 9 else f"module-{top:02d}"
        for sub in range(SUB_DIRS):
            directory = os.path.join(root, top_name, f"part-{sub}")
            os.makedirs(directory)
            for index in range(FILES_PER_DIR):
                name = os.path.join(directory, f"file_{index:03d}.c")
                if rng.random() < 0.001:
                    data = bytes(rng.randrange(256) for _ in range(2048)) + b"\0"
                else:
                    data = file_text(rng).encode()
                with open(name, "wb") as out:
                    out.write(data)
    subprocess.run(["git", "init", "--quiet"], cwd=root, check=True)
    subprocess.run(["git", "add", "-A"], cwd=root, check=True)


if __name__ == "__main__":
    main()
