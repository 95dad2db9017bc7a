// XMPP: the table that binds the component's ids to the XMPP client.
#include "framework/component_object.h"
#include "messaging/xmpp/xmpp_engine.h"
#include "transport/tcp_rows.h"
#include "zentrik/xmpp.h"

namespace zentrik::xmpp {
namespace {

constexpr int kComponentTimeout = 60;
constexpr int kXmppPort = 5222;

class XmppComponentEngine : public XmppEngine {
 public:
  XmppComponentEngine() {
    auth_domain_.clear();
    SetAuthMethods("*");
    SetRemotePort(kXmppPort);
    SetIMServer({});
    message_other_data_.clear();
    password_.clear();
    SetResource("Zentrik XMPP Agent");
    server_domain_.clear();
    SetTimeout(kComponentTimeout);
    SetUser({});
    user_domain_.clear();
    ClearError();
  }

  bool Connected() { return IsConnected(); }
  int SetServerDomain(std::string_view text) {
    server_domain_.assign(text);
    return 0;
  }
  int SetUserDomain(std::string_view text) {
    user_domain_.assign(text);
    return 0;
  }
  std::string ServerDomainText() { return ServerDomainValue(); }
  std::string UserDomainText() { return UserDomainValue(); }
  std::string ResourceText() { return own_.resource; }
  int SetMessageType(int type) {
    message_type_ = type;
    return 0;
  }
  PropValue BuddyGroup(int i) { return PropValue::Utf8(BuddyField(i, &Buddy::groups)); }
  std::string BuddyId(int i) { return BuddyField(i, &Buddy::jid); }
  std::string BuddyNote(int i) { return BuddyField(i, &Buddy::note); }
  PropValue BuddyRealName(int i) { return PropValue::Utf8(BuddyField(i, &Buddy::real_name)); }
  std::string UserInfoField(int i) { return UserInfoAt(i, false); }
  PropValue UserInfoValue(int i) {
    const bool received = UserInfoReceived(i);
    std::string value = UserInfoAt(i, true);
    return received ? PropValue::Utf8(std::move(value)) : PropValue::Own(std::move(value));
  }
  int SetUserInfoFieldAt(int i, std::string_view text) { return SetUserInfoAt(i, false, text); }
  int SetUserInfoValueAt(int i, std::string_view text) { return SetUserInfoAt(i, true, text); }
  int SendMessageTo(std::string_view address, std::string* id) { return SendMessage(address, id); }
  int DisconnectNow() { return Disconnect(); }
  int Retrieve() {
    ActionScope action(*this);
    return RetrieveRoster();
  }
};

using E = XmppComponentEngine;

template <auto Member>
int SetText(E& e, std::string_view text) {
  (e.*Member).assign(text);
  return 0;
}

const Property<E> kProperties[] = {
    TextProp<E, &E::auth_domain_, &SetText<&E::auth_domain_>>(ZK_XMPP_PROP_AUTH_DOMAIN),
    TextProp<E, &E::AuthMethodsText, &E::SetAuthMethods>(ZK_XMPP_PROP_AUTH_METHODS),
    IntProp<E, &E::BuddyCount>(ZK_XMPP_PROP_BUDDY_COUNT),
    List<E, &E::BuddyCount>(
        TextProp<E, &E::BuddyGroup, &E::SetBuddyGroup>(ZK_XMPP_PROP_BUDDY_GROUP)),
    List<E, &E::BuddyCount>(TextProp<E, &E::BuddyId>(ZK_XMPP_PROP_BUDDY_ID)),
    List<E, &E::BuddyCount>(TextProp<E, &E::BuddyNote, &E::SetBuddyNote>(ZK_XMPP_PROP_BUDDY_NOTE)),
    List<E, &E::BuddyCount>(TextProp<E, &E::BuddyRealName>(ZK_XMPP_PROP_BUDDY_REAL_NAME)),
    List<E, &E::BuddyCount>(IntProp<E, &E::BuddySubscription>(ZK_XMPP_PROP_BUDDY_SUBSCRIPTION)),
    BoolProp<E, &E::Connected, &E::SetConnectedProperty>(ZK_XMPP_PROP_CONNECTED),
    FirewallAutoDetectProp<E>(ZK_XMPP_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_XMPP_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_XMPP_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_XMPP_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_XMPP_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_XMPP_PROP_FIREWALL_USER),
    IntProp<E, &E::remote_port, &E::SetIMPort>(ZK_XMPP_PROP_IM_PORT),
    TextProp<E, &E::im_server_, &E::SetIMServer>(ZK_XMPP_PROP_IM_SERVER),
    LocalHostProp<E>(ZK_XMPP_PROP_LOCAL_HOST),
    TextProp<E, &E::message_html_, &SetText<&E::message_html_>>(ZK_XMPP_PROP_MESSAGE_HTML),
    TextProp<E, &E::message_other_data_, &SetText<&E::message_other_data_>>(
        ZK_XMPP_PROP_MESSAGE_OTHER_DATA),
    TextProp<E, &E::message_subject_, &SetText<&E::message_subject_>>(ZK_XMPP_PROP_MESSAGE_SUBJECT),
    TextProp<E, &E::message_text_, &SetText<&E::message_text_>>(ZK_XMPP_PROP_MESSAGE_TEXT),
    TextProp<E, &E::message_thread_, &SetText<&E::message_thread_>>(ZK_XMPP_PROP_MESSAGE_THREAD),
    IntProp<E, &E::message_type_, &E::SetMessageType>(ZK_XMPP_PROP_MESSAGE_TYPE),
    TextProp<E, &E::password_, &E::SetPassword>(ZK_XMPP_PROP_PASSWORD),
    IntProp<E, &E::presence_, &E::SetPresenceCode>(ZK_XMPP_PROP_PRESENCE),
    TextProp<E, &E::ResourceText, &E::SetResource>(ZK_XMPP_PROP_RESOURCE),
    TextProp<E, &E::ServerDomainText, &E::SetServerDomain>(ZK_XMPP_PROP_SERVER_DOMAIN),
    TextProp<E, &E::status_, &E::SetStatus>(ZK_XMPP_PROP_STATUS),
    TimeoutProp<E>(ZK_XMPP_PROP_TIMEOUT),
    TextProp<E, &E::GetUser, &E::SetUser>(ZK_XMPP_PROP_USER),
    TextProp<E, &E::UserDomainText, &E::SetUserDomain>(ZK_XMPP_PROP_USER_DOMAIN),
    IntProp<E, &E::UserInfoCount, &E::SetUserInfoCount>(ZK_XMPP_PROP_USER_INFO_COUNT),
    List<E, &E::UserInfoCount>(
        TextProp<E, &E::UserInfoField, &E::SetUserInfoFieldAt>(ZK_XMPP_PROP_USER_INFO_FIELD)),
    List<E, &E::UserInfoCount>(
        TextProp<E, &E::UserInfoValue, &E::SetUserInfoValueAt>(ZK_XMPP_PROP_USER_INFO_VALUE)),
};

const Method<E> kMethods[] = {
    Call<E, &E::Add>(ZK_XMPP_METHOD_ADD),
    Call<E, &E::Cancel>(ZK_XMPP_METHOD_CANCEL),
    Call<E, &E::ChangePassword>(ZK_XMPP_METHOD_CHANGE_PASSWORD),
    Call<E, &E::ChangePresence>(ZK_XMPP_METHOD_CHANGE_PRESENCE),
    ConfigMethod<E>(ZK_XMPP_METHOD_CONFIG),
    Call<E, &E::Connect>(ZK_XMPP_METHOD_CONNECT),
    Call<E, &E::DisconnectNow>(ZK_XMPP_METHOD_DISCONNECT),
    Call<E, &E::DoEvents>(ZK_XMPP_METHOD_DO_EVENTS),
    Call<E, &E::InterruptCall>(ZK_XMPP_METHOD_INTERRUPT),
    Call<E, &E::ProbePresence>(ZK_XMPP_METHOD_PROBE_PRESENCE),
    Call<E, &E::QueryRegister>(ZK_XMPP_METHOD_QUERY_REGISTER),
    Call<E, &E::Register>(ZK_XMPP_METHOD_REGISTER),
    Call<E, &E::Remove>(ZK_XMPP_METHOD_REMOVE),
    Call<E, &E::Retrieve>(ZK_XMPP_METHOD_RETRIEVE_ROSTER),
    Call<E, &E::SendCommand>(ZK_XMPP_METHOD_SEND_COMMAND),
    Call<E, &E::SendMessageTo>(ZK_XMPP_METHOD_SEND_MESSAGE),
    Call<E, &E::SetUserInfoField>(ZK_XMPP_METHOD_SET_USER_INFO_FIELD),
    Call<E, &E::SubscribeTo>(ZK_XMPP_METHOD_SUBSCRIBE_TO),
    Call<E, &E::Unregister>(ZK_XMPP_METHOD_UNREGISTER),
    Call<E, &E::UnsubscribeTo>(ZK_XMPP_METHOD_UNSUBSCRIBE_TO),
};

const EventBinding kEvents[] = {
    {E::kBuddyUpdated, ZK_XMPP_EVENT_BUDDY_UPDATED},
    {E::kConnected, ZK_XMPP_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_XMPP_EVENT_CONNECTION_STATUS},
    {E::kDisconnected, ZK_XMPP_EVENT_DISCONNECTED},
    {E::kError, ZK_XMPP_EVENT_ERROR},
    {E::kIqReceived, ZK_XMPP_EVENT_IQ_RECEIVED},
    {E::kMessageReceived, ZK_XMPP_EVENT_MESSAGE_RECEIVED},
    {E::kProtocolTrace, ZK_XMPP_EVENT_PROTOCOL_TRACE},
    {E::kPresenceReceived, ZK_XMPP_EVENT_PRESENCE_RECEIVED},
    {E::kSubscriptionRequested, ZK_XMPP_EVENT_SUBSCRIPTION_REQUESTED},
    {E::kRosterChanged, ZK_XMPP_EVENT_ROSTER_CHANGED},
};

}  // namespace
}  // namespace zentrik::xmpp

ZENTRIK_EXPORT_COMPONENT(XMPP, zentrik::xmpp::XmppComponentEngine, zentrik::xmpp::kProperties,
                         zentrik::xmpp::kMethods, zentrik::xmpp::kEvents,
                         zentrik::StaticKind::kSockets)
