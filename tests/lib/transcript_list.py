"""The one list of golden transcripts, tests/transcripts.txt, as the
scripts read it: every name in its order, and the names under each
formula's heading ("# formula N"), that formula's worked examples first."""

import re


def names(path):
    """Every transcript the list names, in its order."""
    with open(path, encoding='utf-8') as listing:
        return [line for line in listing.read().splitlines() if line and not line.startswith('#')]


def by_formula(path):
    """{N: the names under "# formula N"}, in the list's order."""
    sections, current = {}, None
    with open(path, encoding='utf-8') as listing:
        for line in listing.read().splitlines():
            if line.startswith('#'):
                heading = re.fullmatch(r'# formula (\d+)', line)
                current = sections.setdefault(int(heading.group(1)), []) if heading else None
            elif line and current is not None:
                current.append(line)
    return sections
