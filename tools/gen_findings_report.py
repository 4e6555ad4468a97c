#!/usr/bin/env python3
"""Writes a large report document in the layout of the checker's JSON report (`check --json`),
the same every time for the same arguments: requirements with their stages and evidence, then
findings of every kind, then the count of files scanned.

    python3 tools/gen_findings_report.py OUTPUT [SIZE_IN_BYTES]   (default 50000000)

Requirements take about a third of the document and findings the rest, so that both parts weigh
in; paths, lines, stage names and messages vary like those of a large code base.
"""
import random
import sys

SEED = 20261216
STAGES = ["impl", "test", "doc", "review"]
FOLDERS = ["src", "src/net", "src/storage", "lib/core", "tests/integration", "tests/unit",
           "docs/design", "tools/build", "src/ui/widgets", "src/über"]
EXTENSIONS = [".cpp", ".hpp", ".rs", ".py", ".md", ".toml", ".c", ".h"]
WORDS = ["buffer", "client", "pool", "parser", "index", "session", "cache", "config", "router",
         "stream", "token", "worker", "schema", "ledger", "queue"]
REASONS = ["missing \"->\" between stage and requirement", "empty requirement id",
           "unknown stage name", "unterminated tag"]


def text(value):
    """The checker's text escaping: quote and backslash after a backslash, control characters
    and DEL as \\u00XX, everything else unchanged."""
    out = []
    for c in value:
        if c in "\"\\":
            out.append("\\" + c)
        elif ord(c) < 0x20 or ord(c) == 0x7F:
            out.append(f"\\u{ord(c):04x}")
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def path(rng):
    name = "_".join(rng.choice(WORDS) for _ in range(rng.randint(1, 3)))
    return f"{rng.choice(FOLDERS)}/{name}_{rng.randint(1, 999)}{rng.choice(EXTENSIONS)}"


def requirement(rng, number):
    rid = f"REQ-{number:05d}"
    stages = []
    for s, stage in enumerate(rng.sample(STAGES, rng.randint(1, len(STAGES)))):
        required = s < 2
        evidence = sorted((path(rng), rng.randint(1, 4000))
                          for _ in range(rng.choice([0, 1, 1, 2, 3, 5])))
        out = f"        {text(stage)}: {{\n"
        out += f"          \"required\": {'true' if required else 'false'},\n"
        out += "          \"evidence\": ["
        for e, (p, line) in enumerate(evidence):
            out += "\n" if e == 0 else ",\n"
            out += f"            {{\"path\": {text(p)}, \"line\": {line}}}"
        out += "\n          ]\n" if evidence else "]\n"
        stages.append(out)
    body = "".join(stage + ("        }\n" if i + 1 == len(stages) else "        },\n")
                   for i, stage in enumerate(stages))
    return f"    {{\n      \"id\": {text(rid)},\n      \"stages\": {{\n{body}      }}\n    }}", rid


def finding(rng, ids):
    kind = rng.choice(["undeclared_requirement", "malformed_tag", "missing_evidence",
                       "unreadable"])
    line = rng.randint(0, 5000)
    if kind == "undeclared_requirement":
        rid = f"REQ-{rng.randint(90000, 99999)}"
        stage = rng.choice(STAGES)
        where = path(rng)
        message = (f"tag [{stage}->{rid}] names requirement {rid}, "
                   "which the manifest does not declare")
    elif kind == "malformed_tag":
        where = path(rng)
        message = f"malformed tag [{rng.choice(STAGES)}{rng.choice(WORDS)}]: {rng.choice(REASONS)}"
    elif kind == "missing_evidence":
        where = "ferrule.toml"
        message = f"requirement {rng.choice(ids)} has no evidence for stage {rng.choice(STAGES)}"
    else:
        where = path(rng)
        line = 0
        message = "cannot read the file: Permission denied\n\tskipped"
    return (f"    {{\"kind\": {text(kind)}, \"path\": {text(where)}, \"line\": {line}, "
            f"\"message\": {text(message)}}}")


def main():
    output = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 50_000_000
    rng = random.Random(SEED)
    parts = ["{\n  \"requirements\": ["]
    written = len(parts[0])
    ids = []
    while written < size // 3:
        item, rid = requirement(rng, len(ids) + 1)
        ids.append(rid)
        piece = ("\n" if len(ids) == 1 else ",\n") + item
        parts.append(piece)
        written += len(piece.encode())
    parts.append("\n  ],\n  \"findings\": [")
    count = 0
    while written < size - 40:
        piece = ("\n" if count == 0 else ",\n") + finding(rng, ids)
        parts.append(piece)
        written += len(piece.encode())
        count += 1
    parts.append(f"\n  ],\n  \"files_scanned\": {count * 3}\n}}\n")
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write("".join(parts))


if __name__ == "__main__":
    main()
