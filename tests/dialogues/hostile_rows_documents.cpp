// Hostile web servers: a compressed reply of a few hundred kilobytes that inflates to 256
// megabytes, to each request whose reply its component reads as a document. What the reader
// would read is bounded, so the call fails with 213 once the bound is passed, the connection
// closes, and memory stays far below what the reply inflates to. A reply that the component
// only hands on is the application's data, however long: the same servers' 40 megabytes
// arrive whole.
#include <gtest/gtest.h>

#include "hostile.h"
#include "support/peak_memory.h"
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

// `head`, then `megabytes` of one byte, as one gzip member.
std::string GzipOfOneByte(std::string_view head, int megabytes) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  std::string out = ZlibStep(z, head, deflate, Z_NO_FLUSH);
  const std::string block(1 << 20, 'a');
  for (int i = 0; i < megabytes; ++i) out += ZlibStep(z, block, deflate, Z_NO_FLUSH);
  out += ZlibStep(z, {}, deflate, Z_FINISH);
  deflateEnd(&z);
  return out;
}

// A document's start, then 256 megabytes. Every row reads its reply as a whole once it has
// arrived, so what the document would be matters not.
const std::string& GzipBomb() {
  static const std::string bomb = GzipOfOneByte("<?xml version=\"1.0\"?>\n<a>", 256);
  return bomb;
}

constexpr int kDataMegabytes = 40;
constexpr std::size_t kDataBytes = std::size_t{kDataMegabytes} << 20;

const std::string& GzipData() {
  static const std::string data = GzipOfOneByte({}, kDataMegabytes);
  return data;
}

// `write` sends the body: a Flood where the client stops reading at its bound.
std::vector<Step> GzipReply(const char* type, const std::string& body,
                            Step (*write)(std::string) = Send) {
  return {Request(),
          Send(std::string("HTTP/1.1 200 OK\r\nContent-Type: ") + type +
               "\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n"),
          write(body), Close()};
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
  d.script = [c](const Context&) { return GzipReply(c.type, GzipBomb(), Flood); };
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
    // A resource served as Atom is read as a feed or an entry.
    {"atom_resource_compressed_bomb", ZK_TEST_ENTRY_POINTS(Atom), ZK_ATOM_PROP_TIMEOUT,
     ZK_ATOM_METHOD_CONFIG, ZK_ATOM_PROP_CONNECTED, ZK_ATOM_METHOD_INTERRUPT,
     "application/atom+xml",
     [](ComponentHarness& x, const Context& ctx) {
       return x.CallText(ZK_ATOM_METHOD_GET_RESOURCE, Url(ctx, "/member"));
     }},
};

// A request whose reply the component hands on, and where the application finds the reply.
struct DataRequest {
  const char* name;
  EntryPoints entry;
  int timeout, config;
  const char* type;  // of the reply
  Call call;
  // The property that holds the reply, or (where the component has none) 0 and the Transfer
  // event whose texts carry it.
  int data;
  std::size_t kept;  // what the application has of the reply
  std::size_t memory_ceiling;
  int transfer_event = 0;
};

// What the application has of the reply.
std::string Received(ComponentHarness& x, const DataRequest& r) {
  if (r.data != 0) return x.GetBytes(r.data);
  std::string received;
  for (const Event& e : x.events())
    if (e.id == r.transfer_event && e.Int(0) == 1) received += e.Text(3);
  return received;
}

// Under a TransferredDataLimit of 0 the reply is kept whole, as the application asked: its
// memory is the application's to bound.
constexpr std::size_t kWholeDataCeiling = SIZE_MAX;

