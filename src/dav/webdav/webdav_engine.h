#pragma once
// The WebDAV client engine: an HTTP engine that adds the property, lock and collection
// requests, keeps the namespace, property and resource lists that request bodies are written
// from and multistatus replies fill, and reads each reply as it streams in. The CalDAV engine
// derives from it and uses the same request frame and lists.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dav/webdav/multistatus_reader.h"
#include "framework/text/packed_string_list.h"
#include "http/http_engine.h"
#include "transport/dual_text.h"

namespace zentrik {

// Result codes of the WebDAV engine.
enum WebDavCode : int {
  kDavNegativeCount = 231,
  kDavBadNamespaceIndex = 232,
  kDavBadResourceIndex = 432,
  kDavStatusRefused = 471,
  kDavNoSuchProperty = 472,
  kDavBadPropertyIndex = 473,
  kDavBadPropertyOperation = 475,
  kDavNoLockToken = 476,
  kDavNoPropertyOperations = 477,
};

// Which Depth header the DAV requests carry.
enum class DavDepth : int { kNone = 0, kZero = 1, kOne = 2, kInfinity = 3 };

// PROPPATCH operation of a property entry.
enum class PropertyOperation : int { kNone = 0, kSet = 1, kRemove = 2 };

// The fields of one resource record, in their order within the resource list.
enum ResourceField : int {
  kResourceLanguage = 0,
  kResourceLength,
  kResourceType,
  kResourceDisplayName,
  kResourceLastModified,
  kResourceHref,
  kResourceFieldCount,
};

inline constexpr char kDavNamespace[] = "DAV:";

class WebDavEngine : public HttpEngine {
 public:
  // Event meanings beyond the HTTP family's.
  enum WebDavEvent {
    kDirList = kTransfer + 1,
    kResourceProperties,
    kWebDavLastEvent = kResourceProperties,
  };

  WebDavEngine();
  ~WebDavEngine() override;

  // The HTTP defaults, the reader bound to this engine, and the DAV state emptied; 1 or 0.
  int Init();
  // Empties the request texts, lock fields, LocalFile and the three lists; Depth 0.
  void Reset();
  // The component's Reset method: Reset, then the HTTP reset action.
  int ResetAll();

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  // ---- Request frame ----
  // Sends one DAV request with a text/xml body and reads its multistatus reply while it
  // arrives; a caller that reads the reply again once it is in says so by `read`.
  int SendXmlRequest(std::string_view url, std::string_view verb, std::string_view body,
                     DocumentRead read = DocumentRead::kStreamed);
  // Runs an HTTP action so that it waits for the whole exchange whatever Timeout says.
  int RunWaiting(int action);
  int AppendDepthHeader(std::string& out) const;
  int AppendOtherHeaders(std::string& out) const;
  int GetStatusCode() const;
  int FailWithStatusLine();
  // 143 with its text when a request is running; requests test it before touching anything.
  int CheckIdle();

  // Timeout as the application set it; requests run with a negative one as 0.
  int ApplicationTimeout() const { return timeout_forced_ ? saved_timeout_ : GetTimeout(); }
  int SetApplicationTimeout(int seconds);

  // ---- Request bodies ----
  int BuildPropfindBody(std::string& out);
  int BuildPropnameBody(std::string& out);
  int BuildProppatchBody(std::string& out);
  int BuildLockBody(std::string& out);

  // ---- Property requests and resource operations ----
  int FindProperties(std::string_view url);
  int FindPropertyNames(std::string_view url);
  int PatchProperties(std::string_view url);
  int ListResources(std::string_view url);
  int Lock(std::string_view url);
  int Unlock(std::string_view url);
  int MakeCollection(std::string_view url);
  int Delete(std::string_view url);
  int CopyOrMove(std::string_view verb, std::string_view source, std::string_view destination);
  int CopyResource(std::string_view source, std::string_view destination) {
    return CopyOrMove("COPY", source, destination);
  }
  int MoveResource(std::string_view source, std::string_view destination) {
    return CopyOrMove("MOVE", source, destination);
  }
  int Get(std::string_view url);
  int Post(std::string_view url, std::string_view data);
  int Put(std::string_view url);

