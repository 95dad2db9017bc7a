/*
 * Parses the whole reply before handing anything out, so a malformed body yields no records at
 * all, then passes the host one filled record per child of the root, in document order.
 */
#include "dav/caldav/report_reply.h"

#include <vector>

#include "dav/caldav/report_filter.h"
#include "dav/ical/dom_walk.h"
#include "xml/xml_parser.h"

namespace zentrik {

int ReadReportReply(std::string_view body, ReportReplyHost& host, std::string& error_text) {
  xml::XmlParser parser;
  int code = dom::Parse(parser, body, error_text);
  if (code == 0) code = parser.SetXPath("/");
  if (code != 0) {
    error_text = parser.last_error_text();
    return code;
  }
  const xml::XmlDomBuffer& dom = parser.Core().Dom();
  uint32_t root = dom.Root();
  if (dom.QualifiedName(root).find("multistatus") == std::string::npos) {
    error_text = kUnrecognizedResponseText;
    return kCalDavUnrecognized;
  }
  // Every child of the root counts as a response, whatever its name.
  std::vector<uint32_t> responses = dom::Children(dom, root);
  for (uint32_t response : responses) {
    ReportResponse r;
    r.href = dom::ChildText(dom, response, "href");
    // Without a propstat this is 0, which the dom helpers treat as an element with no children, so
    // the lookups below give empty texts instead of failing.
    uint32_t propstat = dom::FirstChild(dom, response, "propstat");
    r.status = dom::ChildText(dom, propstat, "status");
    uint32_t prop = dom::FirstChild(dom, propstat, "prop");
    r.etag = dom::ChildText(dom, prop, "getetag");
    r.calendar_data = dom::ChildText(dom, prop, "calendar-data");
    // A response may carry its status directly, with no propstat, such as a 404 for a single href.
    if (r.status.empty()) r.status = dom::ChildText(dom, response, "status");
    code = host.OnResponse(r);
    if (code != 0) return code;
  }
  return 0;
}

}  // namespace zentrik
