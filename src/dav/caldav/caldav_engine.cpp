// The CalDAV engine: life cycle, settings, the calendar object and its events.
#include "dav/caldav/caldav_engine.h"

#include <algorithm>
#include <utility>

#include "dav/ical/ical_writer.h"
#include "dav/ical/ical_xml.h"
#include "framework/text/charsets.h"
#include "framework/text/string_helpers.h"
#include "framework/wide_text.h"

namespace zentrik {
namespace {

constexpr char kCalendarContentType[] = "text/calendar";

// The code page named by a Content-Type's charset parameter, when the table knows it.
bool DeclaredCodePage(std::string_view content_type, unsigned* code_page) {
  if (FindSubstringNoCase(content_type, "charset") == std::string_view::npos) return false;
  std::string name;
  CharsetFromContentType(content_type, name);
  constexpr unsigned kUnknown = 0xFFFFFFFFu;
  // The lookup is judged by found alone: if it still holds kUnknown after the call, the name
  // counts as unknown and *code_page is left unwritten.
  unsigned found = kUnknown;
  CodePageFromCharsetName(name, &found);
  if (found == kUnknown) return false;
  *code_page = found;
  return true;
}

}  // namespace

CalDavEngine::CalDavEngine() {
  lock_type.clear();
  ResetCalDav();
  // Set after the reset, so whatever the reset does to lock_type, a new engine starts with
  // "write".
  lock_type = "write";
}

void CalDavEngine::SetCalDavNamespaces() {
  // Both lists are emptied before the two entries go in, so repeated calls do not pile up. The
  // prefixes agree with the "D:" and "C:" that BodyNamespaces puts before element names.
  namespace_prefixes.Clear();
  namespace_uris.Clear();
  AddNamespace("D", kDavNamespace);
  AddNamespace("C", kCalDavNamespace);
}

int CalDavEngine::ResetCalDav() {
  WebDavEngine::Reset();
  event.Reset();
  SetCalDavNamespaces();
  calendar_name.clear();
  filter.Reset();
  version = "2.0";
  product_id = kDefaultProductId;
  // A failed reset action does not stop the method. Its code is recorded only when there is no
  // error text yet, so a text already there is kept.
  int rc = RunAction(kActionReset);
  if (rc != 0 && last_error_text().empty()) SetError(rc);
  max_transferred_data = 0;
  return 0;
}

int CalDavEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  // This setting can only be read: setting it returns 0 and changes nothing.
  if (request.Is("ServerProductId")) {
    return request.is_query ? AnswerText(answer, event.server_product_id) : 0;
  }
  if (request.Is("ProductId")) {
    if (request.is_query) return AnswerText(answer, product_id);
    product_id = request.value;
    return 0;
  }
  if (request.Is("Version")) {
    if (request.is_query) return AnswerText(answer, version);
    version = request.value;
    return 0;
  }
  if (request.Is("ServerVersion")) {
    if (request.is_query) return AnswerText(answer, event.server_version);
    event.server_version = request.value;
    return 0;
  }
  if (request.Is("AuthScheme")) {
    if (request.is_query) return AnswerInt(answer, auth_scheme);
    return SetAuthScheme(ParseInt(request.value));
  }
  return WebDavEngine::Config(request, answer);
}

// Clearing comes first, so a reply without an ETag leaves the field empty instead of keeping an
// earlier tag. The name is matched without regard to case, and the first match wins.
int CalDavEngine::ReadETagHeader() {
  event.etag.clear();
  for (const auto& [name, value] : reply_head().fields) {
    if (EqualsNoCase(name, "ETag")) {
      event.etag = value;
      break;
    }
  }
  return 0;
}

int CalDavEngine::FireEventDetails(std::string_view uri, std::string_view status,
                                   std::string_view etag, std::string_view data) {
  return Raise(kEventDetails, {EventArg::Text(uri), EventArg::Text(status), EventArg::Text(etag),
                               EventArg::Text(data)});
}

int CalDavEngine::FireFreeBusy(std::string_view type, std::string_view range) {
  return Raise(kFreeBusy, {EventArg::Text(type), EventArg::Text(range)});
}

// ---- Import and export ---------------------------------------------------------------

// One step of the message wait between objects. The action has ended, so an interrupt that
// the step meets stops nothing, and its text must not stand as the method's error.
void CalDavEngine::Breathe() {
  std::string text = last_error_text();
  const int code = last_error_code();
  WaitStep(0, window());
  mutable_error_text() = std::move(text);
  set_last_error_code(code);
}

