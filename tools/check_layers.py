#!/usr/bin/env python3
"""Reads the include graph of the tree and fails on an include that runs back up a layer
(programs -> game -> engine -> platform -> substitutes) or that closes a cycle between folders.

Usage: check_layers.py [ROOT] [--graph]   (--graph prints the folder graph)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCES = ('.h', '.hpp', '.c', '.cc', '.cpp')
# Trees that are checked; tests/ and bench/ may reach into any layer they test.
CHECKED = ('compat', 'qmk', 'src', 'settings', 'launcher')
# The programs, above everything else.
PROGRAMS = ('src/main', 'settings', 'launcher')
# The hole editor's scene parts, above the edit courses of src/HoleEdit.
HOLE_EDITOR_PARTS = ('scene', 'queue', 'menu', 'camera', 'cursor', 'overlay', 'generate')


def layer(folder):
    """0 substitutes, 1 platform, 2 engine, 3 game, 4 programs."""
    if folder.startswith('compat/'):
        return 0
    if folder == 'qmk' or folder.startswith('qmk/'):
        return 1
    if any(folder == p or folder.startswith(p + '/') for p in PROGRAMS):
        return 4
    if folder.startswith('src/Lib/'):
        return 2
    return 3


LAYER_NAMES = ('substitutes (compat/)', 'platform (qmk/)', 'engine (src/Lib/)', 'game (src/)',
               'programs')


def folder_of(path):
    """The folder a file counts to: compat/<lib>, qmk/<part>, src/Lib/<part>, src/Game/<part>,
    src/<part>, settings, launcher. The hole editor's scene and its pages count apart from the edit
    courses they work on, which the save files below the scenes also reach."""
    parts = path.split('/')
    if parts[0] in ('compat', 'qmk'):
        return '/'.join(parts[:2]) if len(parts) > 2 else parts[0]
    if parts[0] == 'src':
        if parts[1] in ('Lib', 'Game') and len(parts) > 3:
            return '/'.join(parts[:3])
        if parts[1] == 'HoleEdit' and len(parts) > 3 and parts[2] in HOLE_EDITOR_PARTS:
            return 'src/HoleEdit (editor)'
        return '/'.join(parts[:2])
    return parts[0]


def include_roots(root):
    roots = [root, os.path.join(root, 'src')]
    compat = os.path.join(root, 'compat')
    for lib in sorted(os.listdir(compat)):
        inc = os.path.join(compat, lib, 'include')
        if os.path.isdir(inc):
            roots.append(inc)
        src = os.path.join(compat, lib, 'src')
        if os.path.isdir(src):
            roots.append(src)
    return roots


def resolve(root, roots, including, name):
    here = os.path.dirname(os.path.join(root, including))
    for base in [here] + roots:
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return os.path.relpath(candidate, root)
    return None


def find_cycles(graph):
    """Strongly connected components with more than one folder (Tarjan)."""
    index, low, stack, on_stack, result = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                result.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return result


def main(argv):
    args = [a for a in argv[1:] if not a.startswith('--')]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), '..'))
    roots = include_roots(root)
    graph, evidence, errors = {}, {}, []
    for top in CHECKED:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
                    text = f.read()
                source = folder_of(path)
                for included in INCLUDE.findall(text):
                    target_path = resolve(root, roots, path, included)
                    if target_path is None:
                        continue  # a generated or system header
                    target = folder_of(target_path)
                    if target == source:
                        continue
                    if layer(target) > layer(source):
                        errors.append('%s: includes "%s": %s may not use %s' %
                                      (path, included, LAYER_NAMES[layer(source)],
                                       LAYER_NAMES[layer(target)]))
                    graph.setdefault(source, set()).add(target)
                    evidence.setdefault((source, target), path + ' -> ' + included)
    for component in find_cycles(graph):
        lines = ['  %s' % evidence[(a, b)] for a in component for b in sorted(graph.get(a, ()))
                 if b in component]
        errors.append('cycle between folders %s:\n%s' % (', '.join(component), '\n'.join(lines)))
    if '--graph' in argv:
        for source in sorted(graph):
            print('%s -> %s' % (source, ', '.join(sorted(graph[source]))))
    for error in errors:
        print(error)
    if errors:
        print('%d layer fault(s)' % len(errors))
        return 1
    print('include graph: %d folders, no upward include, no cycle' % len(graph))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
