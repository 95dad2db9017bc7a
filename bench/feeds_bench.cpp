// Reading, listing and writing an Atom feed and an RSS feed of 10,000 entries against the
// same of 1,000, through the public headers. Prints the time ratios (the goal is at most 15)
// and checks that every entry was read and written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_timing.h"
#include "zentrik/atom.h"
#include "zentrik/rss.h"

namespace {

using zentrik::bench::BestOfBoth;

// The C interface carries strings as integers that hold their address. The string is not copied
// here, so it must outlive the call that gets the result; a named string or a parameter does.
int64_t Arg(const std::string& s) {
  return static_cast<int64_t>(reinterpret_cast<intptr_t>(s.c_str()));
}

// Builds n entries that differ in their number. The titles hold an escaped ampersand, so the
// reader has an entity to decode in each one.
std::string AtomDocument(int n) {
  std::string doc =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Bench &amp; co</title>\n";
  for (int i = 0; i < n; ++i) {
    const std::string k = std::to_string(i);
    doc += "<entry><id>urn:" + k + "</id><title>Entry " + k +
           " &amp; more</title><link href=\"http://x/" + k + "\"/><summary>Summary of " + k +
           "</summary></entry>\n";
  }
  return doc + "</feed>\n";
}

std::string RssDocument(int n) {
  std::string doc = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Bench</title>\n";
  for (int i = 0; i < n; ++i) {
    const std::string k = std::to_string(i);
    doc += "<item><title>Item " + k + " &amp; more</title><link>http://x/" + k + "</link><guid>g" +
           k + "</guid><description>About " + k + "</description></item>\n";
  }
  return doc + "</channel></rss>\n";
}

// Ends the whole process on failure, so the code after a check can rely on what was checked.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::exit(1);
  }
}

// Reads the document, reads every entry's title, changes every entry and builds the document.
void RunAtom(const std::string& doc, int n) {
  zk_object* o = Atom_Create(nullptr, nullptr);
  Check(Atom_Set(o, ZK_ATOM_PROP_ATOM_DATA, 0, Arg(doc), static_cast<int>(doc.size())) == 0,
        "atom read");
  Check(Atom_Get(o, ZK_ATOM_PROP_ENTRY_COUNT, 0, nullptr) == n, "atom count");
  size_t total = 0;
  for (int i = 0; i < n; ++i) {
    const auto* title = reinterpret_cast<const char*>(
        static_cast<intptr_t>(Atom_Get(o, ZK_ATOM_PROP_ENTRY_TITLE, i, nullptr)));
    // The title is copied and measured at once, before the Set below changes the same entry. The
    // sum also gives the reads a result that is checked after the loop.
    total += std::string(title).size();
    const std::string id = "new:" + std::to_string(i);
    Atom_Set(o, ZK_ATOM_PROP_ENTRY_ID, i, Arg(id), 0);
  }
  Check(total > 0, "atom titles");
  int length = 0;
  Atom_Get(o, ZK_ATOM_PROP_ATOM_DATA, 0, &length);
  // A coarse test for lost entries: they make up nearly all of the document, so a feed written
  // without them would fall far below half its length. The new ids change the size only a little.
  Check(length > static_cast<int>(doc.size()) / 2, "atom written");
  Atom_Destroy(o);
}

void RunRss(const std::string& doc, int n) {
  zk_object* o = RSS_Create(nullptr, nullptr);
  Check(RSS_Set(o, ZK_RSS_PROP_RSS_DATA, 0, Arg(doc), 0) == 0, "rss read");
  Check(RSS_Get(o, ZK_RSS_PROP_ITEM_COUNT, 0, nullptr) == n, "rss count");
  size_t total = 0;
  for (int i = 0; i < n; ++i) {
    const auto* title = reinterpret_cast<const char*>(
        static_cast<intptr_t>(RSS_Get(o, ZK_RSS_PROP_ITEM_TITLE, i, nullptr)));
    total += std::string(title).size();
    const std::string link = "http://y/" + std::to_string(i);
    // Each item is changed after its title was read, so the document built below has to be written
    // from the changed items.
    RSS_Set(o, ZK_RSS_PROP_ITEM_LINK, i, Arg(link), 0);
  }
  Check(total > 0, "rss titles");
  const auto* out = reinterpret_cast<const char*>(
      static_cast<intptr_t>(RSS_Get(o, ZK_RSS_PROP_RSS_DATA, 0, nullptr)));
  // The length is taken from the text itself here, up to its NUL, while the Atom run gets it
  // through the length argument.
  Check(std::string(out).size() > doc.size() / 2, "rss written");
  RSS_Destroy(o);
}

}  // namespace

int main() {
  const std::string atom_small = AtomDocument(1000), atom_large = AtomDocument(10000);
  const std::string rss_small = RssDocument(1000), rss_large = RssDocument(10000);
  // The small document takes the place of the reference and the large one that of ours, so the
  // pair comes back as small, then large. The whole run is timed, from creating the object to
  // destroying it.
  const auto [atom1, atom10] =
      BestOfBoth([&] { RunAtom(atom_small, 1000); }, [&] { RunAtom(atom_large, 10000); }, 3);
  const auto [rss1, rss10] =
      BestOfBoth([&] { RunRss(rss_small, 1000); }, [&] { RunRss(rss_large, 10000); }, 3);
  std::printf("atom: 10,000 entries take %.2f times as long as 1,000 (goal: at most 15)\n",
              atom10 / atom1);
  std::printf("rss: 10,000 items take %.2f times as long as 1,000 (goal: at most 15)\n",
              rss10 / rss1);
  // Both ratios must hold for exit code 0. Linear work gives about 10, so 15 leaves room for noise
  // but not for quadratic growth.
  return (atom10 / atom1 <= 15 && rss10 / rss1 <= 15) ? 0 : 1;
}
