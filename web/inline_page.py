#!/usr/bin/env python3
"""Writes the page as one file: web/index.html with the tags that name its
style sheet, the program's WebAssembly and its scripts replaced by their
contents (the WebAssembly compressed with gzip -9, as base64 in a data block,
which the page unpacks with its inflater, itself WebAssembly as base64 in a
data block of its own, and compiles itself; a script named in a data block
of type application/gzip likewise packed, for the page to unpack and run
when it needs it), so that the page needs no other file. The scripts and
the style sheet go in without their comment lines, blank lines and
indentation, which only their readers need. Fails when the page would pass
256 KiB.
Usage: inline_page.py WEB_DIR PROGRAM_JS PROGRAM_WASM INFLATER_WASM OUTPUT"""

import base64
import gzip
import hashlib
import re
import sys

LIMIT = 262144


def inline(page, tag, opening, content, closing):
    if tag not in page:
        sys.exit(f'inline_page: web/index.html has no {tag}')
    # Inside an element only its own end tag could end it early.
    content = content.replace('</script', '<\\/script').replace('</style', '<\\/style')
    return page.replace(tag, opening + content + closing, 1)


def compact_script(name, text):
    """The script without its comment lines, blank lines and indentation:
    each line of code stays a line, so that its statements end as before.
    A template literal across lines would lose its text's indentation."""
    lines = []
    for line in text.split('\n'):
        code = line.strip()
        if not code or code.startswith('//'):
            continue
        if code.count('`') % 2:
            sys.exit(f'inline_page: {name} has a template literal across lines, which compacting would change')
        lines.append(code)
    return '\n'.join(lines) + '\n'


def compact_style(text):
    """The style sheet without its comments, blank lines and indentation."""
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.DOTALL)
    return '\n'.join(line.strip() for line in text.split('\n') if line.strip()) + '\n'


def packed(data):
    """gzip -9 as base64; no time in the header, so that the same input
    makes the same page."""
    return base64.b64encode(gzip.compress(data, compresslevel=9, mtime=0)).decode('ascii')


def main():
    web, program_js, program_wasm, inflater_wasm, output = sys.argv[1:6]

    def read(path):
        with open(path, encoding='utf-8') as source:
            return source.read()

    with open(program_wasm, 'rb') as source:
        wasm = packed(source.read())
    page = read(f'{web}/index.html')
    page = inline(page, '<link rel="stylesheet" href="style.css">', '<style>\n', compact_style(read(f'{web}/style.css')), '</style>')
    with open(inflater_wasm, 'rb') as source:
        inflater = base64.b64encode(source.read()).decode('ascii')
    page = inline(page, '<script type="application/wasm" id="inflador" src="inflador.wasm"></script>',
                  '<script type="application/wasm" id="inflador">', inflater, '</script>')
    page = inline(page, '<script type="application/wasm" id="programa-wasm" src="programa.wasm"></script>',
                  '<script type="application/wasm" id="programa-wasm">', wasm, '</script>')
    # The packed scripts: the module's, and the page's own without their
    # comments, each named for the browser's tools.
    for block, script in re.findall(r'(<script type="application/gzip" (?:id|class)="[a-z]+") src="([a-z_]+\.js)"></script>', page):
        text = read(program_js) if script == 'programa.js' else compact_script(script, read(f'{web}/{script}'))
        page = inline(page, f'{block} src="{script}"></script>', f'{block} data-nombre="{script}">', packed(text.encode('utf-8')),
                      '</script>')
    # The page's own scripts, in the order index.html names them.
    for script in re.findall(r'<script src="([a-z_]+\.js)"></script>', page):
        page = inline(page, f'<script src="{script}"></script>', '<script>\n', compact_script(script, read(f'{web}/{script}')), '</script>')
    # The build's own name: the page's bytes, its name left blank, hashed.
    edition = hashlib.sha256(page.encode('utf-8')).hexdigest()[:16]
    page = page.replace('<meta name="edicion" content="">', f'<meta name="edicion" content="{edition}">', 1)
    data = page.encode('utf-8')
    if len(data) > LIMIT:
        sys.exit(f'inline_page: the page would have {len(data)} bytes, more than {LIMIT}')
    with open(output, 'wb') as out:
        out.write(data)


if __name__ == '__main__':
    main()