void CalDavEngine::TraceXml(std::string_view xml) { FireTransfer(2, 0, 0, xml); }

void CalDavEngine::ReadETag() {
  // event.etag must be fresh before the next line copies it. The four values there follow the
  // member order of ImportTexts.
  ReadETagHeader();
  import_texts_ = {url, reply_head().status_line, event.etag, event.calendar_data};
}

void CalDavEngine::ComponentRead(std::string_view markup) {
  // Counted up before the event is raised, so that a handler asking ReceivedUtf8 gets this
  // component's record. Starting from -1, the first component selects record 0.
  ++utf8_reads_.current;
  // The object's URL was read just now; the other texts are the import's own copies.
  std::string uri = event.url.empty() ? import_texts_.request_url : event.url;
  std::string data = debug_trace ? std::string(markup) : import_texts_.calendar_data;
  FireEventDetails(uri, import_texts_.status_line, import_texts_.etag, data);
  Breathe();
}

void CalDavEngine::FreeBusyRead(std::string_view type, std::string_view period) {
  FireFreeBusy(type, period);
  Breathe();
}

int CalDavEngine::ImportCalendar(std::string_view text, ImportMode mode, bool from_reply) {
  // A fold may split a multi-byte character, so the lines are joined before any conversion.
  std::string work = UnfoldICalendar(text);
  unsigned from = 0;
  Utf8Reads reads;
  if (from_reply && DeclaredCodePage(reply_head().content_type, &from)) {
    // This reading needs the bytes as received, so it comes before RecodeCharset rewrites work.
    // With a UTF-8 code page it is skipped, because event then holds the UTF-8 text itself.
    if (code_page() != kUtf8CodePage) reads = ReadInUtf8(work, from, mode);
    work = RecodeCharset(work, from, code_page());
  }
  std::string error;
  // A handler may import a text of its own; this import's copies are back after it.
  ImportTexts outer = std::move(import_texts_);
  // From here ReceivedUtf8 answers from this import's records, with current at -1 until
  // ComponentRead counts up. The previous reads are set aside in case this import runs inside
  // another.
  Utf8Reads outer_reads = std::exchange(utf8_reads_, std::move(reads));
  const bool nested = std::exchange(importing_, true);
  set_fields_.clear();
  int rc = ImportCalendarText(work, mode, event, *this, error);
  // After the import the last record is the one that belongs to event. Three records give current
  // 2; none gives -1, and ReceivedUtf8 then returns null.
  utf8_reads_.current = static_cast<int>(utf8_reads_.records.size()) - 1;
  importing_ = nested;
  import_texts_ = std::move(outer);
  // An outermost import leaves its own reads in place, because ReceivedUtf8 may be asked after the
  // method has returned. An inner one gives way to the reads of the import it interrupted.
  if (nested) utf8_reads_ = std::move(outer_reads);
  return rc == 0 ? 0 : Fail(rc, error);
}

CalDavEngine::Utf8Reads CalDavEngine::ReadInUtf8(std::string_view text, unsigned from_code_page,
                                                 ImportMode mode) const {
  // Collects the record of each component, each read into a fresh one; it raises nothing. A
  // field that the engine's own record carries over from elsewhere then differs, and reads as
  // the code page gives it (see ReceivedUtf8).
  struct Collector : CalendarImportHost {
    CalendarEvent record;
    std::vector<CalendarEvent> records;
    void ComponentRead(std::string_view) override {
      records.push_back(std::move(record));
      record = CalendarEvent{};
    }
  };
  Utf8Reads reads;
  std::string utf8(text);
  // A failed conversion, like a failed import below, gives an empty list and drops its error.
  // ImportCalendar still makes its own pass afterwards, and that is the one that reports.
  if (!RecodeCharsetToUtf8(utf8, from_code_page)) return reads;
  Collector collector;
  std::string error;
  if (ImportCalendarText(utf8, mode, collector.record, collector, error) != 0) return reads;
  // Read one by one, the last component's record is what stays; read at once, the one record.
  if (collector.records.empty()) collector.records.push_back(std::move(collector.record));
  reads.records = std::move(collector.records);
  return reads;
}

