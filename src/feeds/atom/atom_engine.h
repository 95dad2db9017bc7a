#pragma once
// The HTTP client engine with one Atom feed as a model: the feed head, its entries (one record
// each), a stand-alone resource entry that AtomPub requests send, and the namespaces to
// declare. A changed flag ties the model to the feed document: while it is set, the document
// is built from the model before it is read, written or sent.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "feeds/common/feed_paths.h"
#include "feeds/common/feed_text.h"
#include "framework/component_rows.h"
#include "http/http_engine.h"

namespace zentrik {

using feeds::FeedNamespace;
using feeds::FeedText;

inline constexpr char kAtomNamespace[] = "http://www.w3.org/2005/Atom";

// The fields that a feed entry and the resource entry share.
struct AtomEntryFields {
  FeedText author_email, author_name, author_uri;
  FeedText category_label, category_scheme, category_term;
  FeedText content, contributor_email, contributor_name, contributor_uri;
  FeedText copyright, created, id, issued;
  FeedText link_href, link_hreflang, link_length, link_rel, link_title, link_type;
  FeedText modified, published, rights, source, summary, title, updated;
  int content_type = 0, rights_type = 0, summary_type = 0, title_type = 0;
  std::string extension_xml;
  // Namespace declarations on the entry's own start tag as read, repeated when it is rebuilt.
  std::vector<std::pair<std::string, std::string>> declarations;
};

struct AtomEntry : AtomEntryFields {
  std::string xml;      // as read, or as last built
  bool changed = true;  // the fields changed after xml was read or built
};

struct AtomHead {
  FeedText author_email, author_name, author_uri;
  FeedText category_label, category_scheme, category_term;
  FeedText contributor_email, contributor_name, contributor_uri;
  FeedText generator, generator_uri, generator_version, icon, id;
  FeedText link_href, link_hreflang, link_length, link_rel, link_title, link_type;
  FeedText logo, rights, subtitle, title, updated;
  FeedText tagline, created, issued, copyright, modified;  // older names, written only
  int rights_type = 0, subtitle_type = 0, title_type = 0;
  std::string extension_xml;
};

// 0 text, 1 html, 2 xhtml.
int ParseTextType(std::string_view type);

class AtomEngine : public HttpEngine {
 public:
  AtomEngine();

  // Model.
  int ResetFeed();
  int EntryCount() const { return static_cast<int>(entries.size()); }
  int SetEntryCount(int n);
  int CheckEntryIndex(int i);
  int SetEntryChanged(int i, bool changed);
  int ClearEntry(int i);
  void ClearResource();
  int AddNamespace(std::string_view prefix, std::string_view uri);
  int CheckNamespaceIndex(int i);
  int NamespaceCount() const { return static_cast<int>(namespaces.size()); }
  int SetNamespaceCount(int n);
  void MarkDirty() { dirty = true; }

  // Reading.
  int ParseFeed(std::string_view text);
  int SetAtomData(std::string_view bytes);
  int SetEntryXml(int i, std::string_view text);
  int SetResourceXml(std::string_view text);
  int ReadFeedFile(std::string_view name);

  // Writing.
  int BuildAtomData();
  PropValue AtomData();
  int BuildEntryXml(int i, bool resource_entry);
  std::string GetEntryXml(int i);
  std::string GetResourceXml();
  int WriteFeedFile(std::string_view name);
  void EnsureAtomNamespace();
  int WriteFeedHead(std::string& out);

  // AtomPub.
  int GetFeed(std::string_view url);
  int GetResource(std::string_view url);
  int DeleteResource(std::string_view url);
  int PostResource(std::string_view url) { return PutResource(url, kActionPost); }
  int PutResourceMethod(std::string_view url) { return PutResource(url, kActionPut); }
  int PutResource(std::string_view url, int action);
  int PutBody(std::string_view url);
  int ApplyRequestHeaders();
  void SetUploadContentType();

  // Access by path.
  int GetPropertyByPath(std::string_view path, std::string* answer);
  int SetPropertyByPath(std::string_view path, std::string_view value);
  int ParseEntryPath(std::string& path);

  int SetParseError(int code, std::string_view text);

  AtomHead head;
  std::vector<AtomEntry> entries;
  AtomEntryFields resource;
  std::string resource_xml;
  std::string resource_file;
  std::vector<FeedNamespace> namespaces;
  std::string atom_data;
  std::string slug;
  std::string atom_other_headers;
  std::string atom_content_type;
  std::string path_value;
  bool dirty = false;

 private:
  int ParseEntry(xml::XmlParser& parser, AtomEntryFields& fields);
  int ParseEntryDocument(std::string_view text, AtomEntryFields& fields, std::string* markup);
  void AppendDeclarations(std::string& out,
                          const std::vector<std::pair<std::string, std::string>>& own);
  void WriteTextConstruct(std::string& out, std::string_view name, const FeedText& text, int type);
  std::string V(const FeedText& t) const { return feeds::Markup(t, false, utf8_); }
  std::string A(const FeedText& t) const { return feeds::Markup(t, true, utf8_); }

  feeds::FeedXmlParser parser_;
  std::string read_encoding_;  // the encoding the last document declared
  bool utf8_ = true;
};

}  // namespace zentrik
