#pragma once
// Fills a CalendarEvent from iCalendar text: the text is turned into its XML form, parsed into
// a DOM, and the fields are taken from the elements. Mode 0 reads the first component; mode 1
// reads every component and reports each.

#include <string>
#include <string_view>

#include "dav/ical/calendar_event.h"

namespace zentrik {

enum class ImportMode : int { kFirst = 0, kEach = 1 };

// What the reader asks of the engine it fills a record for. Handlers may call back into the
// engine: the reader holds nothing of the record across a call.
class CalendarImportHost {
 public:
  virtual ~CalendarImportHost() = default;
  virtual bool DebugTrace() const { return false; }
  // The XML form, reported when DebugTrace is on.
  virtual void TraceXml(std::string_view xml) { (void)xml; }
  // Mode 1, before the components: the record takes the last reply's entity tag.
  virtual void ReadETag() {}
  // Mode 1, after each component; markup is the component's XML form when DebugTrace is on.
  virtual void ComponentRead(std::string_view markup) { (void)markup; }
  virtual void FreeBusyRead(std::string_view type, std::string_view period) {
    (void)type;
    (void)period;
  }
};

// Reads the text into the record; 0, or the XML parser's code with its text in error_text
// (206 when the text ends inside a component).
int ImportCalendarText(std::string_view text, ImportMode mode, CalendarEvent& event,
                       CalendarImportHost& host, std::string& error_text);

}  // namespace zentrik
