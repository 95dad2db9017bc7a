// The response side of the LDAP engine: takes whole messages off the connection, fills the
// result fields, the attribute rows and the referrals, continues paged searches and SASL
// binds, and raises the events.
#include <new>
#include <string>

#include "netservices/ldap/ber_reader.h"
#include "netservices/ldap/ber_sequence.h"
#include "netservices/ldap/ldap_engine.h"

namespace zentrik::ldap {
namespace {

constexpr char kPagedControlOid[] = "1.2.840.113556.1.4.319";
constexpr char kTextDecodeError[] = "Error decoding incoming data.";
constexpr int kSaslBindInProgress = 14;
// Consumed bytes are dropped once they are most of the buffer, so that taking a message off
// the front never moves the rest.
constexpr std::size_t kCompactAt = 64 * 1024;
// What DecodeOne answers for a message that cannot be framed, and for one longer than the
// limit below.
constexpr int kBerUnframed = -1;
constexpr int kBerOversized = -2;
// No real server's message comes near this (a search entry with large photos or certificates
// is a few megabytes); a longer length would only make the client wait for it and keep it.
// The error text names it.
constexpr std::size_t kMaxMessageSize = std::size_t{32} << 20;

enum Tag : std::uint8_t {
  kTagBoolean = 0x01,
  kTagOctets = 0x04,
  kTagBindResponse = 0x61,
  kTagSearchEntry = 0x64,
  kTagSearchDone = 0x65,
  kTagModifyResponse = 0x67,
  kTagAddResponse = 0x69,
  kTagDelResponse = 0x6B,
  kTagModifyDnResponse = 0x6D,
  kTagCompareResponse = 0x6F,
  kTagSearchReference = 0x73,
  kTagExtendedResponse = 0x78,
  kTagSaslCreds = 0x87,
  kTagResponseName = 0x8A,
  kTagResponseValue = 0x8B,
  kTagReferral = 0xA3,
};

// The content of an optional result field: empty when absent; a damaged field is an error.
int OptionalField(std::string_view extras, std::uint8_t tag, std::string_view& content,
                  bool* present = nullptr) {
  content = {};
  const int code = BerFindTagged(extras, tag, content);
  if (present != nullptr) *present = code == kBerOk;
  return code == kBerNoElement ? kBerOk : code;
}

}  // namespace

int LdapEngine::OnDataIn(std::string_view bytes, bool /*line_complete*/) {
  try {
    rx_.append(bytes);
  } catch (const std::bad_alloc&) {
    return LoseStream(kOutOfMemory, "Out of memory while receiving data.");
  }
  while (accept_data() && !destroying()) {
    const int code = DecodeOne();
    if (code == kBerIncomplete) break;
    if (code == kBerUnframed) {
      return LoseStream(kBerMalformed,
                        "Error decoding incoming data: a message length in the indefinite form "
                        "or of more than four bytes.");
    }
    if (code == kBerOversized) {
      return LoseStream(kBerMalformed,
                        "Error decoding incoming data: a message longer than the limit of "
                        "33554432 bytes.");
    }
    if (code != 0) {
      FireError(code, kTextDecodeError);
      return code;
    }
  }
  return 0;
}

// Bytes that cannot be read leave the stream out of step: the awaited answer can never be
// read, so the running action fails now and the connection goes.
int LdapEngine::LoseStream(int code, std::string_view text) {
  FireError(code, text);
  if (destroying()) return code;
  if (busy_with_action()) FailAction(code, text);
  SetConnected(false);
  return code;
}

int LdapEngine::DecodeOne() {
  std::size_t size = 0;
  const int framed = BerFrameSize(std::string_view(rx_).substr(rx_offset_), size);
  if (framed == kBerMalformed) return kBerUnframed;
  if (size > kMaxMessageSize) return kBerOversized;
  if (framed != 0) return framed;
  // The message is taken out: an event may append to the buffer while it is handled. A
  // message that is the whole buffer moves out instead of being copied.
  std::string message;
  if (rx_offset_ == 0 && size == rx_.size()) {
    message.swap(rx_);
  } else {
    message = rx_.substr(rx_offset_, size);
  }
  rx_offset_ += size;
  if (rx_offset_ >= rx_.size()) {
    rx_.clear();
    rx_offset_ = 0;
  } else if (rx_offset_ >= kCompactAt && rx_offset_ * 2 >= rx_.size()) {
    rx_.erase(0, rx_offset_);
    rx_offset_ = 0;
  }
  return HandleMessage(message);
}

int LdapEngine::HandleMessage(std::string_view message) {
  std::uint8_t tag = 0;
  std::string_view content;
  if (const int code = BerSequence(message).Next(tag, content)) return code;
  BerSequence fields(content);
  std::int32_t id = 0;
  std::string_view op;
  std::string_view controls;
  if (const int code = fields.NextInteger(id)) return code;
  if (const int code = fields.Next(tag, op)) return code;
  std::uint8_t controls_tag = 0;
  if (!fields.at_end() && fields.Next(controls_tag, controls) != 0) controls = {};
  return HandleProtocolOp(id, tag, op, controls);
}

int LdapEngine::HandleProtocolOp(int id, std::uint8_t tag, std::string_view op,
                                 std::string_view controls) {
  std::string_view extras;
  switch (tag) {
    case kTagBindResponse:
      if (const int code = ReadResult(op, &extras)) return code;
      if (result_code_ == kSaslBindInProgress) return HandleBindInProgress(extras);
      return HandleFinalBind(id, extras);
    case kTagModifyResponse:
    case kTagAddResponse:
    case kTagDelResponse:
    case kTagModifyDnResponse:
    case kTagCompareResponse:
      if (const int code = ReadResult(op, &extras)) return code;
      return HandleResult(id, extras);
    case kTagSearchEntry:
      return HandleEntry(id, op);
    case kTagSearchReference:
      return HandleReference(id, op);
    case kTagSearchDone:
      if (const int code = ReadResult(op, &extras)) return code;
      return HandleSearchDone(id, extras, controls);
    case kTagExtendedResponse:
      if (const int code = ReadResult(op, &extras)) return code;
      return HandleExtended(id, extras);
    default:
      return HandleUnknown(tag);
  }
}

int LdapEngine::ReadResult(std::string_view op, std::string_view* extras) {
  BerSequence fields(op);
  std::uint8_t tag = 0;
  std::string_view dn_bytes;
  std::string_view description;
  std::int32_t code = 0;
  if (const int c = fields.NextInteger(code)) return c;
  if (const int c = fields.Next(tag, dn_bytes)) return c;
  if (const int c = fields.Next(tag, description)) return c;
  result_code_ = code;
  result_dn_.assign(dn_bytes);
  result_description_.assign(description);
  if (result_description_.empty()) result_description_.assign(ResultCodeText(result_code_));
  *extras = fields.rest();
  return 0;
}

int LdapEngine::HandleResult(int id, std::string_view extras) {
  std::string_view referral;
  if (const int code = OptionalField(extras, kTagReferral, referral)) return code;
  CollectReferrals(referral, false, id);
  Raise(kResult, {EventArg::Int(id), EventArg::Text(result_dn_), EventArg::Int(result_code_),
                  EventArg::Text(result_description_)});
  referrals_.clear();
  EndAction();
  return 0;
}

int LdapEngine::HandleBindInProgress(std::string_view extras) {
  std::string_view credentials;
  bool present = false;
  if (const int code = OptionalField(extras, kTagSaslCreds, credentials, &present)) return code;
  if (!present) return kBerNoElement;
  referrals_.clear();
  sasl_credentials_.assign(credentials);
  int code = SaslStep();
  // A failed check has already ended the bind and closed the connection.
  if (code == kSaslMismatch) return 0;
  if (code == 0) code = BuildRequest(LdapAction::kBind);
  // The bind stays in progress until its final answer, unless this step failed.
  if (code != 0) FailAction(code, last_error_text());
  return 0;
}

int LdapEngine::HandleFinalBind(int id, std::string_view extras) {
  std::string_view credentials;
  if (const int code = OptionalField(extras, kTagSaslCreds, credentials)) return code;
  if (CheckRspAuth(credentials) != 0) return 0;
  return HandleResult(id, extras);
}

int LdapEngine::HandleEntry(int id, std::string_view op) {
  BerSequence fields(op);
  std::uint8_t tag = 0;
  std::string_view name;
  std::string_view attributes;
  if (const int code = fields.Next(tag, name)) return code;
  if (const int code = fields.Next(tag, attributes)) return code;
  result_dn_.assign(name);
  ParseAttributes(attributes);
  Raise(kSearchResult, {EventArg::Int(id), EventArg::Text(result_dn_)});
  if (single_result_mode) ChangeAcceptData(false);
  return 0;
}

namespace {

// The type and the SET of values of one PartialAttribute.
int ReadPartialAttribute(std::string_view partial, std::string_view& type,
                         std::string_view& values) {
  BerSequence fields(partial);
  std::uint8_t tag = 0;
  int code = fields.Next(tag, type);
  if (code == 0) code = fields.Next(tag, values);
  return code;
}

// The number of rows an entry's attributes fill: one per value, at least one per attribute.
// Counting reads only the element headers; a damaged element ends the count.
std::size_t CountRows(std::string_view attributes) {
  std::size_t rows = 0;
  BerSequence list(attributes);
  std::uint8_t tag = 0;
  std::string_view partial, type, values, value;
  while (list.Next(tag, partial) == 0 && ReadPartialAttribute(partial, type, values) == 0) {
    std::size_t count = 0;
    for (BerSequence set(values); set.Next(tag, value) == 0;) ++count;
    rows += count == 0 ? 1 : count;
  }
  return rows;
}

}  // namespace

int LdapEngine::ParseAttributes(std::string_view attributes) {
  rows.clear();
  rows.reserve(CountRows(attributes));
  BerSequence list(attributes);
  std::uint8_t tag = 0;
  std::string_view partial, type, values, value;
  for (;;) {
    int code = list.Next(tag, partial);
    if (code == kBerNoElement) return 0;
    if (code == 0) code = ReadPartialAttribute(partial, type, values);
    if (code != 0) {
      FireError(code, last_error_text());
      return 0;
    }
    rows.push_back({std::string(type), {}, 0});
    const std::size_t first = rows.size() - 1;
    bool first_value = true;
    for (BerSequence set(values); set.Next(tag, value) == 0;) {
      if (first_value) {
        rows[first].value.assign(value);
        first_value = false;
      } else {
        rows.push_back({{}, std::string(value), 0});
      }
    }
  }
}

int LdapEngine::HandleReference(int id, std::string_view op) {
  return CollectReferrals(op, true, id);
}

int LdapEngine::CollectReferrals(std::string_view list, bool reference, int id) {
  referrals_.clear();
  BerSequence urls(list);
  std::uint8_t tag = 0;
  std::string_view url;
  while (urls.Next(tag, url) == 0) {
    referrals_.emplace_back(url);
    if (!reference) continue;
    const std::string text(url);
    Raise(kSearchResultReference, {EventArg::Int(id), EventArg::Text(text)});
    if (include_search_references) Raise(kSearchResult, {EventArg::Int(id), EventArg::Text(text)});
    if (destroying()) break;
  }
  return 0;
}

bool LdapEngine::TakePagingCookie(std::string_view controls) {
  BerSequence list(controls);
  std::uint8_t tag = 0;
  std::string_view control;
  while (list.Next(tag, control) == 0) {
    BerSequence fields(control);
    std::string_view oid;
    std::string_view value;
    if (fields.Next(tag, oid) != 0 || oid != kPagedControlOid) continue;
    if (fields.Next(tag, value) != 0) continue;
    // The criticality BOOLEAN is optional and comes before the value.
    if (tag == kTagBoolean && fields.Next(tag, value) != 0) continue;
    if (tag != kTagOctets) continue;
    std::string_view sequence;
    if (BerSequence(value).Next(tag, sequence) != 0) continue;
    BerSequence inner(sequence);
    std::int32_t size = 0;
    std::string_view cookie;
    if (inner.NextInteger(size) != 0 || inner.Next(tag, cookie) != 0) continue;
    paging_cookie_.assign(cookie);
    return true;
  }
  return false;
}

int LdapEngine::HandleSearchDone(int id, std::string_view extras, std::string_view controls) {
  std::string_view referral;
  if (const int code = OptionalField(extras, kTagReferral, referral)) return code;
  CollectReferrals(referral, false, id);
  paging_cookie_.clear();
  if (page_size_ != 0 && !single_result_mode) TakePagingCookie(controls);
  if (paging_cookie_.empty()) {
    Raise(kSearchComplete, {EventArg::Int(id), EventArg::Text(result_dn_),
                            EventArg::Int(result_code_), EventArg::Text(result_description_)});
    EndAction();
    return 0;
  }
  std::int32_t cancel = 0;
  Raise(kSearchPage, {EventArg::Int(id), EventArg::Text(result_dn_), EventArg::Int(result_code_),
                      EventArg::Text(result_description_), EventArg::IntRef(&cancel)});
  if (destroying()) return 0;
  if (cancel != 0) {
    // Declining the next page ends the search here.
    EndAction();
    return 0;
  }
  int code = BuildPagedControl();
  continuation_ = true;
  if (code == 0) code = BuildRequest(LdapAction::kSearch);
  continuation_ = false;
  if (code != 0) FailAction(code, last_error_text());
  return 0;
}

int LdapEngine::HandleExtended(int id, std::string_view extras) {
  std::string_view name;
  std::string_view value;
  if (const int code = OptionalField(extras, kTagResponseName, name)) return code;
  if (const int code = OptionalField(extras, kTagResponseValue, value)) return code;
  extended_name.assign(name);
  extended_value.assign(value);
  Raise(kExtendedResponse, {EventArg::Int(id), EventArg::Text(result_dn_),
                            EventArg::Int(result_code_), EventArg::Text(result_description_),
                            EventArg::Text(extended_name), EventArg::Bytes(extended_value)});
  EndAction();
  return 0;
}

int LdapEngine::HandleUnknown(std::uint8_t tag) {
  result_code_ = kUnknownResponse;
  result_description_ = "unknown response type: " + std::to_string(tag) + ".";
  const std::string text = result_description_;
  FireError(kUnknownResponse, text);
  FailAction(kUnknownResponse, text);
  Fail(kUnknownResponse, text);
  return 0;
}

}  // namespace zentrik::ldap
