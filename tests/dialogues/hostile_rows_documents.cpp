// Hostile web servers: a compressed reply of a few hundred kilobytes that inflates to 256
// megabytes, to each component that reads its replies as documents. What the reader would
// read is bounded, so the call fails with 213 once the bound is passed, the connection closes,
// and memory stays far below what the reply inflates to.
#include "hostile.h"
#include "support/zlib_stream.h"
#include "zentrik/atom.h"
#include "zentrik/caldav.h"
#include "zentrik/json.h"
#include "zentrik/rest.h"
#include "zentrik/rss.h"
#include "zentrik/soap.h"
#include "zentrik/webdav.h"

namespace zentrik::test::dialogue {
namespace {

constexpr char kTooLong[] =
    "The reply is too long to be read as a document: it passed the limit of 33554432 bytes.";

// A document's start, then 256 megabytes of one byte, as one gzip member. Every row reads
// its reply as a whole once it has arrived, so what the document would be matters not.
const std::string& GzipBomb() {
  static const std::string bomb = [] {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::string out = ZlibStep(z, "<?xml version=\"1.0\"?>\n<a>", deflate, Z_NO_FLUSH);
    const std::string block(1 << 20, 'a');
    for (int i = 0; i < 256; ++i) out += ZlibStep(z, block, deflate, Z_NO_FLUSH);
    out += ZlibStep(z, {}, deflate, Z_FINISH);
    deflateEnd(&z);
    return out;
  }();
  return bomb;
}

// The ids a document client is aimed and checked with.
struct DocumentClient {
  const char* name;
  EntryPoints entry;
  int timeout, config, connected, interrupt;
  const char* type;  // of the reply
  Call call;
  void (*prepare)(ComponentHarness&, const Context&) = nullptr;
};

std::string Url(const Context& c, const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(c.port) + path;
}

Hostile DocumentBomb(const DocumentClient& c) {
  Hostile h{Row(c.name, c.entry, NumbersOnly, c.interrupt), ZK_ERR_LIMIT_REACHED, kTooLong};
  // The bound, the blocks the kept text grew through on the way, and what the sanitizer
  // holds back of them.
  h.memory_ceiling = std::size_t{112} << 20;
  Dialogue& d = h.dialogue;
  d.script = [c](const Context&) {
    const std::string& body = GzipBomb();
    return std::vector<Step>{Request(),
                             Send(std::string("HTTP/1.1 200 OK\r\nContent-Type: ") + c.type +
                                  "\r\nContent-Encoding: gzip\r\nContent-Length: " +
                                  std::to_string(body.size()) + "\r\n\r\n"),
                             Send(body), Close()};
  };
  d.setup = [c](ComponentHarness& x, const Context& ctx) {
    x.SetInt(c.timeout, kTimeoutSeconds);
    x.CallText(c.config, "AllowHTTPCompression=1");
    if (c.prepare != nullptr) c.prepare(x, ctx);
  };
  d.calls = {[c](ComponentHarness& x, const Context& ctx) {
    const int result = c.call(x, ctx);
    return result != 0 && x.GetInt(c.connected) != 0 ? kWrongResult : result;
  }};
  return h;
}

const DocumentClient kClients[] = {
    {"soap_compressed_bomb", ZK_TEST_ENTRY_POINTS(SOAP), ZK_SOAP_PROP_TIMEOUT,
     ZK_SOAP_METHOD_CONFIG, ZK_SOAP_PROP_CONNECTED, ZK_SOAP_METHOD_INTERRUPT, "text/xml",
     [](ComponentHarness& x, const Context&) { return x.Call(ZK_SOAP_METHOD_SEND_REQUEST); },
     [](ComponentHarness& x, const Context& ctx) {
       x.SetText(ZK_SOAP_PROP_METHOD, "Add");
       x.SetText(ZK_SOAP_PROP_METHOD_URI, "urn:calc");
       x.SetText(ZK_SOAP_PROP_URL, Url(ctx, "/calc"));
     }},
    {"rest_compressed_bomb", ZK_TEST_ENTRY_POINTS(REST), ZK_REST_PROP_TIMEOUT,
     ZK_REST_METHOD_CONFIG, ZK_REST_PROP_CONNECTED, ZK_REST_METHOD_INTERRUPT, "application/xml",
     [](ComponentHarness& x, const Context& ctx) {
       return x.CallText(ZK_REST_METHOD_GET, Url(ctx, "/r"));
     }},
    {"json_compressed_bomb", ZK_TEST_ENTRY_POINTS(JSON), ZK_JSON_PROP_TIMEOUT,
     ZK_JSON_METHOD_CONFIG, ZK_JSON_PROP_CONNECTED, ZK_JSON_METHOD_INTERRUPT, "application/json",
     [](ComponentHarness& x, const Context& ctx) {
       return x.CallText(ZK_JSON_METHOD_GET, Url(ctx, "/d.json"));
     }},
    {"rss_compressed_bomb", ZK_TEST_ENTRY_POINTS(RSS), ZK_RSS_PROP_TIMEOUT, ZK_RSS_METHOD_CONFIG,
     ZK_RSS_PROP_CONNECTED, ZK_RSS_METHOD_INTERRUPT, "application/rss+xml",
     [](ComponentHarness& x, const Context& ctx) {
       return x.CallText(ZK_RSS_METHOD_GET_FEED, Url(ctx, "/feed"));
     }},
    {"atom_compressed_bomb", ZK_TEST_ENTRY_POINTS(Atom), ZK_ATOM_PROP_TIMEOUT,
     ZK_ATOM_METHOD_CONFIG, ZK_ATOM_PROP_CONNECTED, ZK_ATOM_METHOD_INTERRUPT,
     "application/atom+xml",
     [](ComponentHarness& x, const Context& ctx) {
       return x.CallText(ZK_ATOM_METHOD_GET_FEED, Url(ctx, "/feed"));
     }},
    {"webdav_compressed_bomb", ZK_TEST_ENTRY_POINTS(WebDAV), ZK_WEBDAV_PROP_TIMEOUT,
     ZK_WEBDAV_METHOD_CONFIG, ZK_WEBDAV_PROP_CONNECTED, ZK_WEBDAV_METHOD_INTERRUPT, "text/xml",
     [](ComponentHarness& x, const Context& ctx) {
       return x.CallText(ZK_WEBDAV_METHOD_LOCK_RESOURCE, Url(ctx, "/a"));
     }},
    {"caldav_compressed_bomb", ZK_TEST_ENTRY_POINTS(CalDAV), ZK_CALDAV_PROP_TIMEOUT,
     ZK_CALDAV_METHOD_CONFIG, ZK_CALDAV_PROP_CONNECTED, ZK_CALDAV_METHOD_INTERRUPT, "text/calendar",
     [](ComponentHarness& x, const Context& ctx) {
       return x.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_EVENT, Url(ctx, "/cal/1.ics"));
     }},
};

}  // namespace

std::vector<Hostile> HostileDocumentDialogues() {
  std::vector<Hostile> rows;
  for (const DocumentClient& c : kClients) rows.push_back(DocumentBomb(c));
  return rows;
}

}  // namespace zentrik::test::dialogue
