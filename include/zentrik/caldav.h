/*
 * CalDAV: a WebDAV client for calendars. It holds one calendar object (an event, to-do,
 * journal entry or free/busy) whose fields are properties, with its time zone, alarms and
 * custom properties, and reads and writes it as iCalendar text: GetCalendarEvent fetches one,
 * PutCalendarEvent stores it, GetCalendarReport and GetFreeBusyReport query a calendar, and
 * CreateCalendar makes one.
 *
 * An object that was fetched or imported keeps its whole text, which PutCalendarEvent and
 * ExportICS send unchanged until a field is changed; from then on the object is written from
 * the fields. The fields hold one component without parameters; repeated properties give
 * their first value (ATTENDEE gives every address, joined by commas).
 *
 * Config settings besides the HTTP ones: ProductId and Version (the PRODID and VERSION
 * written), ServerProductId and ServerVersion (those of the last text read), AuthScheme
 * (0 Basic, 1 Digest, 2 none, 4 NTLM, 5 Negotiate) and UseEncoding (the input encoding of
 * multistatus replies).
 *
 * Error codes: 222 an invalid EventType, ReportFilterEventType or AlarmAction; 432 a bad
 * index; 471 a refused request (the error text is the status line); 700 a report reply that
 * is no multistatus; 702 an alarm without trigger; 703 an alarm with only one of duration and
 * repeat; 704 a query that cannot be built or a text without BEGIN:VCALENDAR to export.
 */
#ifndef ZENTRIK_CALDAV_H_
#define ZENTRIK_CALDAV_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(CalDAV)

