# Radicale as a CalDAV server with one user, from a configuration of its own, and Python's
# icalendar package reading what the library writes and writing what the library reads
# (packages python3-radicale, python3-icalendar; the library packages start no service).
INTEROP_FILTER='CalDavInterop.*'
start_peer() {
  local dir=$WORK/ical build
  mkdir -p "$WORK/radicale" "$dir"
  printf 'zentrik:cal-pass\n' >"$WORK/radicale/users"
  cat >"$WORK/radicale/config" <<CONF
[server]
hosts = 127.0.0.1:7130
[auth]
type = htpasswd
htpasswd_filename = $WORK/radicale/users
htpasswd_encryption = plain
[rights]
type = owner_only
[storage]
filesystem_folder = $WORK/radicale/collections
[logging]
level = warning
CONF
  # The Debian packages belong to the system interpreter.
  /usr/bin/python3 -m radicale --config "$WORK/radicale/config" >"$WORK/radicale/log" 2>&1 &
  PIDS+=($!)
  wait_for_port 7130 || return 1
  export ZENTRIK_INTEROP_CALDAV_URL=http://127.0.0.1:7130/zentrik/
  export ZENTRIK_INTEROP_ICAL_DIR=$dir

  /usr/bin/python3 - "$dir" <<'PY' || return 1
import sys
from icalendar import Calendar, Event, Alarm
from datetime import datetime, timedelta, timezone
cal = Calendar()
cal.add("prodid", "-//Python icalendar//EN")
cal.add("version", "2.0")
ev = Event()
ev.add("uid", "peer-1@example.org")
ev.add("dtstart", datetime(2024, 3, 1, 9, 0, tzinfo=timezone.utc))
ev.add("dtend", datetime(2024, 3, 1, 10, 0, tzinfo=timezone.utc))
ev.add("summary", "A summary long enough that the writer folds it over more than one line, "
       "as every peer may")
ev.add("attendee", "mailto:a@example.org", parameters={"CN": "Doe; Jane", "ROLE": "CHAIR"})
ev.add("attendee", "mailto:b@example.org")
alarm = Alarm()
alarm.add("action", "DISPLAY")
alarm.add("trigger", timedelta(minutes=-15))
alarm.add("description", "Soon")
ev.add_component(alarm)
cal.add_component(ev)
open(sys.argv[1] + "/peer.ics", "wb").write(cal.to_ical())
PY
  run_interop_step 'CalDavWrite.*'
  for build in windows sanitize; do
    /usr/bin/python3 - "$dir/ours-$build.ics" >"$dir/verdict-$build.txt" 2>&1 <<'PY' || true
import sys
from icalendar import Calendar
cal = Calendar.from_ical(open(sys.argv[1], "rb").read())
events = [c for c in cal.walk("VEVENT")]
assert len(events) == 1, len(events)
ev = events[0]
assert str(ev["uid"]) == "ours-1@example.org", ev["uid"]
assert str(ev["summary"]) == "Line one, and two; three", repr(str(ev["summary"]))
att = ev["attendee"]
assert [str(a) for a in att] == ["mailto:a@example.org", "mailto:b@example.org"], att
assert ev.decoded("dtstart").year == 2024
alarms = [c for c in ev.walk("VALARM")]
assert len(alarms) == 1 and str(alarms[0]["action"]) == "DISPLAY", alarms
assert str(cal["prodid"]).startswith("-//Zentrik"), cal["prodid"]
print("ok")
PY
  done
  caldav_round_trip "$dir"
}
