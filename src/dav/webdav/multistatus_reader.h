#pragma once
// Reads a multistatus reply while it streams in, without building a tree. In property mode it
// stores each property element whole in the engine's property lists and hands each response
// to the engine as its href and raw markup; in resource-listing mode it collects the href and
// five DAV properties of each propstat as one resource record.

#include <string>
#include <string_view>
#include <vector>

#include "xml/xml_parser.h"

namespace zentrik {

class WebDavEngine;

class MultistatusReader : public xml::XmlParser {
 public:
  explicit MultistatusReader(WebDavEngine& engine);

  // State machine, captures and scope back to the start; the core starts a new document.
  void Reset();
  // Feeds one block of the reply; nothing more is fed after the first parser error.
  int Feed(std::string_view bytes);
  // Ends the input. 210 and 211 (no markup, several roots) are no failure of a reply.
  int Finish();
  // The first failure of this reply (0 when none) and whether the reply ended inside its
  // multistatus element.
  int failure() const { return failure_; }
  const std::string& failure_text() const { return failure_text_; }

  // Sink operations.
  int Characters(std::string_view text) override;
  int Comment(std::string_view) override { return 0; }
  int EndElement(std::string_view uri, std::string_view local_name, std::string_view qualified_name,
                 int empty) override;
  int EndPrefixMapping(std::string_view prefix) override;
  int Error(int, std::string_view) override { return 0; }
  int EvaluateEntity(std::string_view, std::string&) override { return 0; }
  int IgnorableWhitespace(std::string_view) override { return 0; }
  int Meta(std::string_view) override { return 0; }
  int ProcessingInstruction(std::string_view) override { return 0; }
  int SpecialSection(std::string_view keyword, std::string_view content) override;
  int StartElement(std::string_view uri, std::string_view local_name,
                   std::string_view qualified_name, int empty) override;
  int StartPrefixMapping(std::string_view prefix, std::string_view uri) override;
  int CharacterHook(unsigned char byte) override;
  bool WantsCharacterHook() const override { return true; }

 private:
  enum class State { kOutside, kMultistatus, kResponse, kPropstat, kProp };
  // One declaration in scope, with the binding it hides (restored when it ends).
  struct Binding {
    std::string prefix;
    std::string uri;
    bool shadows = false;
    std::string hidden_uri;
  };

  void RecordFailure(int code);
  void StartTag(std::string& out, std::string_view qualified_name);
  void EndPropstat();
  void EndProperty(std::string_view uri, std::string_view local_name);
  void WriteStatus();
  bool Listing() const;

  WebDavEngine& engine_;
  State state_ = State::kOutside;
  int depth_ = 0;
  std::string* text_target_ = nullptr;
  std::string href_;
  std::string status_;
  std::string display_name_;
  std::string content_language_;
  std::string content_length_;
  std::string content_type_;
  std::string last_modified_;
  std::string response_description_;
  std::string attribute_text_;
  std::string property_markup_;
  size_t property_start_tag_ = 0;  // length of the start tag at the head of property_markup_
  bool capturing_property_ = false;
  int first_property_index_ = -1;
  std::string response_xml_;
  bool capturing_response_ = false;
  // The declarations in scope: one current binding per prefix, in declaration order.
  std::vector<std::string> scope_prefixes_;
  std::vector<std::string> scope_uris_;
  // Each open declaration, innermost last, with what it hid.
  std::vector<Binding> open_bindings_;
  int failure_ = 0;
  bool finished_ = false;
  std::string failure_text_;
};

}  // namespace zentrik
