// Feeds come from servers: any bytes must read, rebuild and answer paths cleanly, as Atom and
// as RSS. The input is a document, then optionally "\n--\n" and one path a line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "feeds/atom/atom_engine.h"
#include "feeds/rss/rss_engine.h"

namespace {

// Takes one engine through a parse and then a read, write and read of each path. The parse result
// is ignored, so the paths also run against whatever a refused document left behind.
template <class Engine>
void Exercise(Engine& engine, std::string_view doc, std::string_view paths) {
  engine.ParseFeed(doc);
  engine.MarkDirty();
  while (!paths.empty()) {
    // Without a newline, cut is npos: the path is the whole rest and the loop ends. An empty line
    // still uses up its newline, so each pass makes progress.
    const size_t cut = paths.find('\n');
    const std::string_view path = paths.substr(0, cut);
    std::string answer;
    engine.GetPropertyByPath(path, &answer);
    // The value holds markup characters, so storing it and reading it back involves text that XML
    // has to escape.
    engine.SetPropertyByPath(path, "v<&>");
    engine.GetPropertyByPath(path, &answer);
    paths.remove_prefix(cut == std::string_view::npos ? paths.size() : cut + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view paths;
  if (const size_t sep = input.find("\n--\n"); sep != std::string_view::npos) {
    // The paths are taken before input is shortened, since both are cut from the same view.
    paths = input.substr(sep + 4);
    input = input.substr(0, sep);
  }
  {
    zentrik::AtomEngine atom;
    Exercise(atom, input, paths);
    const zentrik::PropValue built = atom.AtomData();
    const std::string rebuilt(built.text);
    atom.ParseFeed(rebuilt);
    for (int i = 0; i < atom.EntryCount(); ++i) {
      atom.SetEntryChanged(i, true);
      atom.GetEntryXml(i);
    }
    atom.SetResourceXml(input);
    atom.GetResourceXml();
  }
  {
    zentrik::RssEngine rss;
    Exercise(rss, input, paths);
    const zentrik::PropValue built = rss.RSSData();
    const std::string rebuilt(built.text);
    rss.ParseFeed(rebuilt);
    rss.AddItem("t", "d", "l");
    for (int i = 0; i < rss.ItemCount(); ++i) {
      rss.SetItemModified(i, true);
      rss.GetItemXML(i);
    }
    // Index 0 needs an item, and the result of AddItem was not checked.
    if (rss.ItemCount() > 0) rss.SetItemXML(0, input);
  }
  return 0;
}
