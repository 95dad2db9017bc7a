// The JSON engine: fetching and parsing, the error path and the selected node's reads.
#include "http/json/json_engine.h"

#include <array>

#include "framework/error_codes.h"
#include "framework/file_handle.h"

namespace zentrik {
namespace {

constexpr char kBusyText[] = "Busy performing current action.";
constexpr char kInvalidPath[] = "Invalid XPath.";
constexpr size_t kFileBlock = 65536;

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
    parser_.Reset();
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
  if (const int rc = Request(url, kActionGet); rc != 0) return rc;
  // Without blocking the reply arrives later, through events; there is nothing to parse yet.
  if (GetTimeout() < 0) return 0;
  const std::string& type = reply_head().content_type;
  if (require_json_content_type && type.find("json") == std::string::npos) {
    return Fail(kJsonBadContentType, "Server returned unexpected content type \"" + type + "\".");
  }
  const bool cut_short = max_transferred_data > 0 &&
                         static_cast<int64_t>(transferred_data.size()) >= max_transferred_data;
  return Parse(transferred_data, cut_short);
}

int JsonEngine::ParseText(std::string_view text) {
  if (parsing_) return FailBusy();
  // A copy, so that nothing the events do can touch the bytes being parsed.
  const std::string copy(text);
  return Parse(copy, false);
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
  return Parse(text, false);
}

int JsonEngine::Parse(std::string_view text, bool cut_short) {
  parser_.Reset();
  text = text.substr(0, text.find('\0'));
  parsing_ = true;
  int rc = parser_.Input(text);
  parsing_ = false;
  if (rc != 0) return Fail(rc, parser_.last_error_text());
  // A document that stops inside its outermost container is not a document; a body cut by
  // TransferredDataLimit is expected to stop there.
  if (parser_.HasOpenContainer() && !cut_short) {
    return Fail(xml::kJsonInvalidMarkup, "Invalid JSON markup.");
  }
  return ApplyErrorPath();
}

int JsonEngine::ApplyErrorPath() {
  if (error_path.empty() || error_path == "." || parser_.Root() == 0 ||
      parser_.FindPath(error_path) == 0) {
    return 0;
  }
  bool found = false;
  if (const int rc = parser_.SelectPath(error_path, found); rc != 0) {
    return Fail(rc, parser_.last_error_text());
  }
  if (!found) {
    parser_.Fail(kJsonPathNotFound, kInvalidPath);
    return Fail(kJsonPathNotFound, kInvalidPath);
  }
  return Fail(kJsonErrorPathFound, std::string(parser_.ValueOf(parser_.Selected())));
}

int JsonEngine::SetXPath(std::string_view path) {
  if (path.empty()) return 0;
  bool found = false;
  if (const int rc = parser_.SelectPath(path, found); rc != 0) {
    return Fail(rc, parser_.last_error_text());
  }
  if (!found) {
    parser_.Fail(kJsonPathNotFound, kInvalidPath);
    return Fail(kJsonPathNotFound, kInvalidPath);
  }
  return 0;
}

int JsonEngine::ChildCount() const {
  const uint32_t node = parser_.Selected();
  return node != 0 ? static_cast<int>(parser_.Node(node).child_count) : 0;
}

uint32_t JsonEngine::CheckedChild(int i) {
  if (parser_.CheckChildIndex(i) != 0) {
    set_last_error_code(kIndexOutOfRange);
    return 0;
  }
  return parser_.Child(parser_.Selected(), static_cast<uint32_t>(i));
}

std::string JsonEngine::ChildName(int i) {
  const uint32_t child = CheckedChild(i);
  return child != 0 ? std::string(parser_.NameOf(child)) : std::string();
}

std::string JsonEngine::ChildText(int i) {
  const uint32_t child = CheckedChild(i);
  return child != 0 ? std::string(parser_.ValueOf(child)) : std::string();
}

std::string JsonEngine::ElementName() const {
  const uint32_t node = parser_.Selected();
  return node != 0 ? std::string(parser_.NameOf(node)) : std::string();
}

std::string JsonEngine::ElementText() const {
  const uint32_t node = parser_.Selected();
  return node != 0 ? std::string(parser_.ValueOf(node)) : std::string();
}

std::string JsonEngine::ParentName() const {
  const uint32_t node = parser_.Selected();
  const uint32_t parent = node != 0 ? parser_.Node(node).parent : 0;
  return parent != 0 ? std::string(parser_.NameOf(parent)) : std::string();
}

std::string JsonEngine::SubTree() { return parser_.GetSubTree(); }

int JsonEngine::FireCharacters(std::string_view text) {
  return Raise(kCharacters, {EventArg::Bytes(text)});
}
int JsonEngine::FireEndElement(std::string_view name) {
  return Raise(kEndElement, {EventArg::Text(name)});
}
int JsonEngine::FireIgnorableWhitespace(std::string_view text) {
  return Raise(kIgnorableWhitespace, {EventArg::Text(text)});
}
int JsonEngine::FireStartElement(std::string_view name) {
  return Raise(kStartElement, {EventArg::Text(name)});
}

}  // namespace zentrik
