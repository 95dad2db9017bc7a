// The web family's dialogues: the HTTP engine under its components.
#include "dialogue.h"

#include <fstream>
#include "support/caldav_events.h"
#include "support/http_events.h"
#include "support/rest_events.h"
#include "support/soap_events.h"
#include "support/webdav_events.h"
#include "zentrik/atom.h"
#include "zentrik/caldav.h"
#include "zentrik/http.h"
#include "zentrik/json.h"
#include "zentrik/rest.h"
#include "zentrik/rss.h"
#include "zentrik/soap.h"
#include "zentrik/webdav.h"
#include "zentrik/webform.h"
#include "zentrik/webupload.h"

namespace zentrik::test::dialogue {
namespace {

// Each row in this group has the same parts. The script is the list of steps the peer plays, setup
// sets properties before the traffic starts, and calls run in order against the component. A call
// returns 0 when it went well, so a check on the result is written as one more call that returns
// kWrongResult on a mismatch. The lambdas capture nothing: what varies from run to run, such as
// the port, reaches them through Context.
Dialogue HttpGet() {
  Dialogue d = Row("http_get", ZK_TEST_ENTRY_POINTS(HTTP), HttpTextArg, ZK_HTTP_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    // The ten body bytes go out as two writes of five, so the client has to join "01234" and
    // "56789" before Content-Length 10 is met. The first step waits for the blank line that ends
    // the request head; a GET has no body after it.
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
               // This runs after the GET has returned, so it sees the whole body. Comparing the
               // text and not just its length also catches halves that are swapped or repeated.
               return h.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA) == "0123456789" ? 0 : kWrongResult;
             }};
  return d;
}

// The port is known only from the Context of the current run, so a URL has to be built inside a
// lambda and cannot be stored in the row beforehand.
std::string Url(const Context& c, const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(c.port) + path;
}

// The reply to one request, with its length given, in two writes (head, body).
std::vector<Step> OneReply(const std::string& type, const std::string& body) {
  // Only the request head is awaited, which is enough for a request without a body. Content-Length
  // is taken from the body string, so a changed body needs no second edit. The status is fixed at
  // 200 OK; a dialogue that needs another one, such as the 207 in CalDavReport, uses OneAnswer.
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
    // OneReply gives four steps: wait for the head, send the head, send the body, expect the
    // close. The extra wait goes in at index 1, between the request head and the first send;
    // without it the reply could start while the request body is still on its way. It looks for
    // the literal closing tag, so it depends on the client writing propfind without a namespace
    // prefix.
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
        // The multistatus holds one response element, for /a/, so exactly one properties event is
        // due. A second one would mean the same resource was reported twice, and none that the
        // answer was not parsed.
        return h.Count(ZK_WEBDAV_EVENT_RESOURCE_PROPERTIES) == 1 ? 0 : kWrongResult;
      },
  };
  return d;
}

// No work_done is set here, unlike in RestGet, so the row keeps what Row gives it. The feed mixes
// line breaks between elements with an escaped ampersand in the channel title.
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
        // Two item elements give 2. The channel's own title stands outside both of them and must
        // not add to the count.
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
        // The property must hold the 24 bytes of the body as they were sent, with the quotes and
        // tags untouched. The parse of the same reply must not alter this raw copy.
        return h.GetBytes(ZK_REST_PROP_TRANSFERRED_DATA) == "<a><b x=\"1\">text</b></a>"
                   ? 0
                   : kWrongResult;
      },
  };
  // The reply is parsed once it is whole and the connection closed: no wait is left then.
  d.work_done = [](const Event& e) { return e.id == ZK_REST_EVENT_DISCONNECTED; };
  return d;
}

