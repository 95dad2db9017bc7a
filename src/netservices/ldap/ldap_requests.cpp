// The request side of the LDAP engine: one message per action, the attribute lists, and the
// sort and paged-results request controls.
#include <string>

#include "netservices/ldap/ber_writer.h"
#include "netservices/ldap/ldap_engine.h"
#include "netservices/ldap/ldap_filter.h"

namespace zentrik::ldap {
namespace {

constexpr char kSortControlOid[] = "1.2.840.113556.1.4.473";
constexpr char kPagedControlOid[] = "1.2.840.113556.1.4.319";

enum Tag : std::uint8_t {
  kBoolean = 0x01,
  kInteger = 0x02,
  kOctets = 0x04,
  kEnumerated = 0x0A,
  kSequence = 0x30,
  kSet = 0x31,
  kUnbindTag = 0x42,
  kDelTag = 0x4A,
  kAbandonTag = 0x50,
  kBindTag = 0x60,
  kSearchTag = 0x63,
  kModifyTag = 0x66,
  kAddTag = 0x68,
  kModifyDnTag = 0x6C,
  kCompareTag = 0x6E,
  kExtendedTag = 0x77,
  kContext0 = 0x80,
  kContext1 = 0x81,
  kControlsTag = 0xA0,
  kSaslTag = 0xA3,
};

int AppendBool(std::string& out, bool value) {
  return BerAppendInteger(out, value ? -1 : 0, kBoolean);
}

// Appends `content` wrapped as one element with `tag`.
int AppendWrapped(std::string& out, std::string content, std::uint8_t tag) {
  if (const int code = BerWrap(content, tag); code != 0) return code;
  out += content;
  return 0;
}

// controlType, criticality FALSE and the value, wrapped as one Control.
int BuildControl(std::string& out, std::string_view oid, const std::string& value) {
  out.clear();
  std::string control;
  int code = BerAppendOctets(control, oid, kOctets);
  if (code == 0) code = AppendBool(control, false);
  if (code == 0) code = BerAppendOctets(control, value, kOctets);
  if (code == 0) code = BerWrap(control, kSequence);
  if (code == 0) out = std::move(control);
  return code;
}

std::string_view MechanismName(AuthMechanism mechanism) {
  switch (mechanism) {
    case AuthMechanism::kDigestMd5:
      return "DIGEST-MD5";
    case AuthMechanism::kGssSpnego:
      return "GSS-SPNEGO";
    case AuthMechanism::kGssapi:
      return "GSSAPI";
    case AuthMechanism::kSimple:
      break;
  }
  return {};
}

// One attribute of an add or modify list: type and SET of values, in a change for modify.
int FinishAttribute(std::string& list, const std::string& type, std::string values, bool modify,
                    int op) {
  std::string attribute;
  int code = BerAppendOctets(attribute, type, kOctets);
  if (code == 0) code = AppendWrapped(attribute, std::move(values), kSet);
  if (code == 0) code = BerWrap(attribute, kSequence);
  if (code != 0) return code;
  if (!modify) {
    list += attribute;
    return 0;
  }
  std::string change;
  code = BerAppendInteger(change, op, kEnumerated);
  if (code == 0) change += attribute;
  if (code == 0) code = AppendWrapped(list, std::move(change), kSequence);
  return code;
}

}  // namespace

int LdapEngine::BuildAttributeList(std::string& out, bool modify) const {
  std::string list;
  std::string type;
  std::string values;
  int op = 0;
  bool open = false;
  for (const AttributeRow& row : rows) {
    if (!row.type.empty()) {
      if (open) {
        if (const int code = FinishAttribute(list, type, std::move(values), modify, op)) {
          return code;
        }
        values.clear();
      }
      open = true;
      type = row.type;
      op = row.mod_op;  // NOLINT(bugprone-signed-char-misuse): the operation byte is signed
    }
    // Deleting with no value deletes the whole attribute.
    if (modify && row.mod_op == 1 && row.value.empty()) continue;
    if (const int code = BerAppendOctets(values, row.value, kOctets)) return code;
  }
  if (open) {
    if (const int code = FinishAttribute(list, type, std::move(values), modify, op)) return code;
  }
  return AppendWrapped(out, std::move(list), kSequence);
}

int LdapEngine::BuildBind(std::string& op) {
  int code = BerAppendInteger(op, ldap_version, kInteger);
  if (code == 0) code = BerAppendOctets(op, dn, kOctets);
  if (code != 0) return code;
  if (auth_mechanism_ == AuthMechanism::kSimple) return BerAppendOctets(op, password, kContext0);
  std::string sasl;
  code = BerAppendOctets(sasl, MechanismName(auth_mechanism_), kOctets);
  if (code == 0 && !sasl_credentials_.empty()) {
    code = BerAppendOctets(sasl, sasl_credentials_, kOctets);
  }
  if (code == 0) code = AppendWrapped(op, std::move(sasl), kSaslTag);
  return code;
}

int LdapEngine::BuildSearch(std::string& op) {
  int code = BerAppendOctets(op, dn, kOctets);
  if (code == 0) code = BerAppendInteger(op, search_scope, kEnumerated);
  if (code == 0) code = BerAppendInteger(op, search_deref_aliases, kEnumerated);
  if (code == 0) code = BerAppendInteger(op, search_size_limit, kInteger);
  if (code == 0) code = BerAppendInteger(op, search_time_limit, kInteger);
  if (code == 0) code = AppendBool(op, search_return_values == 0);
  if (code == 0) code = EncodeFilter(op, search_filter);
  if (code != 0) return code;
  std::string attributes;
  if (continuation_) {
    for (const std::string& type : saved_search_attributes_) {
      if ((code = BerAppendOctets(attributes, type, kOctets)) != 0) return code;
    }
  } else {
    if (page_size_ > 0) saved_search_attributes_.clear();
    for (const AttributeRow& row : rows) {
      if ((code = BerAppendOctets(attributes, row.type, kOctets)) != 0) return code;
      if (page_size_ > 0) saved_search_attributes_.push_back(row.type);
    }
  }
  return AppendWrapped(op, std::move(attributes), kSequence);
}

int LdapEngine::BuildModifyDn(std::string& op) const {
  int code = BerAppendOctets(op, dn, kOctets);
  if (code == 0) code = BerAppendOctets(op, new_rdn, kOctets);
  if (code == 0) code = AppendBool(op, delete_old_rdn != 0);
  if (code == 0 && !new_superior.empty()) code = BerAppendOctets(op, new_superior, kContext0);
  return code;
}

int LdapEngine::BuildCompare(std::string& op) const {
  std::string ava;
  const AttributeRow empty;
  const AttributeRow& row = rows.empty() ? empty : rows.front();
  int code = BerAppendOctets(op, dn, kOctets);
  if (code == 0) code = BerAppendOctets(ava, row.type, kOctets);
  if (code == 0) code = BerAppendOctets(ava, row.value, kOctets);
  if (code == 0) code = AppendWrapped(op, std::move(ava), kSequence);
  return code;
}

int LdapEngine::BuildExtended(std::string& op) const {
  int code = BerAppendOctets(op, extended_name, kContext0);
  if (code == 0) code = BerAppendOctets(op, extended_value, kContext1);
  return code;
}

int LdapEngine::BuildProtocolOp(LdapAction action, std::string& op) {
  std::string body;
  int code = 0;
  std::uint8_t tag = 0;
  switch (action) {
    case LdapAction::kBind:
      code = BuildBind(body), tag = kBindTag;
      break;
    case LdapAction::kUnbind:
      return BerAppendEmpty(op, kUnbindTag);
    case LdapAction::kSearch:
      code = BuildSearch(body), tag = kSearchTag;
      break;
    case LdapAction::kModify:
      code = BerAppendOctets(body, dn, kOctets);
      if (code == 0) code = BuildAttributeList(body, true);
      tag = kModifyTag;
      break;
    case LdapAction::kModifyDn:
      code = BuildModifyDn(body), tag = kModifyDnTag;
      break;
    case LdapAction::kAdd:
      code = BerAppendOctets(body, dn, kOctets);
      if (code == 0) code = BuildAttributeList(body, false);
      tag = kAddTag;
      break;
    case LdapAction::kDelete:
      return BerAppendOctets(op, dn, kDelTag);
    case LdapAction::kCompare:
      code = BuildCompare(body), tag = kCompareTag;
      break;
    case LdapAction::kAbandon:
      return BerAppendInteger(op, abandon_id, kAbandonTag);
    case LdapAction::kExtended:
      code = BuildExtended(body), tag = kExtendedTag;
      break;
    case LdapAction::kNone:
      return 0;
  }
  if (code != 0) return code;
  return AppendWrapped(op, std::move(body), tag);
}

int LdapEngine::AppendControls(std::string& message) const {
  if (paged_control_.empty() && sort_control_.empty()) return 0;
  return AppendWrapped(message, paged_control_ + sort_control_, kControlsTag);
}

int LdapEngine::BuildRequest(LdapAction action) {
  const int id = message_id++;
  std::string message;
  int code = BerAppendInteger(message, id, kInteger);
  if (code == 0) code = BuildProtocolOp(action, message);
  if (code == 0 && action == LdapAction::kSearch) code = AppendControls(message);
  if (code == 0) code = BerWrap(message, kSequence);
  if (code == kLdapFilterError) return Fail(code, "Error in search filter.");
  if (code != 0) return code;
  return SendAll(message, false, false);
}

int LdapEngine::SetSortAttributes(std::string_view text) {
  sort_attributes_.assign(text);
  sort_control_.clear();
  if (text.empty()) return 0;
  std::string keys;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view key = text.substr(start, end - start);
    start = end + 1;
    std::string_view rule;
    if (const size_t slash = key.find('/'); slash != std::string_view::npos) {
      rule = key.substr(slash + 1);
      key = key.substr(0, slash);
    }
    const bool reverse = !key.empty() && key.front() == '-';
    if (reverse) key.remove_prefix(1);
    std::string sort_key;
    int code = BerAppendOctets(sort_key, key, kOctets);
    if (code == 0 && !rule.empty()) code = BerAppendOctets(sort_key, rule, kContext0);
    if (code == 0) code = BerAppendInteger(sort_key, reverse ? -1 : 0, kContext1);
    if (code == 0) code = AppendWrapped(keys, std::move(sort_key), kSequence);
    if (code != 0) return code;
  }
  if (const int code = BerWrap(keys, kSequence)) return code;
  return BuildControl(sort_control_, kSortControlOid, keys);
}