/* Properties (CalDAV_Get / CalDAV_Set). */
/* Integer: the number of alarms; setting it empties EventData. */
#define ZK_CALDAV_PROP_ALARM_COUNT 1
/* Integer, by alarm index: 0 none (not written), 1 AUDIO, 2 DISPLAY, 3 EMAIL. */
#define ZK_CALDAV_PROP_ALARM_ACTION 2
/* Text, by alarm index: the ATTACH value. */
#define ZK_CALDAV_PROP_ALARM_ATTACH 3
/* Text, by alarm index: the FMTTYPE of ATTACH. */
#define ZK_CALDAV_PROP_ALARM_ATTACH_TYPE 4
/* Text, by alarm index: the DURATION between repeats. */
#define ZK_CALDAV_PROP_ALARM_DURATION 5
/* Text, by alarm index: the DESCRIPTION. */
#define ZK_CALDAV_PROP_ALARM_DESCRIPTION 6
/* Text, by alarm index: the ATTENDEE of an EMAIL alarm. */
#define ZK_CALDAV_PROP_ALARM_ATTENDEE 7
/* Integer, by alarm index: the REPEAT count. */
#define ZK_CALDAV_PROP_ALARM_REPEAT 8
/* Text, by alarm index: the SUMMARY of an EMAIL alarm. */
#define ZK_CALDAV_PROP_ALARM_SUMMARY 9
/* Text, by alarm index: the TRIGGER; required for an alarm with an action. */
#define ZK_CALDAV_PROP_ALARM_TRIGGER 10
/* Text: the attendees, several joined by commas; each is written on a line of its own. */
#define ZK_CALDAV_PROP_ATTENDEE 11
/* Text: CATEGORIES. */
#define ZK_CALDAV_PROP_CATEGORIES 12
/* Text: CLASS. */
#define ZK_CALDAV_PROP_CLASS 13
/* Text: COMPLETED. */
#define ZK_CALDAV_PROP_COMPLETED 14
/* Boolean: reads true while connected; writing true connects, false closes. */
#define ZK_CALDAV_PROP_CONNECTED 15
/* Integer: the number of cookies; setting it cuts or pads the list. */
#define ZK_CALDAV_PROP_COOKIE_COUNT 16
/* Text, read-only, by cookie index: the cookie's domain. */
#define ZK_CALDAV_PROP_COOKIE_DOMAIN 17
/* Text, read-only, by cookie index: the cookie's expiry. */
#define ZK_CALDAV_PROP_COOKIE_EXPIRATION 18
/* Text, by cookie index: the cookie's name. */
#define ZK_CALDAV_PROP_COOKIE_NAME 19
/* Text, read-only, by cookie index: the cookie's path. */
#define ZK_CALDAV_PROP_COOKIE_PATH 20
/* Boolean, read-only, by cookie index: the cookie is for secure connections only. */
#define ZK_CALDAV_PROP_COOKIE_SECURE 21
/* Text, by cookie index: the cookie's value. */
#define ZK_CALDAV_PROP_COOKIE_VALUE 22
/* Text: CREATED. */
#define ZK_CALDAV_PROP_CREATED 23
/* Integer: the number of custom properties. */
#define ZK_CALDAV_PROP_CUSTOM_PROPERTY_COUNT 24
/* Text, by custom property index: parameters written after a semicolon. */
#define ZK_CALDAV_PROP_CUSTOM_PROPERTY_PARAMETERS 25
/* Text, by custom property index: the property name (an X- name, say). */
#define ZK_CALDAV_PROP_CUSTOM_PROPERTY_NAME 26
/* Text, by custom property index: the value; a property without one is not written. */
#define ZK_CALDAV_PROP_CUSTOM_PROPERTY_VALUE 27
/* Integer: the Depth header of reports and locks: 0 none, 1 "0", 2 "1", 3 "infinity". */
#define ZK_CALDAV_PROP_DEPTH 28
/* Text: DESCRIPTION; also the description of a calendar that CreateCalendar makes. */
#define ZK_CALDAV_PROP_DESCRIPTION 29
/* Text: the display name of a calendar that CreateCalendar makes. */
#define ZK_CALDAV_PROP_CALENDAR_NAME 30
/* Text: DURATION. */
#define ZK_CALDAV_PROP_DURATION 31
/* Text: DTEND. */
#define ZK_CALDAV_PROP_DT_END 32
/* Text: the entity tag of the last object read or stored; setting it keeps EventData. */
#define ZK_CALDAV_PROP_ETAG 33
/* Integer: the component: 0 VEVENT, 1 VTODO, 2 VJOURNAL, 3 VFREEBUSY (which cannot be put). */
#define ZK_CALDAV_PROP_EVENT_TYPE 34
/* Boolean: take the firewall from the system's proxy settings. */
#define ZK_CALDAV_PROP_FIREWALL_AUTO_DETECT 35
/* Integer: 0 none, 1 HTTP tunnel, 2 SOCKS4, 3 SOCKS5, 4 NTLM tunnel, 5 Negotiate tunnel. */
#define ZK_CALDAV_PROP_FIREWALL_TYPE 36
/* Text: the firewall's host. */
#define ZK_CALDAV_PROP_FIREWALL_HOST 37
/* Text: the firewall password. */
#define ZK_CALDAV_PROP_FIREWALL_PASSWORD 38
/* Integer: the firewall's port. */
#define ZK_CALDAV_PROP_FIREWALL_PORT 39
/* Text: the firewall user. */
#define ZK_CALDAV_PROP_FIREWALL_USER 40
/* Integer: 0 never, 1 always, 2 only to the same scheme. */
#define ZK_CALDAV_PROP_FOLLOW_REDIRECTS 41
/* Integer, read-only: the FREEBUSY periods read. */
#define ZK_CALDAV_PROP_FREE_BUSY_COUNT 42
/* Text, read-only, by index: the period of a FREEBUSY read. */
#define ZK_CALDAV_PROP_FREE_BUSY_RANGE 43
/* Text, read-only, by index: its FBTYPE, empty when it had none. */
#define ZK_CALDAV_PROP_FREE_BUSY_TYPE 44
/* Boolean, read-only: no request is running. */
#define ZK_CALDAV_PROP_IDLE 45
/* Text: LAST-MODIFIED. */
#define ZK_CALDAV_PROP_LAST_MODIFIED 46
/* Text: the local address to bind to; reads the bound one while connected. */
#define ZK_CALDAV_PROP_LOCAL_HOST 47
/* Text: LOCATION. */
#define ZK_CALDAV_PROP_LOCATION 48
/* Text: the lock type; "write" by default. */
#define ZK_CALDAV_PROP_LOCK_TYPE 49
/* Text: the lock owner (an href). */
#define ZK_CALDAV_PROP_LOCK_OWNER 50
/* Text: the lock scope, "exclusive" or "shared". */
#define ZK_CALDAV_PROP_LOCK_SCOPE 51
/* Integer: the lock time-out in seconds; -1 infinite, 0 none asked. */
#define ZK_CALDAV_PROP_LOCK_TIMEOUT 52
/* Text: the token of the current lock. */
#define ZK_CALDAV_PROP_LOCK_TOKEN 53
/* Text: ORGANIZER. */
#define ZK_CALDAV_PROP_ORGANIZER 54
/* Text: header lines, each ended by CR LF, sent with every request but UNLOCK. */
#define ZK_CALDAV_PROP_OTHER_HEADERS 55
/* Integer, read-only: the header fields of the last reply. */
#define ZK_CALDAV_PROP_PARSED_HEADER_COUNT 56
/* Text, read-only, by index: a header field's name. */
#define ZK_CALDAV_PROP_PARSED_HEADER_FIELD 57
/* Text, read-only, by index: a header field's value. */
#define ZK_CALDAV_PROP_PARSED_HEADER_VALUE 58
/* Text: the password for the server. */
#define ZK_CALDAV_PROP_PASSWORD 59
/* Integer: PRIORITY, always written. */
#define ZK_CALDAV_PROP_PRIORITY 60
/* Integer: the proxy's authentication: 0 Basic, 1 Digest, 2 none, 4 NTLM, 5 Negotiate. */
#define ZK_CALDAV_PROP_PROXY_AUTH_SCHEME 61
/* Boolean: take the proxy from the system's settings. */
#define ZK_CALDAV_PROP_PROXY_AUTO_DETECT 62
/* Text: the proxy password. */
#define ZK_CALDAV_PROP_PROXY_PASSWORD 63
/* Integer: the proxy's port; 80 by default. */
#define ZK_CALDAV_PROP_PROXY_PORT 64
/* Text: the proxy server; none when empty. */
#define ZK_CALDAV_PROP_PROXY_SERVER 65
/* Text: the proxy user. */
#define ZK_CALDAV_PROP_PROXY_USER 66
/* Text: RDATE. */
#define ZK_CALDAV_PROP_RDATE 67
/* Text: EXDATE. */
#define ZK_CALDAV_PROP_EXDATE 68
/* Text: EXRULE. */
#define ZK_CALDAV_PROP_EXRULE 69
/* Text: RECURRENCE-ID. */
#define ZK_CALDAV_PROP_RECURRENCE_ID 70
/* Text: RRULE. */
#define ZK_CALDAV_PROP_RRULE 71
/* Text: the end of the alarm time range of a calendar query. */
#define ZK_CALDAV_PROP_REPORT_FILTER_ALARM_END 72
/* Text: the start of the alarm time range. */
#define ZK_CALDAV_PROP_REPORT_FILTER_ALARM_START 73
/* Text: XML written as it stands after the query's filter. */
#define ZK_CALDAV_PROP_REPORT_FILTER_CUSTOM_FILTER 74
/* Text: the end of the time range of a query (UTC, 20240101T000000Z). */
#define ZK_CALDAV_PROP_REPORT_FILTER_END_DATE 75
/* Integer: the component a query asks for: 0 VEVENT, 1 VTODO, 2 VJOURNAL, 3 VFREEBUSY, 4 any. */
#define ZK_CALDAV_PROP_REPORT_FILTER_EVENT_TYPE 76
/* Text: property tests, name=value or name, separated by commas. */
#define ZK_CALDAV_PROP_REPORT_FILTER_PROPERTY_FILTER 77
/* Text: the end of the recurrence limit; needs ReturnCalendarData. */
#define ZK_CALDAV_PROP_REPORT_FILTER_RECUR_END 78
/* Text: the start of the recurrence limit; needs ReturnCalendarData. */
#define ZK_CALDAV_PROP_REPORT_FILTER_RECUR_START 79
/* Boolean: a query asks for the objects' data (true by default). */
#define ZK_CALDAV_PROP_RETURN_CALENDAR_DATA 80
/* Text: the start of the time range; required by GetFreeBusyReport. */
#define ZK_CALDAV_PROP_REPORT_FILTER_START_DATE 81
/* Text: a query asks for the object with this UID. */
#define ZK_CALDAV_PROP_REPORT_FILTER_UID 82
/* Integer: SEQUENCE, always written. */
#define ZK_CALDAV_PROP_SEQUENCE 83
/* Text: DTSTART. */
#define ZK_CALDAV_PROP_DT_START 84
/* Text: STATUS. */
#define ZK_CALDAV_PROP_STATUS 85
/* Text, read-only: the status line of the last reply. */
#define ZK_CALDAV_PROP_STATUS_LINE 86
/* Text: SUMMARY. */
#define ZK_CALDAV_PROP_SUMMARY 87
/* Integer: seconds a request may take; a negative value reads back as set and waits as 0 does. */
#define ZK_CALDAV_PROP_TIMEOUT 88
/* Text: DTSTAMP. */
#define ZK_CALDAV_PROP_DT_STAMP 89
/* Text: TZNAME of the time zone's DAYLIGHT part. */
#define ZK_CALDAV_PROP_DAYLIGHT_TZ_NAME 90
/* Text: TZOFFSETFROM of DAYLIGHT. */
#define ZK_CALDAV_PROP_DAYLIGHT_TZ_OFFSET_FROM 91
/* Text: TZOFFSETTO of DAYLIGHT. */
#define ZK_CALDAV_PROP_DAYLIGHT_TZ_OFFSET_TO 92
/* Text: RRULE of DAYLIGHT. */
#define ZK_CALDAV_PROP_DAYLIGHT_RRULE 93
/* Text: DTSTART of DAYLIGHT. */
#define ZK_CALDAV_PROP_DAYLIGHT_DT_START 94
/* Text: LAST-MODIFIED of the time zone. */
#define ZK_CALDAV_PROP_TZ_LAST_MODIFIED 95
/* Text: TZNAME of the time zone's STANDARD part. */
#define ZK_CALDAV_PROP_STANDARD_TZ_NAME 96
/* Text: TZOFFSETFROM of STANDARD. */
#define ZK_CALDAV_PROP_STANDARD_TZ_OFFSET_FROM 97
/* Text: TZOFFSETTO of STANDARD. */
#define ZK_CALDAV_PROP_STANDARD_TZ_OFFSET_TO 98
/* Text: RRULE of STANDARD. */
#define ZK_CALDAV_PROP_STANDARD_RRULE 99
/* Text: DTSTART of STANDARD. */
#define ZK_CALDAV_PROP_STANDARD_DT_START 100
/* Text: TZID of the time zone. */
#define ZK_CALDAV_PROP_TZ_ID 101
/* Text: the time zone's URL; read and kept, not written. */
#define ZK_CALDAV_PROP_TZ_URL 102
/* Text: TRANSP. */
#define ZK_CALDAV_PROP_TRANSP 103
/* Text: UID. */
#define ZK_CALDAV_PROP_UID 104
/* Text, read-only: the URL property of the last component read. */
#define ZK_CALDAV_PROP_URL 105
/* Text: the user name for the server. */
#define ZK_CALDAV_PROP_USER 106

