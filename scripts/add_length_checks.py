#!/usr/bin/env python3
"""Gives every VARCHAR(n) / CHAR(n) column of the schema files the check
CHECK (length(col) <= n), so that an over-long text fails as the server's
"String or binary data would be truncated." instead of being stored whole.

Usage: scripts/add_length_checks.py [schema folder]   (default: schema/)

Rewrites the files in place. Only column lines inside CREATE TABLE ( ... )
are touched; a column that already has its length check is left alone, so a
second run changes nothing. Within a table the comments of the changed lines
share one column, at or right of where they stood.
"""

import pathlib
import re
import sys

CREATE_TABLE = re.compile(r"^\s*CREATE\s+TABLE\b.*\($", re.IGNORECASE)
TABLE_END = re.compile(r"^\s*\)")
COLUMN = re.compile(
    r"^(?P<indent>\s+)(?P<name>[A-Za-z_][A-Za-z_0-9]*)(?P<gap>\s+)"
    r"(?P<type>(?:VAR)?CHAR)\((?P<size>\d+)\)(?P<rest>[^-]*?)(?P<comma>,?)"
    r"\s*(?P<comment>--.*)?$",
    re.IGNORECASE,
)


def with_check(line):
    """(code, comment, comment column) of the line with its check, or None."""
    m = COLUMN.match(line)
    if not m or "CHECK (length(" in line:
        return None
    code = "{}{}{}{}({}){} CHECK (length({}) <= {}){}".format(
        m["indent"], m["name"], m["gap"], m["type"], m["size"], m["rest"].rstrip(),
        m["name"], m["size"], m["comma"])
    comment = m["comment"]
    return code, comment, line.index(comment) if comment else 0


def align(changed):
    width = max([len(code) + 2 for code, comment, _ in changed if comment] +
                [column for _, comment, column in changed if comment] + [0])
    return [code.ljust(width) + comment if comment else code for code, comment, _ in changed]


def rewrite(text):
    out, table, in_table = [], [], False
    for line in text.split("\n"):
        if not in_table:
            out.append(line)
            in_table = bool(CREATE_TABLE.match(line))
            table = []
            continue
        if TABLE_END.match(line):
            changed = [checked for _, checked in table if checked]
            lines = iter(align(changed))
            out.extend(next(lines) if checked else original for original, checked in table)
            out.append(line)
            in_table = False
            continue
        table.append((line, with_check(line)))
    return "\n".join(out)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "schema")
    for path in sorted(root.rglob("*.sql")):
        text = path.read_text(encoding="utf-8")
        new = rewrite(text)
        if new != text:
            path.write_text(new, encoding="utf-8")
            print("checked", path)


if __name__ == "__main__":
    main()
