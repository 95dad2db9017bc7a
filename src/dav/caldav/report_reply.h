#pragma once
// Reads the multistatus reply of a calendar-query: one record per child of the root, each
// with its href, status, entity tag and calendar data.

#include <string>
#include <string_view>

namespace zentrik {

inline constexpr char kUnrecognizedResponseText[] = "Unrecognized response.";
inline constexpr char kCalendarEmptyText[] = "Calendar is empty.";

struct ReportResponse {
  std::string href;
  std::string status;
  std::string etag;
  std::string calendar_data;
};

class ReportReplyHost {
 public:
  virtual ~ReportReplyHost() = default;
  // One response; a code other than 0 ends the reading with it.
  virtual int OnResponse(const ReportResponse& response) = 0;
};

// 0; the XML parser's code and text (206 for a reply cut off inside an element); 700 when the
// root is no multistatus; or the first code a response handler gave.
int ReadReportReply(std::string_view body, ReportReplyHost& host, std::string& error_text);

}  // namespace zentrik
