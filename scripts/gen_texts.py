#!/usr/bin/env python3
"""Generates the text tables from resources/texts.tsv.

texts.tsv columns (tab separated, UTF-8, '#' starts a comment line):
  id  name  fallback  german  english
  name:     the name code uses for the id (IDS_...), generated into text_ids.h;
            the number is written nowhere else.
  fallback: the built-in German text compiled into the program (used when no
            language library is loaded), exactly as the windows show it.
  german / english: the texts of the two language libraries.
Escapes inside a field: \\n newline, \\r carriage return, \\t tab, \\\\ backslash.

Outputs into <outdir>:
  text_fallback.cpp  sorted table + FallbackText(id)
  text_ids.h         enum TextId { IDS_... = id } (include as "text_ids.h"); in a
                     resource script (RC_INVOKED) #define IDS_... id instead
  lang_de.rc         STRINGTABLE of Lurventiko_Tools_de_de.DLL
  lang_en.rc         STRINGTABLE of Lurventiko_Tools_en_us.DLL
"""
import os
import re
import sys


def unescape(s):
    out, i = [], 0
    while i < len(s):
        c = s[i]
        if c == '\\' and i + 1 < len(s):
            n = s[i + 1]
            out.append({'n': '\n', 'r': '\r', 't': '\t', '\\': '\\'}.get(n, '\\' + n))
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


NAME = re.compile(r'IDS_[A-Z0-9_]+$')


def read_table(path, with_names=False):
    rows, names = {}, {}
    with open(path, encoding='utf-8') as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line.strip() or line.startswith('#'):
                continue
            cols = line.split('\t')
            if len(cols) < 3:
                sys.exit(f'{path}:{lineno}: expected at least id, name and fallback')
            cols += [''] * (5 - len(cols))
            name = cols.pop(1)
            if not NAME.match(name):
                sys.exit(f'{path}:{lineno}: bad text name {name!r} (IDS_ and capitals)')
            if name in names.values():
                sys.exit(f'{path}:{lineno}: text name {name} listed twice')
            try:
                sid = int(cols[0])
            except ValueError:
                sys.exit(f'{path}:{lineno}: bad string id {cols[0]!r}')
            # The program reads string tables block by block itself, so ids may
            # use 20 bits (windres keeps them whole; LoadStringW would see 16).
            if not 0 <= sid <= 0xFFFFF:
                sys.exit(f'{path}:{lineno}: string id {sid} out of range')
            if sid in rows:
                sys.exit(f'{path}:{lineno}: string id {sid} listed twice')
            rows[sid] = tuple(unescape(c) for c in cols[1:4])
            names[sid] = name
    return (rows, names) if with_names else rows


def cxx_u16(s):
    out = []
    for ch in s:
        o = ord(ch)
        if ch == '"':
            out.append('\\"')
        elif ch == '\\':
            out.append('\\\\')
        elif o < 0x20 or o > 0x7e:
            # universal character names survive every source charset
            if o > 0xffff:
                out.append('\\U%08x' % o)
            else:
                out.append('\\u%04x' % o if o >= 0xa0 else '\\x%02x""' % o)
        else:
            out.append(ch)
    return 'u"' + ''.join(out) + '"'


def rc_text(s):
    # A narrow string: windres turns it into UTF-16 through the script's code
    # page (65001). Wide L"..." strings would keep the raw UTF-8 bytes, each
    # sign-extended to a UTF-16 unit, and garble every umlaut, "°" and "µ".
    out = []
    for ch in s:
        if ch == '"':
            out.append('""')
        elif ch == '\\':
            out.append('\\\\')
        elif ch == '\n':
            out.append('\\n')
        elif ch == '\r':
            out.append('\\r')
        elif ch == '\t':
            out.append('\\t')
        else:
            out.append(ch)
    return '"' + ''.join(out) + '"'


def write_if_changed(path, text):
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def main():
    table, outdir = sys.argv[1], sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    rows, names = read_table(table, with_names=True)
    ids = sorted(rows)
    # Resource scripts include the same header: windres defines RC_INVOKED and
    # understands #define, not enum.
    hdr = ['// Generated from resources/texts.tsv by scripts/gen_texts.py. Do not edit.',
           '#pragma once', '#ifdef RC_INVOKED']
    hdr += [f'#define {names[sid]} {sid}' for sid in ids]
    hdr += ['#else', '#include <cstdint>', '', 'namespace lvt {', '',
            '// String IDs of the displayed texts.', 'enum TextId : uint32_t {']
    hdr += [f'    {names[sid]} = {sid},' for sid in ids]
    hdr += ['};', '', '} // namespace lvt', '#endif', '']
    write_if_changed(os.path.join(outdir, 'text_ids.h'), '\n'.join(hdr))
    cpp = ['// Generated from resources/texts.tsv by scripts/gen_texts.py. Do not edit.',
           '#include "common/text_table.h"', '', 'namespace lvt {', 'namespace {',
           'const TextTableEntry kTable[] = {']
    for sid in ids:
        fb, de, en = rows[sid]
        cpp.append(f'    {{{sid}u, {cxx_u16(fb)}, {cxx_u16(de)}, {cxx_u16(en)}}},')
    cpp += ['};', '} // namespace', '',
            'const TextTableEntry* TextTableBegin() { return kTable; }',
            'const TextTableEntry* TextTableEnd() { return kTable + sizeof kTable / sizeof kTable[0]; }',
            '} // namespace lvt', '']
    write_if_changed(os.path.join(outdir, 'text_fallback.cpp'), '\n'.join(cpp))
    for name, col, lang in (('lang_de.rc', 1, 'LANG_GERMAN, SUBLANG_GERMAN'),
                            ('lang_en.rc', 2, 'LANG_ENGLISH, SUBLANG_ENGLISH_US')):
        rc = ['// Generated from resources/texts.tsv by scripts/gen_texts.py. Do not edit.',
              '#pragma code_page(65001)', '#include <winresrc.h>', f'LANGUAGE {lang}',
              'STRINGTABLE', 'BEGIN']
        for sid in ids:
            text = rows[sid][col]
            if text:
                rc.append(f'    {sid}, {rc_text(text)}')
        rc += ['END', '']
        write_if_changed(os.path.join(outdir, name), '\n'.join(rc))


if __name__ == '__main__':
    main()