const DataRequest kDataRequests[] = {
    // Under the component's own limit of 64 KiB: the rest passes by, and is held nowhere.
    {"webdav_get_resource", ZK_TEST_ENTRY_POINTS(WebDAV), ZK_WEBDAV_PROP_TIMEOUT,
     ZK_WEBDAV_METHOD_CONFIG, "application/octet-stream",
     [](ComponentHarness& x, const Context& ctx) {
       return x.CallText(ZK_WEBDAV_METHOD_GET_RESOURCE, Url(ctx, "/big.bin"));
     },
     ZK_WEBDAV_PROP_TRANSFERRED_DATA, 65536, std::size_t{16} << 20},
    {"caldav_options", ZK_TEST_ENTRY_POINTS(CalDAV), ZK_CALDAV_PROP_TIMEOUT,
     ZK_CALDAV_METHOD_CONFIG, "text/plain",
     [](ComponentHarness& x, const Context& ctx) {
       return x.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_OPTIONS, Url(ctx, "/cal/"));
     },
     0, kDataBytes, kWholeDataCeiling, ZK_CALDAV_EVENT_TRANSFER},
    {"atom_get_resource", ZK_TEST_ENTRY_POINTS(Atom), ZK_ATOM_PROP_TIMEOUT, ZK_ATOM_METHOD_CONFIG,
     "image/png",
     [](ComponentHarness& x, const Context& ctx) {
       return x.CallText(ZK_ATOM_METHOD_GET_RESOURCE, Url(ctx, "/photo.png"));
     },
     ZK_ATOM_PROP_TRANSFERRED_DATA, kDataBytes, kWholeDataCeiling},
    {"rss_get_url", ZK_TEST_ENTRY_POINTS(RSS), ZK_RSS_PROP_TIMEOUT, ZK_RSS_METHOD_CONFIG,
     "application/rss+xml",
     [](ComponentHarness& x, const Context& ctx) {
       return x.CallText(ZK_RSS_METHOD_GET_URL, Url(ctx, "/feed"));
     },
     ZK_RSS_PROP_TRANSFERRED_DATA, kDataBytes, kWholeDataCeiling},
    // Neither XML nor JSON: raised whole as characters, never parsed.
    {"rest_get_binary", ZK_TEST_ENTRY_POINTS(REST), ZK_REST_PROP_TIMEOUT, ZK_REST_METHOD_CONFIG,
     "application/octet-stream",
     [](ComponentHarness& x, const Context& ctx) {
       return x.CallText(ZK_REST_METHOD_GET, Url(ctx, "/big.bin"));
     },
     ZK_REST_PROP_TRANSFERRED_DATA, kDataBytes, kWholeDataCeiling},
    {"json_post", ZK_TEST_ENTRY_POINTS(JSON), ZK_JSON_PROP_TIMEOUT, ZK_JSON_METHOD_CONFIG,
     "application/json",
     [](ComponentHarness& x, const Context& ctx) {
       return x.CallText(ZK_JSON_METHOD_POST, Url(ctx, "/d.json"));
     },
     ZK_JSON_PROP_TRANSFERRED_DATA, kDataBytes, kWholeDataCeiling},
};

Dialogue DataDialogue(const DataRequest& r) {
  const int transfer = r.transfer_event;
  Dialogue d = Row(
      r.name, r.entry, [transfer](int id, int index) { return id == transfer && index == 3; }, 0);
  d.script = [r](const Context&) { return GzipReply(r.type, GzipData()); };
  d.setup = [r](ComponentHarness& x, const Context&) {
    x.SetInt(r.timeout, kTimeoutSeconds);
    x.CallText(r.config, "AllowHTTPCompression=1");
  };
  d.calls = {[r](ComponentHarness& x, const Context& ctx) {
    if (const int rc = r.call(x, ctx); rc != 0) return rc;
    const std::string data = Received(x, r);
    return data.size() == r.kept && data.find_first_not_of('a') == std::string::npos ? 0
                                                                                     : kWrongResult;
  }};
  return d;
}

void PrintTo(const DataRequest& r, std::ostream* os) { *os << r.name; }

class DataReplyTest : public ::testing::TestWithParam<DataRequest> {};

TEST_P(DataReplyTest, ArrivesWholeWithSuccess) {
  const DataRequest& r = GetParam();
  const std::size_t peak_before = PeakMemoryBytes();
  const Outcome o = Replay(DataDialogue(r), SIZE_MAX);
  const std::size_t grown = PeakMemoryBytes() - peak_before;
  EXPECT_EQ(o.code, 0) << o.error;
  EXPECT_EQ(o.peer, "");
  EXPECT_LE(grown, r.memory_ceiling) << "peak memory grew by " << grown << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Rows, DataReplyTest, ::testing::ValuesIn(kDataRequests),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

std::vector<Hostile> HostileDocumentDialogues() {
  std::vector<Hostile> rows;
  for (const DocumentClient& c : kClients) rows.push_back(DocumentBomb(c));
  return rows;
}

}  // namespace zentrik::test::dialogue
