"""Judges a CalDAV round trip: the object the server holds after an application changed its
LOCATION must equal the object first stored, field by field (names, parameters and values),
apart from LOCATION, which must hold the new text.

Usage: caldav_roundtrip.py FOLDER BUILD   (reads FOLDER/foreign.ics and FOLDER/roundtrip-BUILD.ics)
Prints "ok" or the differences.
"""
import sys
from icalendar import Calendar

NEW_LOCATION = "Room 42"


def fields(component):
    """Every property of the component as (name, sorted parameters, value text), in a list."""
    out = []
    for name, value in component.property_items(recursive=False):
        if name in ("BEGIN", "END"):
            continue
        values = value if isinstance(value, list) else [value]
        for v in values:
            params = tuple(sorted((k.upper(), str(p)) for k, p in getattr(v, "params", {}).items()))
            text = v.to_ical() if hasattr(v, "to_ical") else str(v)
            out.append((name, params, text.decode() if isinstance(text, bytes) else text))
    return sorted(out)


def components(cal, kind):
    return [c for c in cal.walk(kind)]


def main():
    folder, build = sys.argv[1], sys.argv[2]
    before = Calendar.from_ical(open(folder + "/foreign.ics", "rb").read())
    after = Calendar.from_ical(open(folder + "/roundtrip-" + build + ".ics", "rb").read())
    problems = []
    for kind in ("VTIMEZONE", "STANDARD", "DAYLIGHT", "VEVENT"):
        old, new = components(before, kind), components(after, kind)
        if len(old) != len(new):
            problems.append("%s: %d before, %d after" % (kind, len(old), len(new)))
            continue
        for a, b in zip(old, new):
            want = [f for f in fields(a) if f[0] != "LOCATION"]
            got = [f for f in fields(b) if f[0] != "LOCATION"]
            if kind == "VEVENT":
                want.append(("LOCATION", (), NEW_LOCATION))
                got += [f for f in fields(b) if f[0] == "LOCATION"]
            for f in sorted(set(want) - set(got)):
                problems.append("%s lost %r" % (kind, f))
            for f in sorted(set(got) - set(want)):
                problems.append("%s gained %r" % (kind, f))
    print("ok" if not problems else "\n".join(problems))


main()