const std::string* CalDavEngine::ReceivedUtf8(std::string CalendarEvent::*field) const {
  const int i = utf8_reads_.current;
  if (i < 0 || static_cast<size_t>(i) >= utf8_reads_.records.size()) return nullptr;
  if (std::find(set_fields_.begin(), set_fields_.end(), field) != set_fields_.end()) return nullptr;
  // Say description arrived as "Café" and a reset then emptied it: the narrowed text no longer
  // equals the field, so the check below returns null, not the old text.
  const std::string& utf8 = utf8_reads_.records[static_cast<size_t>(i)].*field;
  // Anything else that changed the record since (a reset, another import) leaves this reading.
  if (NarrowFromUtf8(utf8, code_page()) != event.*field) return nullptr;
  // The pointer leads into utf8_reads_, so it is good only until another import replaces the
  // records.
  return &utf8;
}

int CalDavEngine::SetEventData(std::string_view text) {
  std::string copy(text);
  event.calendar_data = copy;
  // The text is the application's own, so the charset of the last reply is not applied to it. On
  // failure calendar_data already holds the new text, while event_data is not assigned.
  int rc = ImportCalendar(copy, ImportMode::kEach, false);
  if (rc != 0) return rc;
  event.event_data = std::move(copy);
  return 0;
}

int CalDavEngine::WriteCalendar(std::string& out, bool with_method) {
  content_type = kCalendarContentType;
  std::string error;
  int rc = WriteCalendarObject(out, event, product_id, version, with_method, error);
  return rc == 0 ? 0 : Fail(rc, error);
}

int CalDavEngine::ExportCalendar(std::string* answer) {
  // With no kept text the object is written from the record's fields, and calendar_data gets the
  // result even when the writer fails. Otherwise the kept text wins, and the METHOD line is
  // inserted into event_data itself.
  if (event.event_data.empty()) {
    std::string out;
    int rc = WriteCalendar(out, true);
    event.calendar_data = out;
    if (rc != 0) return rc;
    if (answer) *answer = std::move(out);
    return 0;
  }
  std::string error;
  int rc = InsertMethodLine(event.event_data, error);
  if (rc != 0) return Fail(rc, error);
  if (answer) *answer = event.event_data;
  return 0;
}

int CalDavEngine::AddCustomProperty(std::string_view name, std::string_view value) {
  // Export and PUT both prefer event_data to the record's fields, so without this the new property
  // would be missing from their text.
  event.event_data.clear();
  return event.custom.Add(name, value, {});
}

// ---- Requests ------------------------------------------------------------------------

int CalDavEngine::GetCalendarReport(std::string_view target) {
  if (int rc = CheckIdle(); rc != 0) return rc;
  event.Reset();
  SetCalDavNamespaces();
  std::string body;
  std::string error;
  int rc = BuildCalendarQuery(body, filter, Namespaces(), error);
  if (rc != 0) return Fail(rc, error);
  rc = SendXmlRequest(target, "REPORT", body, DocumentRead::kWholeReply);
  if (rc != 0) return rc;
  return ReadReport();
}

int CalDavEngine::ReadReport() {
  // The body is read from a copy: a handler's own request replaces the engine's.
  std::string body = WholeReply();
  if (body.empty()) {
    // An empty body is reported through the error event alone; the method still returns 0.
    FireErrorEvent(kError, kCalDavEmpty, kCalendarEmptyText);
    return 0;
  }
  std::string error;
  int rc = ReadReportReply(body, *this, error);
  // A code without text is passed on as it is; a failure inside ImportCalendar, for one, has
  // already gone through Fail.
  if (rc != 0 && !error.empty()) return Fail(rc, error);
  return rc;
}

int CalDavEngine::OnResponse(const ReportResponse& r) {
  // Each response starts from a reset record, so its fields do not mix with those of the one
  // before. After the report, event holds what the last response left.
  event.Reset();
  event.response_status = r.status;
  event.etag = r.etag;
  event.calendar_data = r.calendar_data;
  int rc = ImportCalendar(r.calendar_data, ImportMode::kFirst, true);
  if (rc != 0) return rc;
  FireEventDetails(r.href, event.response_status, event.etag, event.calendar_data);
  Breathe();
  return 0;
}

int CalDavEngine::GetFreeBusyReport(std::string_view target) {
  if (int rc = CheckIdle(); rc != 0) return rc;
  event.Reset();
  if (filter.start_date.empty()) return Fail(kCalDavFilterError, kFreeBusyNeedsStartText);
  SetCalDavNamespaces();
  std::string body;
  BuildFreeBusyQuery(body, filter, Namespaces());
  int rc = SendXmlRequest(target, "REPORT", body, DocumentRead::kWholeReply);
  if (rc != 0) return rc;
  std::string data = WholeReply();
  event.calendar_data = data;
  rc = ImportCalendar(data, ImportMode::kFirst, true);
  if (rc != 0) return rc;
  ReadETagHeader();
  FireEventDetails(std::string(url), reply_head().status_line, event.etag, data);
  return 0;
}

