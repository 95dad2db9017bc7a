#pragma once
// Reads an OPML outline file and reports its head fields and its outlines, depth first, each
// outline before its children. Nothing is stored; the owner turns the reports into events.

#include <cstdint>
#include <string>
#include <string_view>

#include "xml/xml_parser.h"

namespace zentrik {
class EngineBase;
}

namespace zentrik::feeds {

struct OpmlOutline {
  int level = 0;
  std::string text, type, title, url, xml_url, html_url, created, description;
  std::string other_attributes;
};

class OpmlReader {
 public:
  explicit OpmlReader(EngineBase& owner) : owner_(owner) { Prepare(); }
  virtual ~OpmlReader() = default;
  OpmlReader(const OpmlReader&) = delete;
  OpmlReader& operator=(const OpmlReader&) = delete;

  // Reads the file and walks it. A handler may start another read or reset the reader; the
  // walk of the replaced document then ends.
  int ReadFile(const std::string& name);
  int ReadDocument();
  // Starts a new document.
  void Prepare();
  xml::XmlParser& parser() { return parser_; }

 protected:
  virtual void OnHeadField(const std::string& name, const std::string& value) = 0;
  virtual void OnOutline(const OpmlOutline& outline) = 0;

 private:
  int Fail(int code, std::string_view text);
  // The document was replaced, or the object is going away, while an event ran.
  bool Replaced(uint32_t generation) const;
  int WalkOutlines(uint32_t first, uint32_t generation);
  void Report(uint32_t element, int level, OpmlOutline& out);

  EngineBase& owner_;
  xml::XmlParser parser_;
  uint32_t generation_ = 0;
};

}  // namespace zentrik::feeds
