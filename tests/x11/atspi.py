#!/usr/bin/python3
"""The program's window as a screen reader sees it, read over AT-SPI (Debian's python3-pyatspi).

  atspi.py tree PID                     prints the tree: role "name" [states] and its actions
  atspi.py wait PID SECONDS PATTERN...  waits until every PATTERN holds; exit 1 at the deadline
  atspi.py press PID PATTERN            runs the "Press" action of the object PATTERN names
  atspi.py events PID FILE              writes focus, name, selection and showing events to
                                        FILE, one a line, until killed; "ready" once it listens

PATTERN is role:name[:state,...], for example 'page tab:RAM:selected,focused'; 'not ' before it
asks that no object matches.
"""
import sys
import time

import pyatspi


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass  # an application that went away meanwhile
    return None


def states(acc):
    return sorted(pyatspi.stateToString(s) for s in acc.getState().getStates())


def actions(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def walk(acc):
    yield acc
    for child in acc:
        if child is not None:
            yield from walk(child)


def line(acc):
    text = f'{acc.getRoleName()} "{acc.name}" [{" ".join(states(acc))}]'
    names = actions(acc)
    return text + (f' actions: {", ".join(names)}' if names else '')


def tree(pid):
    app = application(pid)
    if app is None:
        return 1

    def show(acc, depth):
        print('  ' * depth + line(acc))
        for child in acc:
            if child is not None:
                show(child, depth + 1)

    for window in app:
        if window is not None:
            show(window, 0)
    return 0


def parse(pattern):
    negate = pattern.startswith('not ')
    parts = (pattern[4:] if negate else pattern).split(':')
    role, name = parts[0], parts[1]
    wanted = [s for s in parts[2].split(',') if s] if len(parts) > 2 else []
    return negate, role, name, wanted


def find(pid, role, name, wanted=()):
    app = application(pid)
    if app is None:
        return None
    for acc in walk(app):
        if acc.getRoleName() == role and acc.name == name and all(s in states(acc) for s in wanted):
            return acc
    return None


def holds(pid, pattern):
    negate, role, name, wanted = parse(pattern)
    try:
        found = find(pid, role, name, wanted) is not None
    except Exception:
        found = False  # the tree changed under the walk; ask again
    return found != negate


def wait(pid, seconds, patterns):
    deadline = time.monotonic() + seconds
    while True:
        if all(holds(pid, pattern) for pattern in patterns):
            return 0
        if time.monotonic() > deadline:
            for pattern in patterns:
                if not holds(pid, pattern):
                    print(f'still not: {pattern}', file=sys.stderr)
            return 1
        time.sleep(0.05)


def press(pid, pattern):
    _, role, name, wanted = parse(pattern)
    acc = find(pid, role, name, wanted)
    if acc is None:
        print(f'no {pattern}', file=sys.stderr)
        return 1
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == 'Press':
            return 0 if action.doAction(i) else 1
    print(f'{pattern} has no Press action', file=sys.stderr)
    return 1


def events(pid, path):
    out = open(path, 'w', buffering=1)

    def record(event):
        try:
            if event.source.get_process_id() != pid:
                return
            out.write(f'{event.type} {event.source.getRoleName()} "{event.source.name}" {event.detail1}\n')
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(record, 'focus:', 'object:property-change:accessible-name',
                                           'object:state-changed:selected', 'object:state-changed:showing')
    # One question to the program itself after registering (extents are never cached): it has
    # then heard of the new listener, since the registry told it before answering us.
    for window in application(pid) or []:
        if window is not None:
            window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    out.write('ready\n')
    pyatspi.Registry.start()
    return 0


def main(argv):
    command, pid = argv[1], int(argv[2])
    if command == 'tree':
        return tree(pid)
    if command == 'wait':
        return wait(pid, float(argv[3]), argv[4:])
    if command == 'press':
        return press(pid, argv[3])
    if command == 'events':
        return events(pid, argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
