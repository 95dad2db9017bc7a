/*
 * Turns filter settings and calendar fields into the XML bodies of three CalDAV requests:
 * calendar-query, free-busy-query and mkcalendar. Each builder empties its output, opens the root
 * element with the namespace declarations, and appends the inner elements in order through the
 * small tag writers, which do no escaping of content themselves. Text values are therefore escaped
 * on the way in, except for the custom filter, which goes in raw, and the time zone, which travels
 * in a CDATA section. Only the calendar-query builder can fail, and it also rebuilds the filter's
 * parsed lists.
 */
#include "dav/caldav/report_filter.h"

#include "dav/ical/ical_writer.h"
#include "dav/webdav/dav_text.h"

namespace zentrik {
namespace {

constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

void OpenBody(std::string& out, const BodyNamespaces& ns, std::string_view root) {
  out.append(kXmlDeclaration);
  // The declarations text begins with its own space, so it can follow the root's name directly.
  out.append("<").append(ns.caldav).append(root).append(ns.declarations).append(">\r\n");
}

std::string Attribute(std::string_view name, std::string_view value) {
  std::string out(name);
  out.append("=\"");
  dav::AppendEscapedXml(out, value);
  out.push_back('"');
  return out;
}

// WriteElement appends its content as it stands, so free text has to pass through here first.
std::string Safe(std::string_view text) {
  std::string out;
  dav::AppendEscapedXml(out, text);
  return out;
}

// Requested data of a calendar-query.
int WriteQueryProps(std::string& out, const ReportFilter& f, const BodyNamespaces& ns,
                    std::string& error_text) {
  const std::string& C = ns.caldav;
  // This form comes first, so a free-busy query with a date and calendar data ignores any
  // recurrence limits. Like the recurrence form below, it does not ask for getetag.
  if (f.event_type == 3 && f.return_calendar_data != 0 &&
      (!f.start_date.empty() || !f.end_date.empty())) {
    WriteOpenTag(out, C, "calendar-data");
    WriteTimeRange(out, C, "limit-freebusy-set", f.start_date, f.end_date);
    WriteCloseTag(out, C, "calendar-data");
  } else if (f.recur_start.empty() && f.recur_end.empty()) {
    WriteElement(out, ns.dav, "getetag", {});
    if (f.return_calendar_data != 0) WriteElement(out, C, "calendar-data", {});
  } else if (f.return_calendar_data != 0) {
    WriteOpenTag(out, C, "calendar-data");
    WriteTimeRange(out, C, "limit-recurrence-set", f.recur_start, f.recur_end);
    WriteCloseTag(out, C, "calendar-data");
  } else {
    // Reached when a recurrence limit is set and return_calendar_data is 0: the limit is written
    // inside calendar-data, which would then not be requested at all.
    error_text = kRecurNeedsDataText;
    return kCalDavFilterError;
  }
  return 0;
}

void WritePropertyFilters(std::string& out, const ReportFilter& f, const BodyNamespaces& ns) {
  const std::string& C = ns.caldav;
  // The two lists run in parallel: ParsePropertyFilter adds one value, possibly empty, for each
  // name.
  for (int i = 0; i < f.property_filter_names.Count(); ++i) {
    std::string attributes = Attribute("name", f.property_filter_names.Get(i));
    std::string_view value = f.property_filter_values.Get(i);
    // With no value there is nothing to compare, and an empty prop-filter asks only that the
    // property exists.
    if (value.empty()) {
      WriteElement(out, C, "prop-filter", {}, attributes);
      continue;
    }
    attributes.append(" collation=\"i;ascii-octet\"");
    WriteOpenTag(out, C, "prop-filter", attributes);
    WriteElement(out, C, "text-match", Safe(value));
    WriteCloseTag(out, C, "prop-filter");
  }
}

}  // namespace

void ReportFilter::Reset() {
  for (std::string* text : {&alarm_start, &alarm_end, &recur_start, &recur_end, &start_date,
                            &end_date, &property_filter, &uid_filter, &custom_filter}) {
    text->clear();
  }
  // 0 selects VEVENT. The parsed lists can stay because BuildCalendarQuery parses again before it
  // reads them.
  event_type = 0;
  return_calendar_data = 1;
}

void ReportFilter::ParsePropertyFilter() {
  property_filter_names.SetCount(0);
  property_filter_values.SetCount(0);
  std::string_view rest = property_filter;
  // "A=1,B,C=x=y" gives the names A, B and C with the values "1", empty and "x=y". A comma at the
  // very end adds no item, but two commas in a row add one with an empty name. A space after a
  // comma is kept as part of the next name.
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    size_t eq = item.find('=');
    property_filter_names.Add(item.substr(0, eq));
    property_filter_values.Add(eq == std::string_view::npos ? std::string_view()
                                                            : item.substr(eq + 1));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
    // Control bytes (and bytes from 128 up, read as signed) after a comma are skipped.
    while (!rest.empty() && static_cast<signed char>(rest.front()) < 32) rest.remove_prefix(1);
  }
}

