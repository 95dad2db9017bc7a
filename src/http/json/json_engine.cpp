// The JSON engine: fetching and parsing, the error path and the selected node's reads.
#include "http/json/json_engine.h"

#include <array>

#include "framework/error_codes.h"
#include "framework/file_handle.h"

namespace zentrik {
namespace {

constexpr char kBusyText[] = "Busy performing current action.";
constexpr size_t kFileBlock = 65536;

bool HasJsonType(const http::ResponseHead& head) {
  return head.content_type.find("json") != std::string::npos;
}

}  // namespace

JsonEngine::JsonEngine() {
  parser_.keep_text = true;
  ResetJson();
  ApplyComponentDefaults(0);
  parser_.build_tree = true;
}

int JsonEngine::FailBusy() { return Fail(kHttpBusy, kBusyText); }

int JsonEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  if (request.Is("CacheContent")) {
    if (request.is_query) return AnswerInt(answer, parser_.keep_text ? 1 : 0);
    parser_.keep_text = request.ValueIsTrue();
    // Only the kept input goes: the tree, and so the document reads, stay.
    parser_.ClearKeptText();
    return 0;
  }
  if (request.Is("RequireJSONContentType")) {
    if (request.is_query) return AnswerBool(answer, require_json_content_type);
    require_json_content_type = request.ValueIsTrue();
    return 0;
  }
  return HttpEngine::Config(request, answer);
}

int JsonEngine::ResetJson() {
  if (parsing_) return FailBusy();
  max_transferred_data = 0;
  error_path.clear();
  RunAction(kActionReset);
  content_type = "text/xml";
  parser_.Reset();
  return 0;
}

int JsonEngine::SetTransferredData(std::string_view bytes) {
  if (parsing_) return FailBusy();
  transferred_data.assign(bytes);
  return 0;
}

int JsonEngine::RequestUnparsed(std::string_view url, int action) {
  if (parsing_) return FailBusy();
  return Request(url, action);
}

int JsonEngine::GetJson(std::string_view url) {
  if (parsing_) return FailBusy();
  // A reply of another type is refused unread when the type is required.
  DocumentRequest document(*this, DocumentRead::kTransferredData,
                           require_json_content_type ? &HasJsonType : nullptr);
  if (const int rc = Request(url, kActionGet); rc != 0) return rc;
  // Without blocking the reply arrives later, through events; there is nothing to parse yet.
  if (GetTimeout() < 0) return 0;
  const std::string& type = reply_head().content_type;
  if (require_json_content_type && type.find("json") == std::string::npos) {
    return Fail(kJsonBadContentType, "Server returned unexpected content type \"" + type + "\".");
  }
  const bool cut_short = max_transferred_data > 0 &&
                         static_cast<int64_t>(transferred_data.size()) >= max_transferred_data;
  // A reply without a body has nothing to parse; one with a body must hold a document.
  return ParseStable(transferred_data, cut_short, !transferred_data.empty());
}

int JsonEngine::ParseText(std::string_view text) {
  if (parsing_) return FailBusy();
  return ParseStable(text, false, true);
}

// The parser's events carry pieces of the text it is given, which must not change under it: when
// a handler can run, it parses a copy that nothing the handler does can touch.
int JsonEngine::ParseStable(std::string_view text, bool cut_short, bool need_document) {
  if (!Listening()) return Parse(text, cut_short, need_document);
  const std::string copy(text);
  return Parse(copy, cut_short, need_document);
}

int JsonEngine::ParseFile(std::string_view file_name) {
  if (parsing_) return FailBusy();
  FileHandle file;
  if (file.OpenForReadA(std::string(file_name), 0) != kFileOk) {
    return Fail(kHttpCannotOpenFile, "Can't open file for reading.");
  }
  uint64_t size = 0;
  if (!file.Size(&size)) return Fail(kFileReadFailed, "Error reading from local file.");
  std::string text;
  std::array<char, kFileBlock> block{};
  while (size > 0) {
    const size_t want = size < kFileBlock ? static_cast<size_t>(size) : kFileBlock;
    size_t got = 0;
    if (const int rc = file.Read(std::span<char>(block.data(), want), &got); rc != kFileOk) {
      return Fail(rc, "Error reading from local file.");
    }
    if (got == 0) break;  // the file shrank while it was read
    text.append(block.data(), got);
    size -= got;
  }
  file.Close();
  return Parse(text, false, true);
}

int JsonEngine::Parse(std::string_view text, bool cut_short, bool need_document) {
  parser_.Reset();
  // Without a callback the events are never made; with one, each goes straight to the sink.
  parser_.raise_events = Listening();
  parser_.RouteEvents({sink(), kCharacters, kEndElement, kIgnorableWhitespace, kStartElement});
  text = text.substr(0, text.find('\0'));
  parsing_ = true;
  const int rc = parser_.ParseBody(text, cut_short, need_document);
  parsing_ = false;
  return rc != 0 ? rc : parser_.ApplyErrorPath(error_path);
}

int JsonEngine::SetXPath(std::string_view path) { return path.empty() ? 0 : parser_.Select(path); }

std::string JsonEngine::SubTree() { return parser_.GetSubTree(); }

}  // namespace zentrik
