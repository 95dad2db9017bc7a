// XMLp's events with BuildDOM off and with it on, on a generated document of ordinary records
// with namespaces, through the component's entry points (the DLL under Windows). The host build
// runs expat with namespace processing and the same handlers beside it, prints the rate ratios
// against their goals (met or missed: a shared machine's timing decides no result) and the size
// of the tree that BuildDOM records, and fails when the parsers saw different elements or
// attributes or the tree takes more than 5 times the document's size. Under Windows the rates
// stand alone: compare them with the host's.
// Usage: xml_bench [MiB of the document, default 16]
#ifdef ZENTRIK_STATIC
#include <expat.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "bench_timing.h"
#include "zentrik/xmlp.h"
#ifdef ZENTRIK_STATIC
#include "xml/xml_parser.h"
#endif

namespace {

using zentrik::bench::BestOfBoth;
using zentrik::bench::Goal;

struct Counts {
  uint64_t elements = 0, records = 0, attributes = 0;
  // Not compared: XMLp reports entities unexpanded without BuildDOM.
  uint64_t text_bytes = 0;
  bool operator==(const Counts& o) const {
    return elements == o.elements && records == o.records && attributes == o.attributes;
  }
};

// Records as a catalogue or a feed would hold them: a few attributes, short texts, an
// entity now and then, a prefixed element, one record per few lines.
std::string MakeDocument(size_t bytes, uint64_t& records) {
  std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<catalog xmlns=\"urn:example:catalog\" xmlns:x=\"urn:example:extra\">\n";
  char buf[512];
  records = 0;
  while (doc.size() < bytes) {
    ++records;
    std::snprintf(
        buf, sizeof buf,
        "  <record id=\"%llu\" kind=\"%s\">\n"
        "    <title>Record number %llu</title>\n"
        "    <author>Author %llu &amp; friends</author>\n"
        "    <x:price currency=\"EUR\">%llu.50</x:price>\n"
        "    <x:tags><tag>alpha</tag><tag>beta</tag></x:tags>\n"
        "    <note>An ordinary line of text about record %llu.</note>\n"
        "  </record>\n",
        static_cast<unsigned long long>(records), records % 3 ? "book" : "disc",
        static_cast<unsigned long long>(records), static_cast<unsigned long long>(records % 977),
        static_cast<unsigned long long>(records % 100), static_cast<unsigned long long>(records));
    doc += buf;
  }
  doc += "</catalog>\n";
  return doc;
}

#ifdef ZENTRIK_STATIC
// expat, with namespaces, counting what XMLp reports.
void OnExpatStart(void* data, const XML_Char* name, const XML_Char** atts) {
  auto* counts = static_cast<Counts*>(data);
  ++counts->elements;
  const char* local = std::strrchr(name, ' ');
  if (std::strcmp(local ? local + 1 : name, "record") == 0) ++counts->records;
  for (; *atts; atts += 2) ++counts->attributes;
}
void OnExpatEnd(void*, const XML_Char*) {}
void OnExpatText(void* data, const XML_Char* text, int length) {
  auto* counts = static_cast<Counts*>(data);
  for (int i = 0; i < length; ++i) {
    char c = text[i];
    if (c != ' ' && c != '\n') ++counts->text_bytes;
  }
}

Counts RunExpat(const std::string& doc) {
  Counts counts;
  XML_Parser parser = XML_ParserCreateNS(nullptr, ' ');
  XML_SetUserData(parser, &counts);
  XML_SetElementHandler(parser, OnExpatStart, OnExpatEnd);
  XML_SetCharacterDataHandler(parser, OnExpatText);
  if (XML_Parse(parser, doc.data(), static_cast<int>(doc.size()), 1) != XML_STATUS_OK) {
    std::fprintf(stderr, "expat: %s\n", XML_ErrorString(XML_GetErrorCode(parser)));
    std::exit(1);
  }
  XML_ParserFree(parser);
  return counts;
}
#endif

// XMLp through its entry points, as an application sees it.
struct XmlpRun {
  Counts counts;
  zk_object* object = nullptr;
};

const char* TextArg(int64_t value) {
  return reinterpret_cast<const char*>(static_cast<intptr_t>(value));
}

int ZK_CALL OnXmlpEvent(void* context, int id, int, int64_t* values, int*) {
  auto* run = static_cast<XmlpRun*>(context);
  if (id == ZK_XMLP_EVENT_START_ELEMENT) {
    ++run->counts.elements;
    if (std::strcmp(TextArg(values[1]), "record") == 0) ++run->counts.records;
    run->counts.attributes +=
        static_cast<uint64_t>(XMLp_Get(run->object, ZK_XMLP_PROP_ATTR_COUNT, 0, nullptr));
  } else if (id == ZK_XMLP_EVENT_CHARACTERS) {
    const char* text = TextArg(values[0]);
    for (int64_t i = 0; i < values[1]; ++i)
      if (text[i] != ' ' && text[i] != '\n') ++run->counts.text_bytes;
  }
  return 0;
}

int64_t Arg(const char* text) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(text)); }

