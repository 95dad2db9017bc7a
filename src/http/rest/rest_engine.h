#pragma once
// The HTTP client engine that reads each GET, POST and PUT reply as a document: XML or JSON,
// chosen by the reply's Content-Type. The parser's events reach the component while the body
// is parsed; the document stays behind for reading through a current element.

#include <string>
#include <string_view>

#include "http/http_engine.h"
#include "http/json/json_reply_document.h"
#include "xml/xmlp_engine.h"

namespace zentrik {

class RestEngine : public HttpEngine {
 public:
  // The document events, after the HTTP family's meanings.
  enum RestEvent {
    kCharacters = kTransfer + 1,
    kComment,
    kEndElement,
    kEndPrefixMapping,
    kEvalEntity,
    kIgnorableWhitespace,
    kMeta,
    kPI,
    kSpecialSection,
    kStartElement,
    kStartPrefixMapping,
  };
  enum class ReplyFormat { kJson = 0, kXml = 1 };

  RestEngine();

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  // Methods. Each is refused with 143 while a reply is parsed, since a handler calling it would
  // free the text and the document being parsed.
  int GetDocument(std::string_view url) { return ParsedRequest(url, kActionGet); }
  int PostDocument(std::string_view url) { return ParsedRequest(url, kActionPost); }
  int PutDocument(std::string_view url) { return ParsedRequest(url, kActionPut); }
  int DeleteResource(std::string_view url);
  int ResetRest();
  int AttrMethod(std::string_view name, std::string* value);

  // Parser settings.
  bool BuildDom() const;
  void SetBuildDom(bool on);
  bool Validate() const { return xml_.Validate(); }
  void SetValidate(bool on) { xml_.SetValidate(on); }

  // The document, read through the current element.
  int SetXPath(std::string_view path);
  const std::string& CurrentPath() const;
  std::string ElementName() const;
  std::string ElementNamespace() const;
  std::string ElementPrefix() const;
  std::string ElementText() const;
  std::string ParentName() const;
  std::string SubTree();
  int ChildCount() const;
  std::string ChildName(int i);
  std::string ChildNamespace(int i);
  std::string ChildPrefix(int i);
  std::string ChildText(int i);
  int AttrCount() const;
  std::string AttrName(int i);
  std::string AttrNamespace(int i);
  std::string AttrPrefix(int i);
  std::string AttrValue(int i);
  int NamespaceCount() const;
  std::string NamespacePrefix(int i);
  std::string NamespaceUri(int i);
  // Index checks for CheckIndex: 0 for a valid index.
  int CheckChildIndex(int i);
  int CheckAttrIndex(int i);
  int CheckNamespaceIndex(int i);

  std::string error_path;

  int FireCharacters(std::string_view text);
  int FireComment(std::string_view text);
  int FireEndElement(std::string_view uri, std::string_view local_name,
                     std::string_view qualified_name, int empty);
  int FireEndPrefixMapping(std::string_view prefix);
  int FireEvalEntity(std::string_view name, std::string& value);
  int FireIgnorableWhitespace(std::string_view text);
  int FireMeta(std::string_view text);
  int FirePI(std::string_view text);
  int FireSpecialSection(std::string_view section, std::string_view text);
  int FireStartElement(std::string_view uri, std::string_view local_name,
                       std::string_view qualified_name, int empty);
  int FireStartPrefixMapping(std::string_view prefix, std::string_view uri);

 private:
  // The XML parser with its events bound to this engine; the application's answers are not
  // used, so an event cannot stop a parse.
  class XmlReply : public xml::XmlpEngine {
   public:
    explicit XmlReply(RestEngine& owner) : owner_(owner) {}
    int Characters(std::string_view text) override { return Done(owner_.FireCharacters(text)); }
    int Comment(std::string_view text) override { return Done(owner_.FireComment(text)); }
    int EndElement(std::string_view uri, std::string_view local_name,
                   std::string_view qualified_name, int empty) override {
      return Done(owner_.FireEndElement(uri, local_name, qualified_name, empty));
    }
    int EndPrefixMapping(std::string_view prefix) override {
      return Done(owner_.FireEndPrefixMapping(prefix));
    }
    int Error(int code, std::string_view text) override {
      return Done(owner_.FireError(code, text));
    }
    int EvaluateEntity(std::string_view name, std::string& value) override {
      return Done(owner_.FireEvalEntity(name, value));
    }
    int IgnorableWhitespace(std::string_view text) override {
      return Done(owner_.FireIgnorableWhitespace(text));
    }
    int Meta(std::string_view text) override { return Done(owner_.FireMeta(text)); }
    int ProcessingInstruction(std::string_view text) override { return Done(owner_.FirePI(text)); }
    int SpecialSection(std::string_view keyword, std::string_view content) override {
      return Done(owner_.FireSpecialSection(keyword, content));
    }
    int StartElement(std::string_view uri, std::string_view local_name,
                     std::string_view qualified_name, int empty) override {
      return Done(owner_.FireStartElement(uri, local_name, qualified_name, empty));
    }
    int StartPrefixMapping(std::string_view prefix, std::string_view uri) override {
      return Done(owner_.FireStartPrefixMapping(prefix, uri));
    }
    bool WantsEvents() const override { return owner_.listened(); }

   private:
    static int Done(int) { return 0; }
    RestEngine& owner_;
  };

  // The JSON parser with its element-shaped events bound to this engine.
  class JsonReply : public JsonReplyDocument {
   public:
    explicit JsonReply(RestEngine& owner) : JsonReplyDocument(owner), owner_(owner) {}
    void OnCharacters(std::string_view text) override { owner_.FireCharacters(text); }
    void OnEndElement(std::string_view name) override { owner_.FireEndElement({}, name, {}, 0); }
    void OnIgnorableWhitespace(std::string_view text) override {
      owner_.FireIgnorableWhitespace(text);
    }
    void OnStartElement(std::string_view name) override {
      owner_.FireStartElement({}, name, {}, 0);
    }

   private:
    RestEngine& owner_;
  };

  bool IsXml() const { return format_ == ReplyFormat::kXml; }
  int ParsedRequest(std::string_view url, int action);
  int ParseReply();
  int ApplyXmlErrorPath();
  void ResetParsers();
  int FailBusy();
  // Relays a failed XML index check (432 on the parser) to this engine's last error code.
  std::string FromXml(std::string value);
  std::string JsonHasNoAttributes();

  XmlReply xml_{*this};
  ReplyFormat format_ = ReplyFormat::kXml;
  JsonReply json_{*this};
  bool parsing_ = false;
};

}  // namespace zentrik
