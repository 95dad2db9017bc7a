// A multistatus listing of 10,000 resources against one of 1,000, fed to the WebDAV engine's
// reader in the pieces a connection delivers, in listing mode and in property mode, with every
// entry read back afterwards. Prints the time ratio (the goal is at most 15) and checks the
// records.
#include <cstdio>
#include <string>
#include <string_view>

#include "bench_timing.h"
#include "dav/webdav/webdav_engine.h"

namespace {

constexpr size_t kPiece = 4000;
constexpr double kGoal = 15.0;

std::string Listing(int n) {
  std::string body = "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\">";
  char buf[512];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf,
                  "<D:response><D:href>/files/item-%d.txt</D:href><D:propstat><D:prop>"
                  "<D:displayname>Item &amp; %d</D:displayname><D:getcontentlength>%d"
                  "</D:getcontentlength><D:getcontenttype>text/plain</D:getcontenttype>"
                  "<D:getlastmodified>Mon, 28 Dec 2026 10:00:00 GMT</D:getlastmodified>"
                  "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>\n",
                  i, i, i * 7);
    body += buf;
  }
  return body + "</D:multistatus>";
}

// Feeds the reply and reads every record; false when a record is wrong.
bool Read(zentrik::WebDavEngine& engine, std::string_view reply, bool listing, int n) {
  engine.Reset();
  engine.listing_resources = listing;
  engine.parse_reply = true;
  engine.OnStartTransfer(1);
  for (size_t at = 0; at < reply.size(); at += kPiece)
    engine.OnTransfer(1, static_cast<int64_t>(at), 0, reply.substr(at, kPiece));
  engine.OnEndTransfer(1);
  if (!listing) return engine.PropertyCount() == 4 && engine.reader().failure() == 0;
  if (engine.ResourceCount() != n) return false;
  size_t total = 0;
  for (int i = 0; i < n; ++i)
    total += engine.ResourceText(i, zentrik::kResourceHref).size() +
             engine.ResourceText(i, zentrik::kResourceDisplayName).size();
  return total > 0 && engine.ResourceText(n - 1, zentrik::kResourceDisplayName) ==
                          "Item & " + std::to_string(n - 1);
}

}  // namespace

int main() {
  zentrik::WebDavEngine engine;
  const std::string small = Listing(1000);
  const std::string large = Listing(10000);
  int status = 0;
  for (const bool listing : {true, false}) {
    bool ok = true;
    const auto [t_small, t_large] =
        zentrik::bench::BestOfBoth([&] { ok = Read(engine, small, listing, 1000) && ok; },
                                   [&] { ok = Read(engine, large, listing, 10000) && ok; }, 5);
    const double ratio = t_large / t_small;
    std::printf("%s: 1,000 entries %.4f s, 10,000 entries %.4f s, ratio %.2f (goal <= %.0f)%s\n",
                listing ? "listing" : "properties", t_small, t_large, ratio, kGoal,
                ok ? "" : "  RECORDS WRONG");
    if (!ok || ratio > kGoal) status = 1;
  }
  return status;
}
