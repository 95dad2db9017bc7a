// The parser of a whole XMPP stream: it checks the stream's own tags and hands each complete
// top-level element, as the bytes that were received, to its engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "xml/xml_parser.h"

namespace zentrik::xmpp {

class XmppEngine;

// What one received stanza may take: the servers' own limits stay far below these, so only a
// hostile peer reaches them (and a small compressed block could otherwise inflate to
// gigabytes).
inline constexpr std::size_t kMaxStanzaBytes = 4u << 20;
// Levels inside the stream element: with it, just the XML core's bound on open elements.
inline constexpr int kMaxStanzaDepth = 254;

class XmppStreamParser : public xml::XmlParser {
 public:
  // Without an owner the parser only checks that a text is well-formed.
  explicit XmppStreamParser(XmppEngine* owner);

  void ResetStream(bool validate, bool build_dom);
  void SetChecks(bool validate, bool build_dom);
  // 0, the core's error code, or the recorded error of a bad stream tag or a stanza past a
  // bound (which stays until the next reset).
  int Feed(std::string_view bytes);
  bool limit_reached() const { return limit_ != 0; }

  int StartElement(std::string_view uri, std::string_view local_name,
                   std::string_view qualified_name, int empty) override;
  int EndElement(std::string_view uri, std::string_view local_name, std::string_view qualified_name,
                 int empty) override;
  int Characters(std::string_view) override { return 0; }

 private:
  int ReachLimit(std::string_view text);

  XmppEngine* owner_;
  int depth_ = 0;
  int limit_ = 0;
  int recorded_ = 0;
  uint32_t generation_ = 0;
  std::string kept_;
};

}  // namespace zentrik::xmpp
