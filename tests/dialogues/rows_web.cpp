// The web family's dialogues: the HTTP engine under its components.
#include "dialogue.h"
#include "support/http_events.h"
#include "support/rest_events.h"
#include "support/webdav_events.h"
#include "zentrik/http.h"
#include "zentrik/rest.h"
#include "zentrik/rss.h"
#include "zentrik/webdav.h"

namespace zentrik::test::dialogue {
namespace {

Dialogue HttpGet() {
  Dialogue d = Row("http_get", ZK_TEST_ENTRY_POINTS(HTTP), HttpTextArg, ZK_HTTP_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    return std::vector<Step>{
        Until("\r\n\r\n"),
        Send("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 10\r\n\r\n"),
        Send("01234"), Send("56789"), ExpectClose()};
  };
  d.setup = [](ComponentHarness& h, const Context&) {
    h.SetInt(ZK_HTTP_PROP_TIMEOUT, kTimeoutSeconds);
  };
  d.calls = {[](ComponentHarness& h, const Context& c) {
               return h.CallText(ZK_HTTP_METHOD_GET,
                                 "http://127.0.0.1:" + std::to_string(c.port) + "/a.txt");
             },
             [](ComponentHarness& h, const Context&) {
               return h.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA) == "0123456789" ? 0 : kWrongResult;
             }};
  return d;
}

std::string Url(const Context& c, const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(c.port) + path;
}

// The reply to one request, with its length given, in two writes (head, body).
std::vector<Step> OneReply(const std::string& type, const std::string& body) {
  return {Until("\r\n\r\n"),
          Send("HTTP/1.1 200 OK\r\nContent-Type: " + type +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"),
          Send(body), ExpectClose()};
}

// PROPFIND with its request body and a multistatus answer read while it arrives.
Dialogue WebDavPropfind() {
  Dialogue d = Row("webdav_propfind", ZK_TEST_ENTRY_POINTS(WebDAV), WebDavTextArg,
                   ZK_WEBDAV_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    std::vector<Step> steps = OneReply(
        "text/xml",
        "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/a/</D:href>"
        "<D:propstat><D:prop><D:getetag>\"e1\"</D:getetag></D:prop><D:status>HTTP/1.1 200 OK"
        "</D:status></D:propstat></D:response></D:multistatus>");
    // The request body follows its head.
    steps.insert(steps.begin() + 1, Until("</propfind>"));
    return steps;
  };
  d.setup = [](ComponentHarness& h, const Context&) {
    h.SetInt(ZK_WEBDAV_PROP_TIMEOUT, kTimeoutSeconds);
  };
  d.calls = {
      [](ComponentHarness& h, const Context& c) {
        return h.CallText(ZK_WEBDAV_METHOD_FIND_PROPERTIES, Url(c, "/a/"));
      },
      [](ComponentHarness& h, const Context&) {
        return h.Count(ZK_WEBDAV_EVENT_RESOURCE_PROPERTIES) == 1 ? 0 : kWrongResult;
      },
  };
  return d;
}

Dialogue RssFeed() {
  Dialogue d = Row("rss_feed", ZK_TEST_ENTRY_POINTS(RSS), NumbersOnly, ZK_RSS_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    return OneReply("application/rss+xml",
                    "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel>\n<title>Tom &amp; "
                    "Jerry</title>\n<item><title>A</title></item>\n<item><title>B</title></item>\n"
                    "</channel>\n</rss>\n");
  };
  d.setup = [](ComponentHarness& h, const Context&) {
    h.SetInt(ZK_RSS_PROP_TIMEOUT, kTimeoutSeconds);
  };
  d.calls = {
      [](ComponentHarness& h, const Context& c) {
        return h.CallText(ZK_RSS_METHOD_GET_FEED, Url(c, "/feed"));
      },
      [](ComponentHarness& h, const Context&) {
        return h.GetInt(ZK_RSS_PROP_ITEM_COUNT) == 2 ? 0 : kWrongResult;
      },
  };
  return d;
}

Dialogue RestGet() {
  Dialogue d = Row("rest_get", ZK_TEST_ENTRY_POINTS(REST), RestTextArg, ZK_REST_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    return OneReply("application/xml", "<a><b x=\"1\">text</b></a>");
  };
  d.setup = [](ComponentHarness& h, const Context&) {
    h.SetInt(ZK_REST_PROP_TIMEOUT, kTimeoutSeconds);
  };
  d.calls = {
      [](ComponentHarness& h, const Context& c) {
        return h.CallText(ZK_REST_METHOD_GET, Url(c, "/r"));
      },
      [](ComponentHarness& h, const Context&) {
        return h.GetBytes(ZK_REST_PROP_TRANSFERRED_DATA) == "<a><b x=\"1\">text</b></a>"
                   ? 0
                   : kWrongResult;
      },
  };
  // The reply is parsed once it is whole and the connection closed: no wait is left then.
  d.work_done = [](const Event& e) { return e.id == ZK_REST_EVENT_DISCONNECTED; };
  return d;
}

}  // namespace

std::vector<Dialogue> WebDialogues() { return {HttpGet(), WebDavPropfind(), RssFeed(), RestGet()}; }

}  // namespace zentrik::test::dialogue