Counts RunXmlp(zk_object* object, XmlpRun& run, const std::string& doc) {
  run.counts = {};
  int64_t none[1] = {0};
  int lengths[2] = {0, 0};
  XMLp_Do(object, ZK_XMLP_METHOD_RESET, 0, none, lengths);
  int64_t input[1] = {Arg(doc.c_str())};
  int rc = XMLp_Do(object, ZK_XMLP_METHOD_INPUT, 1, input, lengths);
  if (rc == 0) rc = XMLp_Do(object, ZK_XMLP_METHOD_FLUSH, 0, none, lengths);
  if (rc != 0) {
    std::fprintf(stderr, "XMLp: %d %s\n", rc, XMLp_GetLastError(object));
    std::exit(1);
  }
  return run.counts;
}

#ifdef ZENTRIK_STATIC
// The core alone with a sink of its own: what the parse costs without the component's delivery.
class CountingSink : public zentrik::xml::XmlEventSink {
 public:
  Counts counts;
  zentrik::xml::XmlPushParser* core = nullptr;
  int Characters(std::string_view text) override {
    for (char c : text)
      if (c != ' ' && c != '\n') ++counts.text_bytes;
    return 0;
  }
  int Comment(std::string_view) override { return 0; }
  int EndElement(std::string_view, std::string_view, std::string_view, int) override { return 0; }
  int EndPrefixMapping(std::string_view) override { return 0; }
  int Error(int, std::string_view) override { return 0; }
  int EvaluateEntity(std::string_view, std::string&) override { return 0; }
  int IgnorableWhitespace(std::string_view) override { return 0; }
  int Meta(std::string_view) override { return 0; }
  int ProcessingInstruction(std::string_view) override { return 0; }
  int SpecialSection(std::string_view, std::string_view) override { return 0; }
  int StartElement(std::string_view, std::string_view local, std::string_view, int) override {
    ++counts.elements;
    if (local == "record") ++counts.records;
    counts.attributes += core->AttrCount();
    return 0;
  }
  int StartPrefixMapping(std::string_view, std::string_view) override { return 0; }
  int CharacterHook(unsigned char) override { return 0; }
  bool WantsCharacterHook() const override { return false; }
};

Counts RunCore(zentrik::xml::XmlPushParser& core, CountingSink& sink, const std::string& doc) {
  sink.counts = {};
  core.Reset();
  if (int rc = core.Input(doc); rc != 0 || (rc = core.Finish(true)) != 0) {
    std::fprintf(stderr, "core: %d %s\n", rc, core.ErrorText().c_str());
    std::exit(1);
  }
  return sink.counts;
}

// Bytes that the recorded document takes: the records, and the kept input text.
std::pair<size_t, size_t> DomBytes(const std::string& doc) {
  zentrik::xml::XmlParser parser;
  auto& core = parser.Core();
  core.Settings().build_dom = true;
  if (int rc = parser.Input(doc); rc != 0 || core.Finish(true) != 0) {
    std::fprintf(stderr, "DOM build failed: %d\n", rc);
    std::exit(1);
  }
  return {core.Dom().Records().capacity(), core.KeptText().capacity()};
}
#endif

}  // namespace

