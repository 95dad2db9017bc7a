/*
 * Splits the received byte stream into stanzas while the XML core parses it. Feed keeps each byte
 * and passes it to the core, whose StartElement and EndElement callbacks track the nesting depth
 * and hand the kept bytes to the engine when the stream opens, a stanza ends or the stream closes.
 * Those calls run inside Feed, so the engine may reset this parser in the middle of one. Errors
 * reach the caller through Feed's result, and without an owner the callbacks do nothing.
 */
#include "messaging/xmpp/xmpp_stream_parser.h"

#include "framework/text/string_helpers.h"
#include "messaging/xmpp/xmpp_engine.h"
#include "xml/xml_codes.h"

namespace zentrik::xmpp {
namespace {

bool IsStreamTag(std::string_view uri, std::string_view local_name) {
  return EqualsNoCase(local_name, "stream") && EqualsNoCase(uri, kStreamsNs);
}

}  // namespace

XmppStreamParser::XmppStreamParser(XmppEngine* owner) : owner_(owner) {
  AttachCore();
  ResetStream(true, false);
}

void XmppStreamParser::SetChecks(bool validate, bool build_dom) {
  xml::XmlParserSettings& s = Core().Settings();
  s.validate = validate;
  s.build_dom = build_dom;
}

void XmppStreamParser::ResetStream(bool validate, bool build_dom) {
  // Lets a Feed that is still running further up the stack notice that a handler has restarted the
  // parser.
  ++generation_;
  depth_ = 0;
  recorded_ = 0;
  limit_ = 0;
  // Swapping releases the buffer, where clear() could keep the capacity of a very large stanza.
  std::string().swap(kept_);
  xml::XmlParserSettings& s = Core().Settings();
  s.flags = xml::kIgnoreBadAttributePrefixes | xml::kIgnoreBadElementPrefixes;
  s.keep_original_text = false;
  SetChecks(validate, build_dom);
  ResetCore();
}

int XmppStreamParser::Feed(std::string_view bytes) {
  if (limit_ != 0) return limit_;
  const uint32_t generation = generation_;
  for (const char c : bytes) {
    // Kept before it is parsed: the final ">" makes the core call EndElement, and by then the kept
    // text must already be complete.
    kept_.push_back(c);
    if (owner_ && kept_.size() > kMaxStanzaBytes) {
      return ReachLimit("A received stanza is larger than the limit of " +
                        std::to_string(kMaxStanzaBytes) + " bytes.");
    }
    const int code = Core().PutByte(static_cast<unsigned char>(c));
    // StartElement may have hit the depth bound inside PutByte. Its error is looked at first, so
    // that the core's own code does not replace it.
    if (limit_ != 0) return limit_;
    // The core's own bounds (attributes, namespaces in scope) end the stream as ours do.
    if (code == xml::kXmlLimitReached && owner_) return ReachLimit(std::string(Core().ErrorText()));
    if (code != 0) return Fail(code, Core().ErrorText());
    // A handler that restarted the stream owns what follows.
    if (generation != generation_) return 0;
  }
  // A wrong stream tag does not stop the loop; the remaining bytes are still parsed and the error
  // is reported at the end.
  return recorded_;
}

int XmppStreamParser::ReachLimit(std::string_view text) {
  limit_ = Fail(kXmppStanzaLimit, text);
  std::string().swap(kept_);
  return limit_;
}

int XmppStreamParser::StartElement(std::string_view uri, std::string_view local_name,
                                   std::string_view, int) {
  if (!owner_) return 0;
  // The depth still excludes the new element but includes the stream element. At 254 one more is
  // let in, giving the stream and 254 levels below it; at 255 it is refused.
  if (depth_ > kMaxStanzaDepth) {
    return ReachLimit("A received stanza is nested deeper than the limit of " +
                      std::to_string(kMaxStanzaDepth) + " levels.");
  }
  if (depth_ == 0) {
    if (IsStreamTag(uri, local_name)) {
      // Moved out before the call, because the engine may reset this parser while it handles the
      // header. The text includes an XML declaration if one came first.
      const std::string header = std::move(kept_);
      kept_.clear();
      owner_->OnStreamHeader(header);
    } else {
      recorded_ =
          Fail(kXmppInvalidXml, "XML data is invalid: expected \"stream\" open tag but found \"" +
                                    std::string(local_name) + "\".");
    }
  }
  ++depth_;
  return 0;
}

int XmppStreamParser::EndElement(std::string_view uri, std::string_view local_name,
                                 std::string_view, int) {
  if (!owner_) return 0;
  if (--depth_ < 0) {
    depth_ = 0;  // a stray end tag once the checks are off
    return 0;
  }
  if (depth_ == 0) {
    if (IsStreamTag(uri, local_name)) {
      const std::string closing = std::move(kept_);
      kept_.clear();
      owner_->OnStreamClosed(closing);
    } else if (recorded_ == 0) {
      // The first wrong tag is the one to report.
      recorded_ =
          Fail(kXmppInvalidXml, "XML data is invalid: expected \"stream\" close tag but found \"" +
                                    std::string(local_name) + "\".");
    }
  } else if (depth_ == 1) {
    // Depth 1 means that only the stream element is still open, so a top-level element is
    // complete. White space received since the previous stanza stands at the front of the text.
    const std::string markup = std::move(kept_);
    kept_.clear();
    owner_->HandleStanza(markup);
  }
  return 0;
}

}  // namespace zentrik::xmpp