int CalDavEngine::CreateCalendar(std::string_view target) {
  if (int rc = CheckIdle(); rc != 0) return rc;
  // Not a full Reset, because the record's description and time_zone go into the body below.
  event.ResetReplyState();
  SetCalDavNamespaces();
  MkCalendarFields fields;
  fields.calendar_name = calendar_name;
  fields.description = event.description;
  fields.product_id = product_id;
  fields.version = version;
  fields.time_zone = &event.time_zone;
  std::string body;
  BuildMkCalendar(body, fields, Namespaces());
  int rc = SendXmlRequest(target, "MKCALENDAR", body);
  if (rc != 0) return rc;
  // A multistatus answer means the properties were refused and no calendar was made.
  return GetStatusCode() == 207 ? FailWithStatusLine() : 0;
}

int CalDavEngine::GetCalendarEvent(std::string_view target) {
  if (int rc = CheckIdle(); rc != 0) return rc;
  event.Reset();
  DocumentRequest document(*this, DocumentRead::kWholeReply);
  int rc = Get(target);
  if (rc != 0) return rc;
  std::string body = WholeReply();
  event.calendar_data = body;
  rc = ImportCalendar(body, ImportMode::kEach, true);
  if (rc != 0) return rc;
  // Reached only when the import succeeded. From then on export and PUT use this text as received,
  // until event_data is cleared or replaced.
  event.event_data = std::move(body);
  return 0;
}

int CalDavEngine::PutCalendarEvent(std::string_view target) {
  if (int rc = CheckIdle(); rc != 0) return rc;
  // The object's URL is one of its properties and goes out with it.
  std::string object_url = std::move(event.url);
  event.ResetReplyState();
  event.url = std::move(object_url);
  parse_reply = false;
  content_type = kCalendarContentType;
  other_headers = dav_other_headers;
  std::string body = event.event_data;
  if (body.empty()) {
    // Written without a METHOD line, which CalDAV does not allow in a stored calendar object.
    int rc = WriteCalendar(body, false);
    if (rc != 0) return rc;
  }
  post_data = std::move(body);
  int rc = SetURL(target, false);
  if (rc == 0) rc = RunWaiting(kActionPut);
  // Cleared on failure too, so that the calendar text cannot go out as the body of a later
  // request.
  post_data.clear();
  if (rc != 0) return rc;
  return ReadETagHeader();
}

int CalDavEngine::GetCalendarOptions(std::string_view target) {
  if (int rc = CheckIdle(); rc != 0) return rc;
  event.Reset();
  parse_reply = false;
  other_headers.clear();
  AppendOtherHeaders(other_headers);
  int rc = SetURL(target, false);
  if (rc == 0) {
    http_method = "OPTIONS";
    // OPTIONS runs through the GET action with the method word replaced. Clearing http_method
    // afterwards, on the failing path too, keeps later GETs from going out as OPTIONS.
    rc = RunWaiting(kActionGet);
  }
  http_method.clear();
  return rc;
}

int CalDavEngine::DeleteCalendarEvent(std::string_view target) {
  if (int rc = CheckIdle(); rc != 0) return rc;
  int rc = Delete(target);
  ReadETagHeader();
  return rc;
}

int CalDavEngine::CopyCalendarResource(std::string_view source, std::string_view destination) {
  if (int rc = CheckIdle(); rc != 0) return rc;
  SetCalDavNamespaces();
  return CopyOrMove("COPY", source, destination);
}

int CalDavEngine::MoveCalendarResource(std::string_view source, std::string_view destination) {
  if (int rc = CheckIdle(); rc != 0) return rc;
  SetCalDavNamespaces();
  return CopyOrMove("MOVE", source, destination);
}

int CalDavEngine::LockCalendar(std::string_view target) {
  if (int rc = CheckIdle(); rc != 0) return rc;
  // WriteCalendar and PutCalendarEvent leave "text/calendar" in content_type, so it is set again
  // here for the XML lock request.
  content_type = "text/xml; charset=\"utf-8\"";
  SetCalDavNamespaces();
  return Lock(target);
}

int CalDavEngine::UnlockCalendar(std::string_view target) {
  if (int rc = CheckIdle(); rc != 0) return rc;
  content_type = "text/xml; charset=\"utf-8\"";
  SetCalDavNamespaces();
  return Unlock(target);
}

}  // namespace zentrik
