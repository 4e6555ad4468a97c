#!/usr/bin/env python3
"""The least heap a JSON document's tree can take per input byte with 16-byte values, 24-byte
members and each text copied once: the values of lists and the root at 16 bytes, the members at 24
(key and value), the bytes of every text value (keys are stored once and left out).

    python3 tools/json_tree_floor.py FILE...
"""
import json
import sys


def floor(path):
    raw = open(path, 'rb').read()
    counts = {'values': 0, 'members': 0, 'text': 0}

    def walk(value, in_member):
        if not in_member:
            counts['values'] += 1
        if isinstance(value, dict):
            counts['members'] += len(value)
            for member in value.values():
                walk(member, True)
        elif isinstance(value, list):
            for element in value:
                walk(element, False)
        elif isinstance(value, str):
            counts['text'] += len(value.encode())

    walk(json.loads(raw), False)
    size = len(raw)
    values = counts['values'] * 16 / size
    members = counts['members'] * 24 / size
    text = counts['text'] / size
    return values, members, text


for path in sys.argv[1:]:
    values, members, text = floor(path)
    print(f'{path}: values {values:.2f} members {members:.2f} texts {text:.2f} '
          f'together {values + members + text:.2f} bytes per input byte')