// The reply to one request that has a body, read whole before the answer.
std::vector<Step> OneAnswer(const std::string& type, const std::string& status,
                            const std::string& body) {
  // Request() replaces the plain wait for a blank line used by OneReply, because these requests
  // carry a body that must be consumed first. The status argument holds both code and reason, as
  // in "207 Multi-Status", and the type may carry parameters such as a charset.
  return {Request(),
          Send("HTTP/1.1 " + status + "\r\nContent-Type: " + type +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"),
          Send(body), ExpectClose()};
}

// A calendar query answered by two objects, read while the multistatus arrives.
Dialogue CalDavReport() {
  Dialogue d =
      Row("caldav_report", ZK_TEST_ENTRY_POINTS(CalDAV), CalDavTextArg, ZK_CALDAV_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    return OneAnswer(
        "text/xml", "207 Multi-Status",
        "<?xml version=\"1.0\"?>\r\n<multistatus xmlns=\"DAV:\" "
        "xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><response><href>/cal/1.ics</href><propstat>"
        "<prop><getetag>\"e1\"</getetag><C:calendar-data>BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n"
        "UID:1\r\nSUMMARY:One\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n</C:calendar-data></prop>"
        "<status>HTTP/1.1 200 OK</status></propstat></response><response><href>/cal/2.ics"
        "</href><propstat><prop><getetag>\"e2\"</getetag><C:calendar-data>BEGIN:VCALENDAR\r\n"
        "BEGIN:VTODO\r\nUID:2\r\nSUMMARY:Two\r\nEND:VTODO\r\nEND:VCALENDAR\r\n</C:calendar-data>"
        "</prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>");
  };
  d.setup = [](ComponentHarness& h, const Context&) {
    h.SetInt(ZK_CALDAV_PROP_TIMEOUT, kTimeoutSeconds);
  };
  d.calls = {
      [](ComponentHarness& h, const Context& c) {
        return h.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_REPORT, Url(c, "/cal/"));
      },
      [](ComponentHarness& h, const Context&) {
        // The first object is a VEVENT and the second a VTODO. Both are reported through the same
        // details event, so the count is 2 and not 1.
        return h.Count(ZK_CALDAV_EVENT_EVENT_DETAILS) == 2 ? 0 : kWrongResult;
      },
  };
  // The objects are read from the whole reply once the connection has closed.
  d.work_done = [](const Event& e) { return e.id == ZK_CALDAV_EVENT_DISCONNECTED; };
  return d;
}

// A call: the envelope posted, the answer's parameters read.
Dialogue SoapCall() {
  Dialogue d = Row("soap_call", ZK_TEST_ENTRY_POINTS(SOAP), SoapTextArg, ZK_SOAP_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    return OneAnswer("text/xml; charset=utf-8", "200 OK",
                     "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                     "<ns1:AddResponse xmlns:ns1=\"urn:calc\"><ns1:sum>3</ns1:sum><note>ok</note>"
                     "</ns1:AddResponse></s:Body></s:Envelope>");
  };
  // The request method takes no URL argument, so the address goes into a property here. That is
  // why this setup uses its Context while the setups of the GET rows ignore theirs.
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetInt(ZK_SOAP_PROP_TIMEOUT, kTimeoutSeconds);
    h.SetText(ZK_SOAP_PROP_METHOD, "Add");
    h.SetText(ZK_SOAP_PROP_METHOD_URI, "urn:calc");
    h.SetText(ZK_SOAP_PROP_URL, Url(c, "/calc"));
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) {
        // The parameter has to be added before the request is sent, since the envelope is built
        // from the list as it stands at that moment.
        return h.CallArgs(ZK_SOAP_METHOD_ADD_PARAM,
                          {ComponentHarness::Arg("a"), ComponentHarness::Arg("1")});
      },
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_SOAP_METHOD_SEND_REQUEST); },
      [](ComponentHarness& h, const Context&) {
        // One parameter was sent and the answer holds two, ns1:sum and the unprefixed note. A
        // count of 2 therefore shows that the answer's list took the place of the request's; a
        // leftover request list would give 1.
        return h.GetInt(ZK_SOAP_PROP_PARAM_COUNT) == 2 ? 0 : kWrongResult;
      },
  };
  return d;
}

// A document fetched and parsed; its elements are walked by path afterwards.
Dialogue JsonGet() {
  Dialogue d = Row("json_get", ZK_TEST_ENTRY_POINTS(JSON), NumbersOnly, ZK_JSON_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    return OneReply("application/json", "{\"a\": [1, {\"b\": \"x\\u00e9\"}], \"c\": true}");
  };
  d.setup = [](ComponentHarness& h, const Context&) {
    h.SetInt(ZK_JSON_PROP_TIMEOUT, kTimeoutSeconds);
  };
  d.calls = {
      [](ComponentHarness& h, const Context& c) {
        return h.CallText(ZK_JSON_METHOD_GET, Url(c, "/d.json"));
      },
      [](ComponentHarness& h, const Context&) {
        return h.GetBytes(ZK_JSON_PROP_TRANSFERRED_DATA) ==
                       "{\"a\": [1, {\"b\": \"x\\u00e9\"}], \"c\": true}"
                   ? 0
                   : kWrongResult;
      },
  };
  // The document is parsed from the whole reply once the connection has closed.
  d.work_done = [](const Event& e) { return e.id == ZK_JSON_EVENT_DISCONNECTED; };
  return d;
}

