// JSON bodies come from servers; paths from applications. The first line is a path that is
// tried on the tree built from the rest. The body is parsed whole and again in pieces cut where
// its first byte says: both must come out the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "xml/json_parser.h"

namespace {

struct Parsed {
  zentrik::xml::JsonParser parser;
  int rc = 0;
  Parsed(std::string_view body, size_t piece) {
    parser.build_tree = true;
    parser.keep_text = true;
    for (size_t at = 0; at < body.size() && rc == 0; at += piece)
      rc = parser.Input(body.substr(at, piece));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t cut = input.find('\n');
  std::string_view path = cut == input.npos ? std::string_view() : input.substr(0, cut);
  std::string_view body = cut == input.npos ? input : input.substr(cut + 1);
  Parsed whole(body, body.size() + 1);
  Parsed pieces(body, size == 0 ? 1 : 1 + data[0] % 7);
  zentrik::xml::JsonParser& parser = whole.parser;
  const uint32_t node = parser.FindPath(path);
  if (whole.rc != pieces.rc || parser.Position() != pieces.parser.Position() ||
      parser.KeptText() != pieces.parser.KeptText() || node != pieces.parser.FindPath(path) ||
      parser.IsComplete() != pieces.parser.IsComplete() ||
      (node != 0 && (parser.ValueOf(node) != pieces.parser.ValueOf(node) ||
                     parser.NameOf(node) != pieces.parser.NameOf(node) ||
                     parser.Node(node).end != pieces.parser.Node(node).end))) {
    std::abort();
  }
  bool found = false;
  parser.SelectPath(path, found);
  parser.GetSubTree();
  if (found) parser.BuildPath(parser.Selected());
  parser.Reset();
  return 0;
}
