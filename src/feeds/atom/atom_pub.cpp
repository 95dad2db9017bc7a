// AtomPub requests: fetching a feed or a resource, deleting one, posting or putting the
// resource entry or a local file.
#include "feeds/atom/atom_engine.h"
#include "feeds/common/feed_paths.h"
#include "framework/file_handle.h"
#include "framework/text/string_helpers.h"
#include "transport/line_break.h"

namespace zentrik {
namespace {

// Carries out the AtomPub requests on top of the HTTP engine's actions. Each call copies its URL,
// prepares headers and content type, sets the URL, runs the action and then stores the reply.
// GetFeed always parses the reply into the model, while GetResource does so only for replies
// served as Atom. PutResource sends the built resource entry, or the local file when resource_file
// is set.
constexpr char kPutPostError[] = "Error putting or posting resource.";

// Existence is tested by opening for reading, so a file that cannot be opened counts as missing.
bool FileExists(const std::string& name) {
  FileHandle file;
  const bool ok = file.OpenForReadA(name, 0) == kFileOk;
  file.Close();
  return ok;
}

// Empties the engine's attached file however the upload ends, so that no later request to any
// server carries the local file.
struct AttachedFileGuard {
  HttpEngine& engine;
  // Runs on each way out of PutResource once the guard exists, early error returns included.
  ~AttachedFileGuard() { engine.attached_file.SetNarrow({}); }
};

// Atom serves a member entry with the feed's type, and only a reply of that type is read.
bool ServedAsAtom(const http::ResponseHead& head) {
  for (const auto& [name, value] : head.fields)
    if (EqualsNoCase(name, "content-type") && EqualsNoCase(value, "application/atom+xml"))
      return true;
  return false;
}

bool IsEntryDocument(std::string_view text) {
  feeds::FeedXmlParser parser;
  // Text that does not parse counts as no entry, so GetResource passes it to ParseFeed, which
  // reports the error.
  if (parser.Parse(text, true) != 0) return false;
  const xml::XmlDomBuffer& dom = parser.Core().Dom();
  return dom.Root() != 0 && dom.ElementName(dom.Root()) == "entry";
}

}  // namespace

int AtomEngine::ApplyRequestHeaders() {
  // A line break would end the Slug header early and turn the rest of the value into further
  // header lines.
  if (HasLineBreak(slug)) return Fail(kHttpProtocolError, "Slug may not contain line breaks.");
  // Starts again from atom_other_headers on each request, so an old Slug line does not pile up in
  // other_headers.
  std::string headers = atom_other_headers;
  if (!slug.empty()) headers.append("Slug: ").append(slug).append("\r\n");
  other_headers = std::move(headers);
  return 0;
}

void AtomEngine::SetUploadContentType() {
  // A type set by the application wins over the Atom default and over the file extension.
  if (!atom_content_type.empty()) {
    content_type = atom_content_type;
    return;
  }
  if (resource_file.empty()) {
    content_type = "application/atom+xml";
    return;
  }
  if (!FileExists(resource_file)) {
    content_type.clear();
    return;
  }
  const size_t dot = resource_file.rfind('.');
  // Only the part after the last dot counts, in lower case: "photo.JPG" gives "jpg" and so
  // "image/jpg".
  std::string ext = dot == std::string::npos ? resource_file : resource_file.substr(dot + 1);
  for (char& c : ext) c = AsciiLower(c);
  static constexpr std::pair<const char*, const char*> kTypes[] = {
      {"htm", "text/html"},          {"txt", "text/plain"}, {"jpg", "image/jpg"},
      {"gif", "image/gif"},          {"bmp", "image/bmp"},  {"png", "image/png"},
      {"exe", "application/stream"},
  };
  for (const auto& [name, type] : kTypes) {
    if (ext == name) {
      content_type = type;
      return;
    }
  }
  // No match: the type of an earlier request must not stick to this file.
  content_type.clear();
}

int AtomEngine::GetFeed(std::string_view url) {
  const std::string target(url);
  if (int rc = ApplyRequestHeaders()) return rc;
  content_type = atom_content_type;
  if (int rc = SetURL(target, false)) return rc;
  // A named object lives until the function returns and so spans both the request and the use of
  // its reply.
  DocumentRequest document(*this, DocumentRead::kWholeReply);
  if (int rc = RunAction(kActionGet)) return rc;
  return ParseFeed(WholeReply());
}

int AtomEngine::GetResource(std::string_view url) {
  const std::string target(url);
  if (int rc = ApplyRequestHeaders()) return rc;
  content_type = atom_content_type;
  if (int rc = SetURL(target, false)) return rc;
  // Any other resource is the application's data, however long.
  DocumentRequest document(*this, DocumentRead::kWholeReply, ServedAsAtom);
  if (int rc = RunAction(kActionGet)) return rc;
  atom_data = transferred_data;
  // The reply stays available in atom_data, and the feed and resource models are left untouched.
  if (!ServedAsAtom(reply_head())) return 0;
  // A member entry becomes the resource entry.
  const std::string body = WholeReply();
  return IsEntryDocument(body) ? SetResourceXml(body) : ParseFeed(body);
}

int AtomEngine::DeleteResource(std::string_view url) {
  const std::string target(url);
  if (int rc = ApplyRequestHeaders()) return rc;
  content_type = atom_content_type;
  // Drops the body of an earlier post or put.
  post_data.clear();
  if (int rc = SetURL(target, false)) return rc;
  return RunAction(kActionDelete);
}

int AtomEngine::PutResource(std::string_view url, int action) {
  const std::string target(url);
  if (int rc = ApplyRequestHeaders()) return rc;
  SetUploadContentType();
  if (resource_file.empty()) {
    // Comes before the build so that the namespace list is complete when the entry is written.
    EnsureAtomNamespace();
    if (int rc = BuildEntryXml(0, true)) return rc;
    post_data = resource_xml;
    if (action != kActionPost && action != kActionPut) return Fail(-1, kPutPostError);
    if (int rc = SetURL(target, false)) return rc;
    DocumentRequest document(*this, DocumentRead::kWholeReply);
    if (int rc = RunAction(action)) return rc;
    // An empty reply passes through SetResourceXml as success, leaving both the resource and
    // atom_data empty. If the reply does not parse, atom_data keeps its former value.
    const std::string reply = WholeReply();
    ClearResource();
    if (int rc = SetResourceXml(reply)) return rc;
    atom_data = reply;
    return 0;
  }
  if (!FileExists(resource_file)) {
    return Fail(kFileCannotRead, "Cannot find file \"" + resource_file + "\".");
  }
  // Created before the file is attached, so no return below can leave it attached.
  AttachedFileGuard guard{*this};
  attached_file.SetNarrow(resource_file);
  // Removes any earlier entry text from the request.
  post_data.clear();
  if (action != kActionPost && action != kActionPut) return Fail(-1, kPutPostError);
  if (int rc = SetURL(target, false)) return rc;
  if (int rc = RunAction(action)) return rc;
  atom_data = transferred_data;
  return 0;
}

// Leaves headers, content type and body as the caller has set them.
int AtomEngine::PutBody(std::string_view url) {
  if (int rc = SetURL(std::string(url), false)) return rc;
  return RunAction(kActionPut);
}

}  // namespace zentrik
