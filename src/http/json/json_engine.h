#pragma once
// The HTTP client engine with a JSON parser: Get fetches a URL and parses the reply body, Input
// and ParseFile parse a text or a file. The parser's events reach the component while the text
// is parsed; the tree stays behind for reading through a selected node.

#include <string>
#include <string_view>

#include "http/http_engine.h"
#include "http/json/json_reply_document.h"

namespace zentrik {

class JsonEngine : public HttpEngine {
 public:
  // The parser's event meanings, after the HTTP family's.
  enum JsonEvent {
    kCharacters = kTransfer + 1,
    kEndElement,
    kIgnorableWhitespace,
    kStartElement,
  };

  JsonEngine();

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  // Methods. Each is refused with 143 while a parse runs, since an event handler calling it
  // would free the text and the tree being parsed.
  int GetJson(std::string_view url);
  int PostRequest(std::string_view url) { return RequestUnparsed(url, kActionPost); }
  int PutRequest(std::string_view url) { return RequestUnparsed(url, kActionPut); }
  int DeleteRequest(std::string_view url) { return RequestUnparsed(url, kActionDelete); }
  int ParseText(std::string_view text);
  int ParseFile(std::string_view file_name);
  int ResetJson();
  int SetTransferredData(std::string_view bytes);

  // The document, read through the selected node.
  bool BuildDom() const { return parser_.build_tree; }
  void SetBuildDom(bool on) { parser_.build_tree = on; }
  int SetXPath(std::string_view path);
  const std::string& XPath() const { return parser_.PathText(); }
  int ChildCount() const { return parser_.ChildCount(); }
  std::string ChildName(int i) { return parser_.ChildName(i); }
  std::string ChildText(int i) { return parser_.ChildText(i); }
  std::string ElementName() const { return parser_.ElementName(); }
  std::string ElementText() const { return parser_.ElementText(); }
  std::string ParentName() const { return parser_.ParentName(); }
  std::string SubTree();
  int CheckChildIndex(int i) { return parser_.CheckChildIndex(i); }

  std::string error_path;
  bool require_json_content_type = false;

 private:
  int Parse(std::string_view text, bool cut_short, bool need_document);
  int ParseStable(std::string_view text, bool cut_short, bool need_document);
  bool Listening() const { return sink() == nullptr || sink()->Listening(); }
  int RequestUnparsed(std::string_view url, int action);
  int FailBusy();

  JsonReplyDocument parser_{*this};
  bool parsing_ = false;
};

}  // namespace zentrik