  // ---- Lock fields ----
  void SetLockToken(std::string_view text) { lock_token.assign(text); }
  void SetLockScope(std::string_view text) { lock_scope.assign(text); }
  void SetLockType(std::string_view text) { lock_type.assign(text); }
  void SetLockOwner(std::string_view text) { lock_owner.assign(text); }
  int SetLockTimeout(int seconds);
  int GetLockTimeout() const;

  // ---- Lists ----
  int PropertyCount() const { return property_names.Count(); }
  int SetPropertyCount(int n);
  int CheckPropertyIndex(int i);
  int SetPropertyOperation(int i, int op);
  int GetPropertyOperation(int i);
  int GetPropertyValue(std::string_view name, std::string* value);
  int SetPropertyValue(std::string_view name, std::string_view value);
  int ResourceCount() const { return resources.Count() / kResourceFieldCount; }
  int CheckResourceIndex(int i);
  std::string_view ResourceText(int i, ResourceField field) const {
    return resources.Get(i * kResourceFieldCount + field);
  }
  bool ResourceNameIsUtf8(int i) const {
    return i >= 0 && static_cast<size_t>(i) < resource_names_utf8_.size() &&
           resource_names_utf8_[static_cast<size_t>(i)];
  }
  int NamespaceCount() const { return namespace_uris.Count(); }
  int SetNamespaceCount(int n);
  int CheckNamespaceIndex(int i);
  int SetNamespacePrefix(int i, std::string_view text);
  int SetNamespaceURI(int i, std::string_view text);
  int AddNamespace(std::string_view prefix, std::string_view uri);

  // ---- The reader's events ----
  // Stores one resource record (the display name decoded) and raises DirList for it. A display
  // name in UTF-8 (`name_is_utf8`) is kept so, for the UTF-16 forms to read it whole.
  virtual int AddResource(std::string_view href, std::string_view display_name, bool name_is_utf8,
                          std::string_view language, std::string_view length, std::string_view type,
                          std::string_view last_modified);
  virtual int FireDirList(std::string_view href, std::string_view display_name, bool name_is_utf8,
                          std::string_view language, std::string_view length, std::string_view type,
                          std::string_view last_modified);
  virtual int FireResourceProperties(std::string_view href, std::string_view response_xml);

  // Transfer hooks: the reader starts afresh with every transfer and reads received bodies.
  int OnStartTransfer(int direction) override;
  int OnEndTransfer(int direction) override;
  int OnTransfer(int direction, int64_t bytes, int percent, std::string_view data) override;
  // Shows the request body before the request runs: 301 when the application interrupted
  // the call from that event, when no action of the engine was running yet to be ended.
  int AnnounceRequestBody(std::string_view body);
  int RunAction(int code) override;

  MultistatusReader& reader() { return reader_; }

  // ---- State ----
  bool listing_resources = false;
  DavDepth depth = DavDepth::kNone;
  bool parse_reply = false;
  PackedStringList namespace_prefixes;
  PackedStringList namespace_uris;
  // Header lines the application puts at the start of every request's own (not UNLOCK's).
  std::string dav_other_headers;
  std::string lock_token;
  std::string lock_scope;
  std::string lock_type;
  std::string lock_owner;
  std::string lock_timeout;
  // The file GET writes and PUT sends, in the form the application gave it.
  DualText dav_local_file;
  PackedStringList property_names;
  PackedStringList property_values;
  PackedStringList property_operations;
  PackedStringList property_statuses;
  PackedStringList property_namespaces;
  PackedStringList property_attributes;
  PackedStringList resources;
  std::vector<bool> resource_names_utf8_;  // for each resource, whether its name is in UTF-8

 private:
  friend class TimeoutGuard;
  int FailIndex(int code, const char* text);
  int ReadLockReply();
  // A 207 whose multistatus was cut short or broken fails with the reader's code and text.
  int CheckMultistatus(int result);

  MultistatusReader reader_{*this};
  bool timeout_forced_ = false;
  int saved_timeout_ = 0;
  bool announcing_body_ = false;
  bool interrupted_while_announcing_ = false;
};

}  // namespace zentrik
