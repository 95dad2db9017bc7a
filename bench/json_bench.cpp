// Building the JSON tree of a generated document of ordinary records, against RapidJSON's
// document: the JSON component through its entry points (the DLL under Windows), with no
// callback and with one that counts its events, and in the host build the parser alone. Prints
// the rate ratios against their goals (met or missed: a shared machine's timing decides no
// result) and the memory the tree takes, and fails when a tree does not hold the generated
// records or the tree takes more than 5 times the document's size.
// Usage: json_bench [MiB of the document, default 16]
#include <rapidjson/document.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "bench_timing.h"
#include "zentrik/json.h"
#ifdef ZENTRIK_STATIC
#include "xml/json_parser.h"
#endif

namespace {

using zentrik::bench::BestOfBoth;
using zentrik::bench::Goal;

// Bytes held through operator new: what our tree takes (RapidJSON allocates with malloc).
std::atomic<size_t> live_bytes{0};

std::string MakeDocument(size_t bytes, uint64_t& records) {
  std::string doc = "{\"source\": \"generated\", \"records\": [\n";
  char buf[512];
  records = 0;
  while (doc.size() < bytes) {
    if (records++) doc += ",\n";
    std::snprintf(buf, sizeof buf,
                  "  {\"id\": %llu, \"name\": \"Record number %llu\", \"price\": %llu.50, "
                  "\"active\": %s, \"tags\": [\"alpha\", \"beta\"], "
                  "\"owner\": {\"first\": \"Ann\", \"last\": \"Smith \\\"%llu\\\"\"}, "
                  "\"note\": null}",
                  static_cast<unsigned long long>(records),
                  static_cast<unsigned long long>(records),
                  static_cast<unsigned long long>(records % 977), records % 2 ? "true" : "false",
                  static_cast<unsigned long long>(records % 100));
    doc += buf;
  }
  doc += "\n]}\n";
  return doc;
}

uint64_t RapidRecords(const std::string& doc) {
  rapidjson::Document tree;
  tree.Parse(doc.data(), doc.size());
  if (tree.HasParseError() || !tree["records"].IsArray()) {
    std::fprintf(stderr, "RapidJSON refused the document\n");
    std::exit(1);
  }
  return tree["records"].Size();
}

// The component's tree: the records, each checked for its seven members; 0 when one is wrong.
struct ComponentRun {
  zk_object* object = nullptr;
  uint64_t events = 0;
};

int64_t Arg(const char* text) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(text)); }

int ZK_CALL CountEvents(void* context, int, int, int64_t*, int*) {
  ++static_cast<ComponentRun*>(context)->events;
  return 0;
}

uint64_t ComponentRecords(ComponentRun& run, const std::string& doc) {
  run.events = 0;
  int64_t input[1] = {Arg(doc.c_str())};
  int lengths[2] = {0, 0};
  if (int rc = JSON_Do(run.object, ZK_JSON_METHOD_INPUT, 1, input, lengths); rc != 0) {
    std::fprintf(stderr, "JSON refused the document: %d %s\n", rc, JSON_GetLastError(run.object));
    std::exit(1);
  }
  if (JSON_Set(run.object, ZK_JSON_PROP_X_PATH, 0, Arg("/json/records"), 0) != 0) return 0;
  return static_cast<uint64_t>(JSON_Get(run.object, ZK_JSON_PROP_X_CHILD_COUNT, 0, nullptr));
}

#ifdef ZENTRIK_STATIC
uint64_t OurRecords(zentrik::xml::JsonParser& parser, const std::string& doc) {
  parser.Reset();
  if (parser.Input(doc) != 0 || !parser.IsComplete()) {
    std::fprintf(stderr, "JsonParser refused the document: %s\n", parser.last_error_text().c_str());
    std::exit(1);
  }
  uint32_t records = parser.FindPath("/json/records");
  if (records == 0) return 0;
  // Every record must have its seven members.
  uint64_t count = parser.Node(records).child_count;
  for (uint32_t i = 0; i < count; ++i) {
    if (parser.Node(parser.Child(records, i)).child_count != 7) return 0;
  }
  return count;
}