/* Methods (CalDAV_Do). */
/* AddCookie(name, value): adds or replaces a cookie sent with later requests. */
#define ZK_CALDAV_METHOD_ADD_COOKIE 2
/* AddCustomProperty(name, value): appends a property written with the object. */
#define ZK_CALDAV_METHOD_ADD_CUSTOM_PROPERTY 3
/* Config(setting, answer): "Name=value" sets, "Name" answers in argument 2. */
#define ZK_CALDAV_METHOD_CONFIG 4
/* CopyResource(source, destination): COPY. */
#define ZK_CALDAV_METHOD_COPY_RESOURCE 5
/* CreateCalendar(url): MKCALENDAR with CalendarName, Description and the time zone. */
#define ZK_CALDAV_METHOD_CREATE_CALENDAR 6
/* DeleteCalendarEvent(url): DELETE; ETag takes the reply's. */
#define ZK_CALDAV_METHOD_DELETE_CALENDAR_EVENT 7
/* DoEvents(): handles the messages waiting on the thread. */
#define ZK_CALDAV_METHOD_DO_EVENTS 8
/* ExportICS(answer): argument 1 receives the object's iCalendar text with a METHOD line. */
#define ZK_CALDAV_METHOD_EXPORT_ICS 9
/* GetCalendarEvent(url): GET; every component raises EventDetails, the last stays in the
 * fields. */
