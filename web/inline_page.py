#!/usr/bin/env python3
"""Writes the page as one file: web/index.html with the tags that name its
style sheet, the program's WebAssembly and its scripts replaced by their
contents (the WebAssembly as base64 in a data block, which the page decodes
and compiles itself), so that the page needs no other file. Fails when the
page would pass 400 KB.
Usage: inline_page.py WEB_DIR PROGRAM_JS PROGRAM_WASM OUTPUT"""

import base64
import sys

LIMIT = 409600


def inline(page, tag, opening, content, closing):
    if tag not in page:
        sys.exit(f'inline_page: web/index.html has no {tag}')
    # Inside an element only its own end tag could end it early.
    content = content.replace('</script', '<\\/script').replace('</style', '<\\/style')
    return page.replace(tag, opening + content + closing, 1)


def main():
    web, program_js, program_wasm, output = sys.argv[1:5]

    def read(path):
        with open(path, encoding='utf-8') as source:
            return source.read()

    with open(program_wasm, 'rb') as source:
        wasm = base64.b64encode(source.read()).decode('ascii')
    page = read(f'{web}/index.html')
    page = inline(page, '<link rel="stylesheet" href="style.css">', '<style>\n', read(f'{web}/style.css'), '</style>')
    page = inline(page, '<script type="application/wasm" id="programa-wasm" src="programa.wasm"></script>',
                  '<script type="application/wasm" id="programa-wasm">', wasm, '</script>')
    page = inline(page, '<script src="programa.js"></script>', '<script>\n', read(program_js), '</script>')
    for script in ('pictures.js', 'page.js'):
        page = inline(page, f'<script src="{script}"></script>', '<script>\n', read(f'{web}/{script}'), '</script>')
    data = page.encode('utf-8')
    if len(data) > LIMIT:
        sys.exit(f'inline_page: the page would have {len(data)} bytes, more than {LIMIT}')
    with open(output, 'wb') as out:
        out.write(data)


if __name__ == '__main__':
    main()