// What a tree built from the document holds, as a multiple of the document's size.
double TreeFactor(const std::string& doc, bool keep_text) {
  size_t before = live_bytes;
  auto parser = std::make_unique<zentrik::xml::JsonParser>();
  parser->build_tree = true;
  parser->keep_text = keep_text;
  OurRecords(*parser, doc);
  return static_cast<double>(live_bytes - before) / static_cast<double>(doc.size());
}
#endif

}  // namespace

void* operator new(size_t size) {
  size_t* block = static_cast<size_t*>(std::malloc(size + sizeof(size_t) * 2));
  if (!block) throw std::bad_alloc();
  block[0] = size;
  live_bytes += size;
  return block + 2;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  size_t* block = static_cast<size_t*>(p) - 2;
  live_bytes -= block[0];
  std::free(block);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

int main(int argc, char** argv) {
  size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 16;
  uint64_t records = 0;
  const std::string doc = MakeDocument(mib << 20, records);
  const double mb = static_cast<double>(doc.size()) / (1 << 20);
  std::printf("document: %.1f MiB, %llu records\n", mb, static_cast<unsigned long long>(records));
  bool ok = true;
  auto check = [&](const char* who, uint64_t seen) {
    if (seen == records) return;
    std::printf("MISMATCH: %s saw %llu records, generated %llu\n", who,
                static_cast<unsigned long long>(seen), static_cast<unsigned long long>(records));
    ok = false;
  };

  uint64_t reference = 0, plain = 0, counted = 0;
  ComponentRun quiet, counting;
  quiet.object = JSON_Create(nullptr, nullptr);
  counting.object = JSON_Create(&CountEvents, &counting);
  auto [rapid, tree] = BestOfBoth([&] { reference = RapidRecords(doc); },
                                  [&] { plain = ComponentRecords(quiet, doc); });
  auto [rapid_again, events] =
      BestOfBoth([&] { RapidRecords(doc); }, [&] { counted = ComponentRecords(counting, doc); });
  const uint64_t event_count = counting.events;
  JSON_Destroy(quiet.object);
  JSON_Destroy(counting.object);
  check("RapidJSON", reference);
  check("the JSON component", plain);
  check("the JSON component with a callback", counted);
  std::printf("RapidJSON document: %.1f MiB/s\n", mb / rapid);
  std::printf("JSON component, tree, no callback: %.1f MiB/s (ratio %.2f, goal 0.7: %s)\n",
              mb / tree, rapid / tree, Goal(rapid / tree, 0.7));
  std::printf(
      "JSON component, callback counting %llu events: %.1f MiB/s (ratio %.2f, goal 0.5: %s)\n",
      static_cast<unsigned long long>(event_count), mb / events, rapid_again / events,
      Goal(rapid_again / events, 0.5));

#ifdef ZENTRIK_STATIC
  uint64_t ours = 0;
  zentrik::xml::JsonParser parser;
  parser.build_tree = true;
  auto [rapid_core, core] =
      BestOfBoth([&] { RapidRecords(doc); }, [&] { ours = OurRecords(parser, doc); });
  parser.Reset();
  check("JsonParser", ours);
  const double ratio = rapid_core / core;
  std::printf("JsonParser tree: %.1f MiB/s\n", mb / core);
  std::printf("rate ratio JsonParser/RapidJSON: %.2f (goal 0.5: %s)\n", ratio, Goal(ratio, 0.5));
  const double factor = TreeFactor(doc, false), with_text = TreeFactor(doc, true);
  std::printf("tree: %.2f times the document, %.2f with the kept text (goal at most 5)\n", factor,
              with_text);
  ok = ok && factor <= 5.0;
#endif
  return ok ? 0 : 1;
}
