#!/usr/bin/env python3
"""Reads a DXF file written by the flange DXF writer with ezdxf, an
independent DXF reader, and compares what it finds with a list of expected
entities.

Usage: check_dxf.py FILE.dxf EXPECTED.txt
       check_dxf.py --probe        (exit 0 when ezdxf can be imported)

EXPECTED.txt, one item a line:
  ACADVER <value>          the $ACADVER header variable
  INSUNITS <n>             the $INSUNITS header variable
  CIRCLE <x> <y> <r>       a CIRCLE on layer "CircleLayer"
  LINE <x1> <y1> <x2> <y2> a LINE on layer "0" with z 0 at both ends
  TOLERANCE <t>            how far coordinates may differ (default 0.0005)
The entities of the model space must be exactly the listed ones in the listed
order; coordinates agree within the tolerance. The file must load without errors,
the auditor must find no errors, lines must end with a single LF and the file
with "EOF" and a LF.

Exit 0 when everything matches; otherwise the differences are printed and the
exit code is 1 (2 for a file ezdxf cannot read).
"""
import sys

TOL = [0.0005]


def close(a, b):
    return abs(a - b) <= TOL[0]


def describe(e):
    t = e.dxftype()
    if t == 'CIRCLE':
        c = e.dxf.center
        return f'CIRCLE {c.x:.3f} {c.y:.3f} {e.dxf.radius:.3f} layer={e.dxf.layer}'
    if t == 'LINE':
        s, n = e.dxf.start, e.dxf.end
        return (f'LINE {s.x:.3f} {s.y:.3f} {s.z:.3f} -> {n.x:.3f} {n.y:.3f} {n.z:.3f} '
                f'layer={e.dxf.layer}')
    return t


def matches(entity, want):
    kind, values = want[0], [float(v) for v in want[1:]]
    if entity.dxftype() != kind:
        return False
    if kind == 'CIRCLE':
        c = entity.dxf.center
        return (entity.dxf.layer == 'CircleLayer' and close(c.x, values[0])
                and close(c.y, values[1]) and close(entity.dxf.radius, values[2]))
    s, n = entity.dxf.start, entity.dxf.end
    return (entity.dxf.layer == '0' and close(s.x, values[0]) and close(s.y, values[1])
            and close(n.x, values[2]) and close(n.y, values[3]) and s.z == 0 and n.z == 0)


def check_bytes(path, problems):
    data = open(path, 'rb').read()
    if b'\r' in data:
        problems.append('the file contains a carriage return')
    if not data.endswith(b'\n0\nEOF\n'):
        problems.append('the file does not end with "0", "EOF" and a line feed')


def main(argv):
    try:
        import ezdxf
    except ImportError:
        print('ezdxf is not installed')
        return 3
    if len(argv) == 2 and argv[1] == '--probe':
        return 0
    if len(argv) != 3:
        print(__doc__)
        return 2
    path, expected_path = argv[1], argv[2]
    try:
        doc = ezdxf.readfile(path)
    except Exception as exc:  # any read failure is the finding
        print(f'ezdxf cannot read {path}: {exc!r}')
        return 2

    problems = []
    check_bytes(path, problems)
    auditor = doc.audit()
    for err in auditor.errors:
        problems.append(f'audit error: {err.message}')

    header, entities = {}, []
    for line in open(expected_path, encoding='utf-8'):
        parts = line.split()
        if not parts:
            continue
        if parts[0] in ('ACADVER', 'INSUNITS'):
            header['$' + parts[0]] = parts[1]
        elif parts[0] == 'TOLERANCE':
            TOL[0] = float(parts[1])
        else:
            entities.append(parts)

    for name, value in header.items():
        got = doc.header.get(name)
        if str(got) != value:
            problems.append(f'{name} is {got!r}, expected {value}')

    found = list(doc.modelspace())
    if len(found) != len(entities):
        problems.append(f'{len(found)} entities, expected {len(entities)}')
    for i, (entity, want) in enumerate(zip(found, entities)):
        if not matches(entity, want):
            problems.append(f'entity {i + 1}: {describe(entity)}, expected {" ".join(want)}')

    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
