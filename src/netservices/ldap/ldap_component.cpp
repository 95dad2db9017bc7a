// LDAP: the table that binds the component's ids to the LDAP engine.
#include "framework/component_object.h"
#include "framework/error_codes.h"
#include "netservices/ldap/ldap_engine.h"
#include "transport/tcp_rows.h"
#include "zentrik/ldap.h"

namespace zentrik::ldap {
namespace {

constexpr int kDefaultTimeout = 60;

class LdapComponentEngine : public LdapEngine {
 public:
  LdapComponentEngine() {
    SetPageSize(0);
    SetSortAttributes({});
    SetTimeout(kDefaultTimeout);
  }

  int SetAcceptDataAndDecode(bool on) {
    const int code = SetAcceptData(on);
    if (code == 0 && on) OnDataIn({}, false);
    return code;
  }
  int AttributeCount() const { return static_cast<int>(rows.size()); }
  void SetAttributeCount(int count) {
    if (count >= 0) rows.resize(static_cast<size_t>(count));
  }
  AttributeRow* RowOrFail(int index) {
    if (index < 0 || index >= AttributeCount()) {
      Fail(kIndexOutOfRange, kTextBadAttributeIndex);
      return nullptr;
    }
    return &rows[static_cast<size_t>(index)];
  }
  std::string AttributeType(int index) {
    const AttributeRow* row = RowOrFail(index);
    return row ? row->type : std::string();
  }
  int SetAttributeType(int index, std::string_view text) {
    AttributeRow* row = RowOrFail(index);
    if (row == nullptr) return kIndexOutOfRange;
    row->type.assign(text);
    return 0;
  }
  int AttributeModOp(int index) {
    return index >= 0 && index < AttributeCount() ? rows[static_cast<size_t>(index)].mod_op : 0;
  }
  int SetAttributeModOp(int index, int op) {
    AttributeRow* row = RowOrFail(index);
    if (row == nullptr) return kIndexOutOfRange;
    row->mod_op = static_cast<std::int8_t>(op);
    return 0;
  }
  std::string AttributeValue(int index) {
    const AttributeRow* row = RowOrFail(index);
    return row ? row->value : std::string();
  }
  int SetAttributeValue(int index, std::string_view bytes) {
    AttributeRow* row = RowOrFail(index);
    if (row == nullptr) return kIndexOutOfRange;
    row->value.assign(bytes);
    return 0;
  }
  bool ConnectedProp() const { return IsConnected(); }
  int SetConnectedProp(bool on) {
    if (on) return Perform(LdapAction::kBind);
    return Disconnect();
  }
  bool IsIdle() const { return !busy_with_action(); }
  int ReferralCount() const { return static_cast<int>(referrals().size()); }
  std::string ReferralUrl(int index) {
    if (index >= 0 && index < ReferralCount()) return referrals()[static_cast<size_t>(index)];
    ClearError();
    SetErrorFromTable(kIndexOutOfRange);
    set_last_error_code(kIndexOutOfRange);
    return {};
  }
  const std::string& ResultDnProp() { return GetResultDN(); }
  int SetServerName(std::string_view host) { return SetRemoteHost(host); }
  int SetLdapVersion(int version) {
    ldap_version = static_cast<std::uint8_t>(version);
    return 0;
  }