void WriteOpenTag(std::string& out, std::string_view prefix, std::string_view name,
                  std::string_view attributes) {
  out.append("<").append(prefix).append(name);
  if (!attributes.empty()) {
    // Attributes may come with or without a leading space. WriteTimeRange passes one when only the
    // end is set, and a second is not added.
    if (attributes.front() != ' ') out.push_back(' ');
    out.append(attributes);
  }
  out.append(">\r\n");
}

void WriteCloseTag(std::string& out, std::string_view prefix, std::string_view name) {
  out.append("</").append(prefix).append(name).append(">\r\n");
}

void WriteElement(std::string& out, std::string_view prefix, std::string_view name,
                  std::string_view content, std::string_view attributes) {
  out.append("<").append(prefix).append(name);
  if (!attributes.empty()) {
    if (attributes.front() != ' ') out.push_back(' ');
    out.append(attributes);
  }
  // Empty content gives a self-closing tag, which is how the time ranges are written.
  if (content.empty()) {
    out.append("/>\r\n");
    return;
  }
  out.append(">").append(content).append("</").append(prefix).append(name).append(">\r\n");
}

void WriteTimeRange(std::string& out, std::string_view prefix, std::string_view name,
                    std::string_view start, std::string_view end) {
  // With neither end set no element is written, so callers need not test for an unused range.
  if (start.empty() && end.empty()) return;
  std::string attributes;
  if (!start.empty()) attributes = Attribute("start", start);
  if (!end.empty()) attributes.append(" ").append(Attribute("end", end));
  WriteElement(out, prefix, name, {}, attributes);
}

int BuildCalendarQuery(std::string& out, ReportFilter& f, const BodyNamespaces& ns,
                       std::string& error_text) {
  const std::string& C = ns.caldav;
  out.clear();
  OpenBody(out, ns, "calendar-query");
  WriteOpenTag(out, ns.dav, "prop");
  int code = WriteQueryProps(out, f, ns, error_text);
  // On failure out holds a body that was begun but not closed, so the caller must not send it.
  if (code != 0) return code;
  WriteCloseTag(out, ns.dav, "prop");
  WriteOpenTag(out, C, "filter");
  WriteOpenTag(out, C, "comp-filter", "name=\"VCALENDAR\"");
  // Type 4 leaves out the inner comp-filter, so the time range and the filters after it apply
  // directly to VCALENDAR. The same flag decides the closing tag further down, which keeps the
  // tags balanced.
  bool component = f.event_type != 4;
  if (component) {
    std::string attributes = "name=\"";
    attributes.append(CalendarKindName(f.event_type)).append("\"");
    WriteOpenTag(out, C, "comp-filter", attributes);
  }
  WriteTimeRange(out, C, "time-range", f.start_date, f.end_date);
  // The alarm range gets a VALARM filter of its own, nested in the chosen component and separate
  // from the range above.
  if (!f.alarm_start.empty() || !f.alarm_end.empty()) {
    WriteOpenTag(out, C, "comp-filter", "name=\"VALARM\"");
    WriteTimeRange(out, C, "time-range", f.alarm_start, f.alarm_end);
    WriteCloseTag(out, C, "comp-filter");
  }
  if (!f.uid_filter.empty()) {
    WriteOpenTag(out, C, "prop-filter", "name=\"UID\"");
    WriteElement(out, C, "text-match", Safe(f.uid_filter));
    WriteCloseTag(out, C, "prop-filter");
  }
  if (!f.property_filter.empty()) {
    // Parsing at this point picks up the current property_filter, and it is why the filter is
    // passed as non-const.
    f.ParsePropertyFilter();
    WritePropertyFilters(out, f, ns);
  }
  if (component) WriteCloseTag(out, C, "comp-filter");
  WriteCloseTag(out, C, "comp-filter");
  WriteCloseTag(out, C, "filter");
  out.append(f.custom_filter);  // raw XML of the application's own
  WriteCloseTag(out, C, "calendar-query");
  return 0;
}

