#!/usr/bin/env python3
"""Independent expectation of the tables a run writes for a generated project.

A slow, plain rendering of the export with Python's expat, used to cross-check the
tool on benchmark projects: the generated workbooks avoid everything where expat
and the tool's reader disagree (attribute white space, DTDs, trailing content).
Usage: expected_tables.py PROJECT_DIR OUT_DIR
"""
import os
import re
import sys
import xml.parsers.expat as expat


def local(name):
    return name.split(':', 1)[1] if ':' in name else name


def decode(path):
    """Worksheets as [name, rows]; a row is a list of [text, index] cells."""
    sheets = []
    stack = []

    def start(name, attrs):
        ln = local(name)
        parent = stack[-1] if stack else None
        if parent is None:
            ctx = 'root'
        elif parent == 'root' and ln == 'Worksheet':
            ctx = 'sheet'
            sheets.append([next((v for k, v in attrs.items() if local(k) == 'Name'), ''), []])
        elif parent == 'sheet' and ln == 'Table':
            ctx = 'table'
        elif parent == 'table' and ln == 'Row':
            ctx = 'row'
            sheets[-1][1].append([])
        elif parent == 'row' and ln == 'Cell':
            ctx = 'cell'
            idx = 0
            for k, v in attrs.items():
                if local(k) == 'Index':
                    idx = int(v.strip()) if v != '' else 0
            sheets[-1][1][-1].append(['', idx])
        elif parent == 'cell' and ln == 'Data':
            ctx = 'data'
            sheets[-1][1][-1][-1][0] = ''
        elif parent in ('data', 'run'):
            ctx = 'run'  # rich-text runs: their text is part of the cell's
        else:
            ctx = 'skip'
        stack.append(ctx)

    def text(data):
        if stack and stack[-1] in ('data', 'run'):
            sheets[-1][1][-1][-1][0] += data

    p = expat.ParserCreate()
    p.StartElementHandler = start
    p.EndElementHandler = lambda name: stack.pop()
    p.CharacterDataHandler = text
    with open(path, 'rb') as f:
        p.Parse(f.read(), True)
    return sheets


def columns(row):
    offset = 0
    for i2, cell in enumerate(row):
        pos = i2 + offset
        if cell[1] > 0:
            pos = cell[1] - 1
            offset = cell[1] - i2 - 1
        yield pos, cell[0]


def main():
    root, out = sys.argv[1], sys.argv[2]
    mapping = {}
    for row in decode(os.path.join(root, '策划脚本/clientConfig/language.xml'))[0][1][3:]:
        if len(row) >= 5:
            mapping.setdefault(row[1][0], []).append((row[2][0], row[3][0], row[4][0]))
    with open(os.path.join(root, '工具库文件/LuaConfig.txt'), 'rb') as f:
        lines = f.read().decode('utf-8').split('\n')
    files = set()
    for line in lines:
        fields = line.split(':')
        if len(fields) >= 2 and fields[1].replace('\r', '') in mapping:
            files.add(fields[0])
    tables = {}
    for name in sorted(files, key=lambda s: s.encode('utf-8')):
        for sheet, rows in decode(os.path.join(root, '策划脚本', name)):
            for key, value, table in mapping.get(sheet, []):
                lines_out = tables.setdefault(table, ['Key,Value\n'])
                if len(rows) < 2:
                    continue
                kpos = vpos = -1
                for pos, t in columns(rows[1]):
                    if kpos < 0 and t == key:
                        kpos = pos
                    if vpos < 0 and t == value:
                        vpos = pos
                    if kpos >= 0 and vpos >= 0:
                        break
                for row in rows[3:]:
                    k = v = ''
                    for pos, t in columns(row):
                        if pos == kpos:
                            k = re.sub('\r?\n', '', t)
                        if pos == vpos:
                            v = re.sub('\r?\n', '', t)
                        if k and (v or pos > vpos):
                            break
                    lines_out.append(k + ',' + v + '\n')
    for table, lines_out in tables.items():
        path = os.path.join(out, table + '.csv')
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8', newline='') as f:
            f.write(''.join(lines_out))
    print(len(tables), 'tables')


if __name__ == '__main__':
    main()