  // Methods.
  int Abandon(int id) {
    if (const int code = CheckNotBusy()) return code;
    abandon_id = id;
    return Perform(LdapAction::kAbandon);
  }
  int Add() { return Perform(LdapAction::kAdd); }
  int Attribute(std::string_view name, std::string* answer) {
    for (const AttributeRow& row : rows) {
      if (row.type == name) {
        *answer = row.value;
        return 0;
      }
    }
    ClearError();
    return SetErrorFromTable(kIndexOutOfRange), kIndexOutOfRange;
  }
  int Bind() { return Perform(LdapAction::kBind); }
  int Compare() { return Perform(LdapAction::kCompare); }
  int Delete() { return Perform(LdapAction::kDelete); }
  int DoEvents() {
    WaitStep();
    return 0;
  }
  int ExtendedRequest(std::string_view name, Bytes value) {
    if (const int code = CheckNotBusy()) return code;
    extended_name.assign(name);
    extended_value.assign(value.data);
    return Perform(LdapAction::kExtended);
  }
  int InterruptMethod() {
    Interrupt();
    return 0;
  }
  int Modify() { return Perform(LdapAction::kModify); }
  int ModifyRdn(std::string_view rdn) {
    if (const int code = CheckNotBusy()) return code;
    new_rdn.assign(rdn);
    return Perform(LdapAction::kModifyDn);
  }
  int Move(std::string_view superior, bool delete_old) {
    if (const int code = CheckNotBusy()) return code;
    new_superior.assign(superior);
    new_rdn = FirstRdn(dn);
    delete_old_rdn = delete_old ? 1 : 0;
    const int code = Perform(LdapAction::kModifyDn);
    new_superior.clear();
    return code;
  }
  int MoveEntry(std::string_view superior) { return Move(superior, true); }
  int MoveEntryKeepOldRdn(std::string_view superior) { return Move(superior, false); }
  int Search(std::string_view filter) {
    if (const int code = CheckNotBusy()) return code;
    search_filter.assign(filter);
    return Perform(LdapAction::kSearch);
  }
  int Unbind() { return Perform(LdapAction::kUnbind); }
};

using E = LdapComponentEngine;

const Property<E> kProperties[] = {
    BoolProp<E, &E::accept_data, &E::SetAcceptDataAndDecode>(ZK_LDAP_PROP_ACCEPT_DATA),
    CountProp<E, &E::AttributeCount, &E::SetAttributeCount, sizeof(AttributeRow)>(
        ZK_LDAP_PROP_ATTRIBUTE_COUNT),
    List<E, &E::AttributeCount>(
        TextProp<E, &E::AttributeType, &E::SetAttributeType>(ZK_LDAP_PROP_ATTRIBUTE_TYPE)),
    List<E, &E::AttributeCount>(
        IntProp<E, &E::AttributeModOp, &E::SetAttributeModOp>(ZK_LDAP_PROP_ATTRIBUTE_MOD_OP)),
    List<E, &E::AttributeCount>(
        BytesProp<E, &E::AttributeValue, &E::SetAttributeValue>(ZK_LDAP_PROP_ATTRIBUTE_VALUE)),
    BoolProp<E, &E::ConnectedProp, &E::SetConnectedProp>(ZK_LDAP_PROP_CONNECTED),
    BoolProp<E, &E::delete_old_rdn, &E::delete_old_rdn>(ZK_LDAP_PROP_DELETE_OLD_RDN),
    TextProp<E, &E::dn, &E::dn>(ZK_LDAP_PROP_DN),
    FirewallAutoDetectProp<E>(ZK_LDAP_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_LDAP_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_LDAP_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_LDAP_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_LDAP_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_LDAP_PROP_FIREWALL_USER),
    BoolProp<E, &E::IsIdle>(ZK_LDAP_PROP_IDLE),
    IntProp<E, &E::ldap_version, &E::SetLdapVersion>(ZK_LDAP_PROP_LDAP_VERSION),
    LocalHostProp<E>(ZK_LDAP_PROP_LOCAL_HOST),
    IntProp<E, &E::message_id, &E::message_id>(ZK_LDAP_PROP_MESSAGE_ID),
    IntProp<E, &E::page_size, &E::SetPageSize>(ZK_LDAP_PROP_PAGE_SIZE),
    TextProp<E, &E::password, &E::password>(ZK_LDAP_PROP_PASSWORD),
    IntProp<E, &E::ReferralCount>(ZK_LDAP_PROP_REFERRAL_COUNT),
    List<E, &E::ReferralCount>(TextProp<E, &E::ReferralUrl>(ZK_LDAP_PROP_REFERRAL_URL)),
    IntProp<E, &E::result_code>(ZK_LDAP_PROP_RESULT_CODE),
    TextProp<E, &E::result_description>(ZK_LDAP_PROP_RESULT_DESCRIPTION),
    TextProp<E, &E::ResultDnProp>(ZK_LDAP_PROP_RESULT_DN),
    IntProp<E, &E::search_deref_aliases, &E::search_deref_aliases>(
        ZK_LDAP_PROP_SEARCH_DEREF_ALIASES),
    BoolProp<E, &E::search_return_values, &E::search_return_values>(
        ZK_LDAP_PROP_SEARCH_RETURN_VALUES),
    IntProp<E, &E::search_scope, &E::search_scope>(ZK_LDAP_PROP_SEARCH_SCOPE),
    IntProp<E, &E::search_size_limit, &E::search_size_limit>(ZK_LDAP_PROP_SEARCH_SIZE_LIMIT),
    IntProp<E, &E::search_time_limit, &E::search_time_limit>(ZK_LDAP_PROP_SEARCH_TIME_LIMIT),
    TextProp<E, &E::GetRemoteHost, &E::SetServerName>(ZK_LDAP_PROP_SERVER_NAME),
    IntProp<E, &E::remote_port, &E::SetRemotePort>(ZK_LDAP_PROP_SERVER_PORT),
    TextProp<E, &E::sort_attributes, &E::SetSortAttributes>(ZK_LDAP_PROP_SORT_ATTRIBUTES),
    TimeoutProp<E>(ZK_LDAP_PROP_TIMEOUT),
};

const Method<E> kMethods[] = {
    Call<E, &E::Abandon>(ZK_LDAP_METHOD_ABANDON),
    Call<E, &E::Add>(ZK_LDAP_METHOD_ADD),
    Call<E, &E::Attribute>(ZK_LDAP_METHOD_ATTRIBUTE),
    Call<E, &E::Bind>(ZK_LDAP_METHOD_BIND),
    Call<E, &E::Compare>(ZK_LDAP_METHOD_COMPARE),
    ConfigMethod<E>(ZK_LDAP_METHOD_CONFIG),
    Call<E, &E::MoveEntryKeepOldRdn>(ZK_LDAP_METHOD_MOVE_ENTRY_KEEP_OLD_RDN),
    Call<E, &E::Delete>(ZK_LDAP_METHOD_DELETE),
    Call<E, &E::DoEvents>(ZK_LDAP_METHOD_DO_EVENTS),
    Call<E, &E::ExtendedRequest>(ZK_LDAP_METHOD_EXTENDED_REQUEST),
    Call<E, &E::InterruptMethod>(ZK_LDAP_METHOD_INTERRUPT),
    Call<E, &E::Modify>(ZK_LDAP_METHOD_MODIFY),
    Call<E, &E::ModifyRdn>(ZK_LDAP_METHOD_MODIFY_RDN),
    Call<E, &E::MoveEntry>(ZK_LDAP_METHOD_MOVE_ENTRY),
    Call<E, &E::Search>(ZK_LDAP_METHOD_SEARCH),
    Call<E, &E::Unbind>(ZK_LDAP_METHOD_UNBIND),
};

const EventBinding kEvents[] = {
    {E::kConnected, ZK_LDAP_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_LDAP_EVENT_CONNECTION_STATUS},
    {E::kDisconnected, ZK_LDAP_EVENT_DISCONNECTED},
    {E::kError, ZK_LDAP_EVENT_ERROR},
    {E::kExtendedResponse, ZK_LDAP_EVENT_EXTENDED_RESPONSE},
    {E::kResult, ZK_LDAP_EVENT_RESULT},
    {E::kSearchComplete, ZK_LDAP_EVENT_SEARCH_COMPLETE},
    {E::kSearchPage, ZK_LDAP_EVENT_SEARCH_PAGE},
    {E::kSearchResult, ZK_LDAP_EVENT_SEARCH_RESULT},
    {E::kSearchResultReference, ZK_LDAP_EVENT_SEARCH_RESULT_REFERENCE},
};

}  // namespace
}  // namespace zentrik::ldap

ZENTRIK_EXPORT_COMPONENT(LDAP, zentrik::ldap::LdapComponentEngine, zentrik::ldap::kProperties,
                         zentrik::ldap::kMethods, zentrik::ldap::kEvents,
                         zentrik::StaticKind::kSockets)
