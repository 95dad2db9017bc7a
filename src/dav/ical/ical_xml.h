#pragma once
// The XML form of an iCalendar text, which the reader selects fields from by path: BEGIN and
// END lines become the tags of nested elements, every other line an element named after the
// property, with its parameters as attributes and its value as text.

#include <string>
#include <string_view>

namespace zentrik {

// Appends the XML form of the text. Folded lines are joined first (the line break and one
// blank or tab go). A line ends at a CR while one remains in the text, else at an LF. Colons
// and semicolons inside a parameter's double quotes split nothing. A text that lacks only its
// END:VCALENDAR is closed.
void ICalendarToXml(std::string_view text, std::string& out);

// The text with its folded lines joined.
std::string UnfoldICalendar(std::string_view text);

}  // namespace zentrik