int main(int argc, char** argv) {
  size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 16;
  uint64_t records = 0;
  const std::string doc = MakeDocument(mib << 20, records);
  const double mb = static_cast<double>(doc.size()) / (1 << 20);

  Counts ours, with_dom;
  XmlpRun run, dom_run;
  run.object = XMLp_Create(&OnXmlpEvent, &run);
  dom_run.object = XMLp_Create(&OnXmlpEvent, &dom_run);
  int64_t off = 0;
  XMLp_Set(run.object, ZK_XMLP_PROP_BUILD_DOM, 0, off, 0);
  // BuildDOM is on by default.
  auto time_both = [&](const std::function<void()>& reference) {
    auto [reference_events, xmlp] =
        BestOfBoth(reference, [&] { ours = RunXmlp(run.object, run, doc); });
    auto [reference_dom, dom] =
        BestOfBoth(reference, [&] { with_dom = RunXmlp(dom_run.object, dom_run, doc); });
    return std::array<double, 4>{reference_events, xmlp, reference_dom, dom};
  };
  auto print_rates = [&](const Counts& seen, double xmlp, double dom) {
    std::printf("document: %.1f MiB, %llu records, %llu elements, %llu attributes\n", mb,
                static_cast<unsigned long long>(records),
                static_cast<unsigned long long>(seen.elements),
                static_cast<unsigned long long>(seen.attributes));
    std::printf("XMLp events, BuildDOM off: %.1f MiB/s\n", mb / xmlp);
    std::printf("XMLp events, BuildDOM on: %.1f MiB/s\n", mb / dom);
  };

#ifdef ZENTRIK_STATIC
  Counts reference, core_counts;
  const auto [expat, xmlp, expat_dom, dom] = time_both([&] { reference = RunExpat(doc); });
  zentrik::xml::XmlPushParser core;
  CountingSink sink;
  sink.core = &core;
  core.SetSink(&sink);
  auto [expat_again, core_time] =
      BestOfBoth([&] { RunExpat(doc); }, [&] { core_counts = RunCore(core, sink, doc); });
  print_rates(reference, xmlp, dom);
  std::printf("expat with namespaces: %.1f MiB/s\n", mb / expat);
  std::printf("BuildDOM on against expat: ratio %.2f (goal 0.8: %s)\n", expat_dom / dom,
              Goal(expat_dom / dom, 0.8));
  std::printf("the core alone, with a sink of its own: %.1f MiB/s (ratio %.2f)\n", mb / core_time,
              expat_again / core_time);
  const double ratio = expat / xmlp;
  std::printf("rate ratio XMLp/expat: %.2f (goal 1.0: %s)\n", ratio, Goal(ratio, 1.0));

  const auto [records_bytes, kept_bytes] = DomBytes(doc);
  const double size = static_cast<double>(doc.size());
  const double tree = static_cast<double>(records_bytes) / size;
  std::printf("DOM: %.2f times the document, %.2f with the kept text (goal at most 5)\n", tree,
              static_cast<double>(records_bytes + kept_bytes) / size);
  bool same = ours.records == records && ours == reference && with_dom == reference &&
              core_counts == reference;
  if (!same) {
    std::printf(
        "MISMATCH: XMLp saw %llu elements, %llu records, %llu attributes, %llu text bytes;"
        " expat %llu, %llu, %llu, %llu\n",
        static_cast<unsigned long long>(ours.elements),
        static_cast<unsigned long long>(ours.records),
        static_cast<unsigned long long>(ours.attributes),
        static_cast<unsigned long long>(ours.text_bytes),
        static_cast<unsigned long long>(reference.elements),
        static_cast<unsigned long long>(reference.records),
        static_cast<unsigned long long>(reference.attributes),
        static_cast<unsigned long long>(reference.text_bytes));
  }
  same = same && tree <= 5.0;
#else
  // No reference parser in this build: each XMLp run is timed against nothing.
  const auto [none, xmlp, none_again, dom] = time_both([] {});
  print_rates(ours, xmlp, dom);
  const bool same = ours.records == records && with_dom == ours;
  if (!same)
    std::printf("MISMATCH: XMLp saw %llu records of %llu\n",
                static_cast<unsigned long long>(ours.records),
                static_cast<unsigned long long>(records));
#endif
  XMLp_Destroy(run.object);
  XMLp_Destroy(dom_run.object);
  return same ? 0 : 1;
}
