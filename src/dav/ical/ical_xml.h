#pragma once
// The XML form of an iCalendar text, which the reader selects fields from by path: BEGIN and
// END lines become the tags of nested elements, every other line an element named after the
// property, with its parameters as attributes and its value as text.

#include <string>
#include <string_view>
#include <vector>

namespace zentrik {

// Appends the XML form of the text. Folded lines are joined first (the line break and one
// blank or tab go). A line ends at a CR while one remains in the text, else at an LF. Colons
// and semicolons inside a parameter's double quotes split nothing. A text that lacks only its
// END:VCALENDAR is closed.
void ICalendarToXml(std::string_view text, std::string& out);

// One content line as it stood in the text: the name, the parameter text after its first
// ";" (empty when there is none) and the value.
struct ICalLine {
  std::string name;
  std::string params;
  std::string value;
};

// A component directly inside the VCALENDAR, with the property lines that belong to it alone
// (those of its own components, such as VALARM, are left out).
struct ICalComponent {
  std::string name;
  std::vector<ICalLine> lines;
};

// The calendar's components in their order, and its VTIMEZONE blocks as lines ended by CR LF.
struct ICalOutline {
  std::vector<ICalComponent> components;
  std::string time_zones;
};

// The outline of the text, cut into lines and values as ICalendarToXml cuts them.
ICalOutline OutlineICalendar(std::string_view text);

// The text with its folded lines joined.
std::string UnfoldICalendar(std::string_view text);

}  // namespace zentrik