void BuildFreeBusyQuery(std::string& out, const ReportFilter& f, const BodyNamespaces& ns) {
  out.clear();
  OpenBody(out, ns, "free-busy-query");
  // The range is left out when both dates are empty; GetFreeBusyReport checks for a start date
  // before it calls this.
  WriteTimeRange(out, ns.caldav, "time-range", f.start_date, f.end_date);
  WriteCloseTag(out, ns.caldav, "free-busy-query");
}

void BuildMkCalendar(std::string& out, const MkCalendarFields& fields, const BodyNamespaces& ns) {
  const std::string& D = ns.dav;
  const std::string& C = ns.caldav;
  out.clear();
  OpenBody(out, ns, "mkcalendar");
  out.append("<").append(D).append("set>\r\n");
  out.append("<").append(D).append("prop>\r\n");
  if (!fields.calendar_name.empty()) {
    WriteElement(out, D, "displayname", Safe(fields.calendar_name));
  }
  if (!fields.description.empty()) {
    WriteElement(out, C, "calendar-description", Safe(fields.description), "xml:lang=\"en\"");
  }
  if (fields.time_zone != nullptr && fields.time_zone->IsPresent()) {
    // The time zone is sent as a complete iCalendar object, so the zone is wrapped in VCALENDAR
    // lines with its own PRODID and VERSION.
    std::string calendar;
    WriteContentLine(calendar, "BEGIN", "VCALENDAR");
    WriteContentLine(calendar, "PRODID", fields.product_id);
    WriteContentLine(calendar, "VERSION", fields.version);
    WriteTimeZone(calendar, *fields.time_zone);
    WriteContentLine(calendar, "END", "VCALENDAR");
    // A "]]>" in the text would end the section: it is split across two sections.
    std::string section;
    size_t from = 0;
    // Each cut falls after the two brackets. For "a]]>b" the match is at 1, so "a]]" ends the
    // first section, and from becomes 3, which leaves ">b" for the second.
    for (size_t at; (at = calendar.find("]]>", from)) != std::string::npos; from = at + 2) {
      section.append(calendar, from, at + 2 - from).append("]]><![CDATA[");
    }
    section.append(calendar, from, std::string::npos);
    out.append("<").append(C).append("calendar-timezone><![CDATA[").append(section);
    out.append("]]></").append(C).append("calendar-timezone>\r\n");
  }
  out.append("<").append(C).append("supported-calendar-data>\r\n");
  std::string attributes = Attribute("version", fields.version);
  attributes.append(" content-type=\"text/calendar\"");
  WriteElement(out, C, "calendar-data", {}, attributes);
  out.append("</").append(C).append("supported-calendar-data>\r\n");
  WriteCloseTag(out, D, "prop");
  WriteCloseTag(out, D, "set");
  WriteCloseTag(out, C, "mkcalendar");
}

}  // namespace zentrik
