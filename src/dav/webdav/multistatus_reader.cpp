// The streaming multistatus reader: a state machine over the parser's element events, with
// raw captures of each response and each property element.
#include "dav/webdav/multistatus_reader.h"

#include "dav/webdav/dav_text.h"
#include "dav/webdav/webdav_engine.h"
#include "framework/text/string_helpers.h"
#include "platform/codepage.h"
#include "xml/xml_codes.h"

namespace zentrik {
namespace {

constexpr unsigned kUtf8CodePage = 65001;
// Display names longer than this many UTF-16 units are kept as received.
constexpr size_t kMaxConvertedName = 2002;
constexpr int kStatusOk = 200;

bool Is(std::string_view uri, std::string_view local, std::string_view name) {
  return uri == kDavNamespace && local == name;
}

// The reason phrase of a status line: the text after its second blank.
std::string ReasonPhrase(std::string_view line) {
  const size_t first = line.find(' ');
  if (first == std::string_view::npos) return {};
  const size_t second = line.find(' ', first + 1);
  return second == std::string_view::npos ? std::string() : std::string(line.substr(second + 1));
}

}  // namespace

MultistatusReader::MultistatusReader(WebDavEngine& engine) : engine_(engine) {
  Core().Settings().validate = true;
  Core().Settings().build_dom = false;
  Core().SetSink(this);
  Reset();
}

void MultistatusReader::Reset() {
  state_ = State::kOutside;
  depth_ = 0;
  text_target_ = nullptr;
  for (std::string* text : {&href_, &status_, &display_name_, &content_language_, &content_length_,
                            &content_type_, &last_modified_, &response_description_,
                            &attribute_text_, &property_markup_, &response_xml_, &failure_text_})
    text->clear();
  capturing_property_ = capturing_response_ = false;
  first_property_index_ = -1;
  scope_prefixes_.clear();
  scope_uris_.clear();
  open_bindings_.clear();
  failure_ = 0;
  finished_ = false;
  ResetCore();
}

void MultistatusReader::RecordFailure(int code) {
  if (failure_ != 0) return;
  failure_ = code;
  failure_text_ = Core().ErrorText();
  if (failure_text_.empty()) failure_text_ = xml::XmlCodeText(code);
  EngineBase::Fail(code, failure_text_);
}

int MultistatusReader::Feed(std::string_view bytes) {
  if (failure_ != 0 || finished_) return failure_;
  const bool skip_nul = Core().Settings().skip_nul_bytes;
  while (!bytes.empty()) {
    size_t run = skip_nul ? bytes.find('\0') : std::string_view::npos;
    if (run == std::string_view::npos) run = bytes.size();
    if (run > 0) {
      if (const int rc = Core().PutBytes(bytes.substr(0, run)); rc != 0) {
        RecordFailure(rc);
        return rc;
      }
    }
    bytes.remove_prefix(run < bytes.size() ? run + 1 : run);
  }
  return 0;
}

int MultistatusReader::Finish() {
  if (finished_ || failure_ != 0) return failure_;
  finished_ = true;
  const int rc = Core().Finish(true);
  if (rc != 0 && rc != xml::kXmlNoDom && rc != xml::kXmlSeveralRoots) RecordFailure(rc);
  return failure_;
}

bool MultistatusReader::Listing() const { return engine_.listing_resources; }

void MultistatusReader::StartTag(std::string& out, std::string_view qualified_name) {
  out.assign("<").append(qualified_name);
  for (size_t i = 0; i < scope_prefixes_.size(); ++i) {
    out.append(scope_prefixes_[i].empty() ? " xmlns" : " xmlns:").append(scope_prefixes_[i]);
    out.append("=\"").append(scope_uris_[i]).append("\"");
  }
  attribute_text_.clear();
  const uint32_t count = Core().AttrCount();
  for (uint32_t i = 0; i < count; ++i) {
    const std::string name = Core().GetAttrName(i);
    const std::string prefix = Core().GetAttrPrefix(i);
    const std::string value = Core().GetAttrValue(i);
    out.append(" ").append(name).append("=\"").append(value).append("\"");
    if (i > 0) attribute_text_.append(" ");
    if (!prefix.empty()) attribute_text_.append(prefix).append(":");
    attribute_text_.append(name).append("=\"").append(value).append("\"");
  }
}

int MultistatusReader::StartElement(std::string_view uri, std::string_view local,
                                    std::string_view qualified_name, int empty) {
  text_target_ = nullptr;
  if (depth_ >= 1 && state_ != State::kProp) {
    ++depth_;
    return 0;
  }
  switch (state_) {
    case State::kOutside:
      if (Is(uri, local, "multistatus"))
        state_ = State::kMultistatus;
      else
        ++depth_;
      break;
    case State::kMultistatus:
      if (Is(uri, local, "response")) {
        state_ = State::kResponse;
        engine_.SetPropertyCount(0);
        href_.clear();
        // The response's markup is only for the event, which nobody may receive.
        capturing_response_ = !Listing() && engine_.listened();
        if (capturing_response_) {
          StartTag(response_xml_, qualified_name);
          response_xml_.append(">");
        }
      } else {
        ++depth_;
      }
      break;
    case State::kResponse:
      if (Is(uri, local, "href")) {
        text_target_ = &href_;
        ++depth_;
      } else if (Is(uri, local, "propstat")) {
        state_ = State::kPropstat;
        first_property_index_ = engine_.PropertyCount();
        status_.clear();
      } else {
        ++depth_;
      }
      break;
    case State::kPropstat:
      if (Is(uri, local, "status")) {
        text_target_ = &status_;
        ++depth_;
      } else if (Is(uri, local, "prop")) {
        state_ = State::kProp;
      } else {
        if (Is(uri, local, "responsedescription")) text_target_ = &response_description_;
        ++depth_;
      }
      break;
    case State::kProp:
      if (depth_ == 0) {
        if (Listing()) {
          if (Is(uri, local, "displayname"))
            text_target_ = &display_name_;
          else if (Is(uri, local, "getcontentlanguage"))
            text_target_ = &content_language_;
          else if (Is(uri, local, "getcontentlength"))
            text_target_ = &content_length_;
          else if (Is(uri, local, "getcontenttype"))
            text_target_ = &content_type_;
          else if (Is(uri, local, "getlastmodified"))
            text_target_ = &last_modified_;
        } else {
          StartTag(property_markup_, qualified_name);
          property_markup_.append(empty ? "/>" : ">");
          property_start_tag_ = property_markup_.size();
          capturing_property_ = true;
        }
      }
      ++depth_;
      break;
  }
  return 0;
}

int MultistatusReader::EndElement(std::string_view uri, std::string_view local, std::string_view,
                                  int) {
  // Text after an end tag belongs to no element the reader collects.
  text_target_ = nullptr;
  if (depth_ >= 1 && state_ != State::kProp) {
    --depth_;
    return 0;
  }
  switch (state_) {
    case State::kOutside:
      break;
    case State::kMultistatus:
      state_ = State::kOutside;
      break;
    case State::kResponse:
      state_ = State::kMultistatus;
      capturing_response_ = false;
      if (!Listing() && engine_.listened()) engine_.FireResourceProperties(href_, response_xml_);
      href_.clear();
      response_xml_.clear();
      break;
    case State::kPropstat:
      state_ = State::kResponse;
      EndPropstat();
      break;
    case State::kProp:
      if (depth_ == 0) {
        state_ = State::kPropstat;
      } else if (--depth_ == 0 && !Listing()) {
        EndProperty(uri, local);
      }
      break;
  }
  return 0;
}

void MultistatusReader::EndPropstat() {
  // Servers send display names in UTF-8; the application reads them in its code page, and
  // whole in UTF-16.
  bool name_is_utf8 = false;
  if (dav::IsValidUtf8(display_name_)) {
    bool ok = false;
    const std::u16string wide = platform::ToUtf16(display_name_, kUtf8CodePage, &ok);
    if (ok && wide.size() <= kMaxConvertedName) {
      std::string converted = platform::FromUtf16(wide, engine_.code_page(), &ok);
      if (ok) {
        name_is_utf8 = Listing();
        if (!name_is_utf8) display_name_ = std::move(converted);
      }
    }
  }
  if (Listing()) {
    engine_.AddResource(href_, display_name_, name_is_utf8, content_language_, content_length_,
                        content_type_, last_modified_);
  } else {
    WriteStatus();
  }
  for (std::string* text : {&display_name_, &content_language_, &content_length_, &content_type_,
                            &last_modified_, &status_, &response_description_})
    text->clear();
  first_property_index_ = -1;
}

void MultistatusReader::WriteStatus() {
  const size_t blank = status_.find(' ');
  const int code = blank == std::string::npos ? 0 : ParseInt(status_.substr(blank + 1));
  std::string text = ReasonPhrase(status_);
  if (code != kStatusOk && !response_description_.empty())
    text.append(": ").append(response_description_);
  if (first_property_index_ < 0 || status_.empty()) return;
  for (int k = first_property_index_; k < engine_.PropertyCount(); ++k)
    engine_.property_statuses.Set(k, text);
}

void MultistatusReader::EndProperty(std::string_view uri, std::string_view local) {
  const int i = engine_.PropertyCount();
  capturing_property_ = false;
  if (engine_.SetPropertyCount(i + 1) == 0) {
    std::string_view value;
    const size_t last_lt = property_markup_.rfind('<');
    if (last_lt != std::string::npos && last_lt > property_start_tag_)
      value = std::string_view(property_markup_)
                  .substr(property_start_tag_, last_lt - property_start_tag_);
    engine_.property_attributes.Set(i, attribute_text_);
    engine_.property_names.Set(i, local);
    // The URI the parser resolved, whichever prefix the server bound to it.
    engine_.property_namespaces.Set(i, uri);
    engine_.property_values.Set(i, value);
  }
  attribute_text_.clear();
  property_markup_.clear();
}

int MultistatusReader::Characters(std::string_view text) {
  if (text_target_) text_target_->append(text);
  return 0;
}

int MultistatusReader::SpecialSection(std::string_view keyword, std::string_view content) {
  if (text_target_ && keyword == "CDATA") text_target_->append(content);
  return 0;
}

int MultistatusReader::CharacterHook(unsigned char byte) {
  if (capturing_property_) property_markup_.push_back(static_cast<char>(byte));
  if (capturing_response_) response_xml_.push_back(static_cast<char>(byte));
  return 0;
}

int MultistatusReader::StartPrefixMapping(std::string_view prefix, std::string_view uri) {
  if (engine_.namespace_uris.Find(uri, 0) < 0) engine_.AddNamespace(prefix, uri);
  Binding binding;
  binding.prefix.assign(prefix);
  binding.uri.assign(uri);
  bool found = false;
  for (size_t i = 0; i < scope_prefixes_.size(); ++i) {
    if (scope_prefixes_[i] != prefix) continue;
    binding.shadows = true;
    binding.hidden_uri = std::move(scope_uris_[i]);
    scope_uris_[i].assign(uri);
    found = true;
    break;
  }
  if (!found) {
    scope_prefixes_.emplace_back(prefix);
    scope_uris_.emplace_back(uri);
  }
  open_bindings_.push_back(std::move(binding));
  return 0;
}

int MultistatusReader::EndPrefixMapping(std::string_view prefix) {
  for (size_t b = open_bindings_.size(); b-- > 0;) {
    if (open_bindings_[b].prefix != prefix) continue;
    for (size_t i = 0; i < scope_prefixes_.size(); ++i) {
      if (scope_prefixes_[i] != prefix) continue;
      if (open_bindings_[b].shadows) {
        // The outer declaration is in scope again.
        scope_uris_[i] = std::move(open_bindings_[b].hidden_uri);
      } else {
        scope_prefixes_.erase(scope_prefixes_.begin() + static_cast<std::ptrdiff_t>(i));
        scope_uris_.erase(scope_uris_.begin() + static_cast<std::ptrdiff_t>(i));
      }
      break;
    }
    open_bindings_.erase(open_bindings_.begin() + static_cast<std::ptrdiff_t>(b));
    return 0;
  }
  return 0;
}

}  // namespace zentrik
