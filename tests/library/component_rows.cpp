// Writes every component of the library and its property rows:
//   = <component>
//   <id> <kind> <readable> <writable> <list>      one line a row
// so that the tests which walk every property through the public entry points take their
// table from the components themselves.
#include <cstdio>

#include "framework/component_rows.h"
#include "framework/library.h"

namespace {

// One letter a kind, in the order of PropKind.
char KindLetter(zentrik::PropKind kind) { return "ibltyfs"[static_cast<int>(kind)]; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: component_rows <output file>\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  int components = 0;
  for (const auto& c : zentrik::RegisteredComponents()) {
    if (!c.rows) continue;
    ++components;
    std::fprintf(out, "= %s\n", c.name);
    for (const auto& r : c.rows())
      std::fprintf(out, "%d %c %d %d %d\n", r.id, KindLetter(r.kind), r.readable, r.writable,
                   r.list);
  }
  std::fclose(out);
  std::printf("%d components\n", components);
  return components > 0 ? 0 : 1;
}