int LdapEngine::SetPageSize(int size) {
  page_size_ = single_result_mode ? 0 : size;
  paging_cookie_.clear();
  return BuildPagedControl();
}

int LdapEngine::BuildPagedControl() {
  paged_control_.clear();
  if (page_size_ == 0) return 0;
  std::string value;
  int code = BerAppendInteger(value, page_size_, kInteger);
  if (code == 0) code = BerAppendOctets(value, paging_cookie_, kOctets);
  if (code == 0) code = BerWrap(value, kSequence);
  if (code == 0) code = BuildControl(paged_control_, kPagedControlOid, value);
  return code;
}

void LdapEngine::SetAuthMechanism(int value) {
  auth_mechanism_ =
      value >= 0 && value <= 3 ? static_cast<AuthMechanism>(value) : AuthMechanism::kSimple;
}

std::string FirstRdn(std::string_view dn) {
  std::string out;
  bool seen_equals = false;
  bool quoted = false;
  for (size_t i = 0; i < dn.size(); ++i) {
    const char c = dn[i];
    if (!seen_equals) {
      seen_equals = c == '=';
    } else if (c == '\\' && i + 1 < dn.size()) {
      out += c;
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      break;
    }
    out += dn[i];
  }
  return out;
}

}  // namespace zentrik::ldap