#define ZK_CALDAV_METHOD_GET_CALENDAR_EVENT 10
/* GetCalendarOptions(url): OPTIONS; what the server supports arrives as Header events. */
#define ZK_CALDAV_METHOD_GET_CALENDAR_OPTIONS 11
/* GetCalendarReport(url): a calendar-query REPORT; each object raises EventDetails. */
#define ZK_CALDAV_METHOD_GET_CALENDAR_REPORT 12
/* GetFreeBusyReport(url): a free-busy-query REPORT; each period raises FreeBusy. */
#define ZK_CALDAV_METHOD_GET_FREE_BUSY_REPORT 13
/* ImportICS(text): reads an iCalendar text into the fields and keeps it as the object's text. */
#define ZK_CALDAV_METHOD_IMPORT_ICS 14
/* Interrupt(): ends the running request. */
#define ZK_CALDAV_METHOD_INTERRUPT 15
/* LockCalendar(url): LOCK, a new lock or a refresh of LockToken. */
#define ZK_CALDAV_METHOD_LOCK_CALENDAR 16
/* MoveResource(source, destination): MOVE. */
#define ZK_CALDAV_METHOD_MOVE_RESOURCE 17
/* PutCalendarEvent(url): PUT of the object's text, or of the fields when it was changed. */
#define ZK_CALDAV_METHOD_PUT_CALENDAR_EVENT 18
/* Reset(): every property back to its default. */
#define ZK_CALDAV_METHOD_RESET 19
/* UnLockCalendar(url): UNLOCK with LockToken. */
#define ZK_CALDAV_METHOD_UNLOCK_CALENDAR 20

