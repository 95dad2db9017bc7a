#pragma once
// The CalDAV client engine: a WebDAV engine with calendar reports, calendar collections and
// one calendar object in iCalendar form, read from and written to the server.

#include <string>
#include <string_view>
#include <vector>

#include "dav/caldav/report_filter.h"
#include "dav/caldav/report_reply.h"
#include "dav/ical/calendar_event.h"
#include "dav/ical/ical_reader.h"
#include "dav/webdav/webdav_engine.h"

namespace zentrik {

inline constexpr char kCalDavNamespace[] = "urn:ietf:params:xml:ns:caldav";
inline constexpr char kDefaultProductId[] = "-//Zentrik//Zentrik CalDAV//EN";

class CalDavEngine : public WebDavEngine, private CalendarImportHost, private ReportReplyHost {
 public:
  enum CalDavEvent {
    kEventDetails = kWebDavLastEvent + 1,
    kFreeBusy,
  };

  CalDavEngine();

  // The start state; always 0 (a refused HTTP reset leaves its text).
  int ResetCalDav();
  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  // ---- Requests ----
  int GetCalendarReport(std::string_view url);
  int GetFreeBusyReport(std::string_view url);
  int CreateCalendar(std::string_view url);
  int GetCalendarEvent(std::string_view url);
  int PutCalendarEvent(std::string_view url);
  int GetCalendarOptions(std::string_view url);
  int DeleteCalendarEvent(std::string_view url);
  int CopyCalendarResource(std::string_view source, std::string_view destination);
  int MoveCalendarResource(std::string_view source, std::string_view destination);
  int LockCalendar(std::string_view url);
  int UnlockCalendar(std::string_view url);

  // ---- The calendar object ----
  // Imports an application's iCalendar text and keeps it as EventData.
  int SetEventData(std::string_view text);
  // The object's text with a METHOD line; answer receives it.
  int ExportCalendar(std::string* answer);
  int WriteCalendar(std::string& out, bool with_method);
  // Fills the record from the text; a reply's own text is first converted from the charset
  // its Content-Type names.
  int ImportCalendar(std::string_view text, ImportMode mode, bool from_reply);
  int AddCustomProperty(std::string_view name, std::string_view value);
  int ReadETagHeader();

  int FireEventDetails(std::string_view uri, std::string_view status, std::string_view etag,
                       std::string_view data);
  int FireFreeBusy(std::string_view type, std::string_view range);
  // The multistatus reader's events mean nothing here.
  int FireDirList(std::string_view, std::string_view, bool, std::string_view, std::string_view,
                  std::string_view, std::string_view) override {
    return 0;
  }
  int FireResourceProperties(std::string_view, std::string_view) override { return 0; }

  std::string product_id;
  std::string calendar_name;
  std::string version;
  ReportFilter filter;
  CalendarEvent event;

  // The text field F of `event` as received in UTF-8, when the last reply's charset was
  // converted to a code page that may not hold it whole and the application has not set the
  // field since; null otherwise.
  const std::string* ReceivedUtf8(std::string CalendarEvent::*field) const;
  // The application set the field: its own text is what both forms read.
  void FieldSet(std::string CalendarEvent::*field) { set_fields_.push_back(field); }

 private:
  // Every body is written against exactly the D and C declarations: replies refill the
  // namespace list, and nothing of theirs may reach the next request.
  void SetCalDavNamespaces();
  BodyNamespaces Namespaces() const { return BodyNamespaces{}; }
  int ReadReport();
  void Breathe();

  // What every EventDetails of one import carries besides the object's own URL, copied as the
  // import begins: a handler may export the object or send a request of its own, and either
  // rewrites the originals before the next object is reported.
  struct ImportTexts {
    std::string request_url;
    std::string status_line;
    std::string etag;
    std::string calendar_data;
  };
  ImportTexts import_texts_;

  // The same import read from the reply in UTF-8: the record as each component left it, and
  // the one that `event` now holds (-1 before the first).
  struct Utf8Reads {
    std::vector<CalendarEvent> records;
    int current = -1;
  };
  Utf8Reads ReadInUtf8(std::string_view text, unsigned from_code_page, ImportMode mode) const;
  Utf8Reads utf8_reads_;
  std::vector<std::string CalendarEvent::*> set_fields_;  // set since the last import
  bool importing_ = false;

  // CalendarImportHost
  bool DebugTrace() const override { return debug_trace; }
  void TraceXml(std::string_view xml) override;
  void ReadETag() override;
  void ComponentRead(std::string_view markup) override;
  void FreeBusyRead(std::string_view type, std::string_view period) override;
  // ReportReplyHost
  int OnResponse(const ReportResponse& response) override;
};

}  // namespace zentrik