Dialogue AtomFeed() {
  Dialogue d = Row("atom_feed", ZK_TEST_ENTRY_POINTS(Atom), NumbersOnly, ZK_ATOM_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    return OneReply("application/atom+xml",
                    "<?xml version=\"1.0\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\">"
                    "<title>T</title><id>urn:f</id>\n<entry><title>A</title><id>urn:a</id>"
                    "</entry>\n<entry><title>B</title><id>urn:b</id></entry>\n</feed>\n");
  };
  d.setup = [](ComponentHarness& h, const Context&) {
    h.SetInt(ZK_ATOM_PROP_TIMEOUT, kTimeoutSeconds);
  };
  d.calls = {
      [](ComponentHarness& h, const Context& c) {
        return h.CallText(ZK_ATOM_METHOD_GET_FEED, Url(c, "/feed"));
      },
      [](ComponentHarness& h, const Context&) {
        // Feed and entries both have title and id elements, but only the two entry elements count.
        return h.GetInt(ZK_ATOM_PROP_ENTRY_COUNT) == 2 ? 0 : kWrongResult;
      },
  };
  return d;
}

// A form posted; the answer is the page that follows.
Dialogue WebFormPost() {
  Dialogue d =
      Row("webform_post", ZK_TEST_ENTRY_POINTS(WebForm), NumbersOnly, ZK_WEBFORM_METHOD_INTERRUPT);
  d.script = [](const Context&) { return OneAnswer("text/html", "200 OK", "<p>thanks</p>"); };
  d.setup = [](ComponentHarness& h, const Context&) {
    h.SetInt(ZK_WEBFORM_PROP_TIMEOUT, kTimeoutSeconds);
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) {
        // The value holds a space and an ampersand, neither of which can stand as itself in a
        // URL-encoded form body: a bare ampersand would start another variable. The variable must
        // be added before the submit call.
        return h.CallArgs(ZK_WEBFORM_METHOD_ADD_FORM_VAR,
                          {ComponentHarness::Arg("name"), ComponentHarness::Arg("a b&c")});
      },
      [](ComponentHarness& h, const Context& c) {
        return h.CallText(ZK_WEBFORM_METHOD_SUBMIT_TO, Url(c, "/form"));
      },
      [](ComponentHarness& h, const Context&) {
        return h.GetBytes(ZK_WEBFORM_PROP_TRANSFERRED_DATA) == "<p>thanks</p>" ? 0 : kWrongResult;
      },
  };
  return d;
}

// A file posted as a form part; the answer is the page that follows.
Dialogue WebUploadPost() {
  Dialogue d = Row("webupload_post", ZK_TEST_ENTRY_POINTS(WebUpload), NumbersOnly,
                   ZK_WEBUPLOAD_METHOD_INTERRUPT);
  d.script = [](const Context&) { return OneAnswer("text/plain", "200 OK", "stored"); };
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetInt(ZK_WEBUPLOAD_PROP_TIMEOUT, kTimeoutSeconds);
    // The file is 3007 bytes: 3000 times 'u' and a 7-byte tail that begins like a multipart
    // delimiter, with CRLF and two dashes, yet is file content. Binary mode keeps the line break
    // as written on every platform. The stream is a temporary, so it is flushed and closed at the
    // end of this statement, before the upload opens the file.
    std::ofstream(c.file, std::ios::binary) << std::string(3000, 'u') << "\r\n--end";
  };
  d.calls = {
      [](ComponentHarness& h, const Context& c) {
        return h.CallArgs(ZK_WEBUPLOAD_METHOD_ADD_FILE_VAR,
                          {ComponentHarness::Arg("f"), ComponentHarness::Arg(c.file.c_str())});
      },
      [](ComponentHarness& h, const Context& c) {
        return h.CallText(ZK_WEBUPLOAD_METHOD_UPLOAD_TO, Url(c, "/up"));
      },
      [](ComponentHarness& h, const Context&) {
        return h.GetBytes(ZK_WEBUPLOAD_PROP_TRANSFERRED_DATA) == "stored" ? 0 : kWrongResult;
      },
  };
  return d;
}

}  // namespace

// The row functions have internal linkage, so this is the only way to reach them from outside. The
// rows come back in the order of the list.
std::vector<Dialogue> WebDialogues() {
  std::vector<Dialogue> rows;
  // A new dialogue runs only once it is named here. The braces form an initializer list of
  // function pointers, so every entry must have the same signature: no arguments and a Dialogue
  // returned.
  for (auto row : {HttpGet, WebDavPropfind, RssFeed, RestGet, CalDavReport, SoapCall, JsonGet,
                   AtomFeed, WebFormPost, WebUploadPost})
    rows.push_back(row());
  return rows;
}

}  // namespace zentrik::test::dialogue