/* Events. */
/* Connected(StatusCode, Description): the connection was made or failed. */
#define ZK_CALDAV_EVENT_CONNECTED 1
/* ConnectionStatus(ConnectionEvent, StatusCode, Description): a step of connecting. */
#define ZK_CALDAV_EVENT_CONNECTION_STATUS 2
/* Disconnected(StatusCode, Description): the connection closed. */
#define ZK_CALDAV_EVENT_DISCONNECTED 3
/* EndTransfer(Direction): a body was sent (0) or received (1). */
#define ZK_CALDAV_EVENT_END_TRANSFER 4
/* Error(ErrorCode, Description): an error while running; also 701 for an empty report reply. */
#define ZK_CALDAV_EVENT_ERROR 5
/* EventDetails(ResourceURI, ResponseStatus, ETag, CalendarData): one calendar object read. */
#define ZK_CALDAV_EVENT_EVENT_DETAILS 6
/* FreeBusy(BusyType, BusyRange): one FREEBUSY period read. */
#define ZK_CALDAV_EVENT_FREE_BUSY 7
/* Header(Field, Value): a header field of a reply. */
#define ZK_CALDAV_EVENT_HEADER 8
/* Redirect(Location, Accept by reference): a redirect; Accept decides whether it is followed. */
#define ZK_CALDAV_EVENT_REDIRECT 9
/* SetCookie(Name, Value, Expires, Domain, Path, Secure): a Set-Cookie header. */
#define ZK_CALDAV_EVENT_SET_COOKIE 10
/* StartTransfer(Direction): a body starts going out (0) or coming in (1). */
#define ZK_CALDAV_EVENT_START_TRANSFER 11
/* Status(HTTPVersion, StatusCode, Description): the reply's status line. */
#define ZK_CALDAV_EVENT_STATUS 12
/* Transfer(Direction, BytesTransferred, PercentDone, Text): a block of a body; Direction 2
 * carries the XML form of an imported text when DebugTrace is on. */
#define ZK_CALDAV_EVENT_TRANSFER 13

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_CALDAV_H_ */
