// SMPP: the table that binds the component's ids to the SMPP client.
#include "framework/component_object.h"
#include "messaging/smpp/smpp_engine.h"
#include "transport/tcp_rows.h"
#include "zentrik/smpp.h"

namespace zentrik::smpp {
namespace {

constexpr int kComponentTimeout = 60;
constexpr int kSmppPort = 2775;

class SmppComponentEngine : public SmppEngine {
 public:
  SmppComponentEngine() {
    priority_ = 0;
    SetRemotePort(kSmppPort);
    SetTimeout(kComponentTimeout);
  }

  // A list read outside the list gives 432, with the reason in the error text.
  std::string RecipientAddressAt(int index) {
    std::string address = GetRecipientAddress(index);
    if (last_error_code() == kSmppBadRecipientIndex) set_last_error_code(ZK_ERR_INDEX_RANGE);
    return address;
  }
  int RecipientTypeAt(int index) {
    const int type = GetRecipientType(index);
    if (last_error_code() == kSmppBadRecipientIndex) set_last_error_code(ZK_ERR_INDEX_RANGE);
    return type;
  }
  // A write outside the list changes nothing and leaves the last error code alone.
  int SetRecipientAddressAt(int index, std::string_view text) {
    if (!IsInList(index)) return ReturnWithoutEpilogue(ZK_ERR_INDEX_RANGE);
    return SetRecipientAddress(index, text);
  }
  int SetRecipientTypeAt(int index, int type) {
    if (!IsInList(index)) return ReturnWithoutEpilogue(ZK_ERR_INDEX_RANGE);
    return SetRecipientType(index, type);
  }
  // The index check explains a bad index in the error text, which also sets the code.
  bool IsInList(int index) {
    const int code = last_error_code();
    if (IsRecipientIndex(index)) return true;
    set_last_error_code(code);
    return false;
  }
  int SetValidity(std::string_view text) {
    validity_period_.assign(text);
    return 0;
  }
  int SetSchedule(std::string_view text) {
    schedule_delivery_time_.assign(text);
    return 0;
  }
  int SetSender(std::string_view text) {
    sender_address_.assign(text);
    return 0;
  }
  int SendData(Bytes data, std::string* message_id) { return SubmitData(data.data, message_id); }
};

using E = SmppComponentEngine;

// A response body may hold NUL bytes, so its length goes back with it.
int SendCommand(E& e, MethodArgs& args) {
  std::string* response = args.AnswerText(2);
  const int code = e.SendRawCommand(args.Int(0), args.ByteString(1).data, response);
  args.SetAnswerLength(2, static_cast<int>(response->size()));
  return code;
}

const Property<E> kProperties[] = {
    BoolProp<E, &E::IsBound>(ZK_SMPP_PROP_CONNECTED),
    FirewallAutoDetectProp<E>(ZK_SMPP_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_SMPP_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_SMPP_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_SMPP_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_SMPP_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_SMPP_PROP_FIREWALL_USER),
    BoolProp<E, &E::IsIdle>(ZK_SMPP_PROP_IDLE),
    LocalHostProp<E>(ZK_SMPP_PROP_LOCAL_HOST),
    TextProp<E, &E::validity_period_, &E::SetValidity>(ZK_SMPP_PROP_VALIDITY_PERIOD),
    TextProp<E, &E::message_id>(ZK_SMPP_PROP_MESSAGE_ID),
    IntProp<E, &E::priority_, &E::SetPriority>(ZK_SMPP_PROP_PRIORITY),
    TextProp<E, &E::password_, &E::SetPassword>(ZK_SMPP_PROP_PASSWORD),
    IntProp<E, &E::recipient_count, &E::SetRecipientCount>(ZK_SMPP_PROP_RECIPIENT_COUNT),
    CheckedList<E, &E::IsRecipientIndex>(
        TextProp<E, &E::RecipientAddressAt, &E::SetRecipientAddressAt>(
            ZK_SMPP_PROP_RECIPIENT_ADDRESS)),
    CheckedList<E, &E::IsRecipientIndex>(
        IntProp<E, &E::RecipientTypeAt, &E::SetRecipientTypeAt>(ZK_SMPP_PROP_RECIPIENT_TYPE)),
    TextProp<E, &E::schedule_delivery_time_, &E::SetSchedule>(ZK_SMPP_PROP_SCHEDULE_DELIVERY_TIME),
    TextProp<E, &E::SenderAddressText, &E::SetSender>(ZK_SMPP_PROP_SENDER_ADDRESS),
    IntProp<E, &E::service_type_, &E::SetServiceType>(ZK_SMPP_PROP_SERVICE_TYPE),
    RemotePortProp<E>(ZK_SMPP_PROP_REMOTE_PORT),
    RemoteHostProp<E>(ZK_SMPP_PROP_REMOTE_HOST),
    IntProp<E, &E::smpp_version_, &E::SetSmppVersion>(ZK_SMPP_PROP_SMPP_VERSION),
    TextProp<E, &E::system_type_, &E::SetSystemType>(ZK_SMPP_PROP_SYSTEM_TYPE),
    TimeoutProp<E>(ZK_SMPP_PROP_TIMEOUT),
    TextProp<E, &E::user_id_, &E::SetUserId>(ZK_SMPP_PROP_USER_ID),
};

const Method<E> kMethods[] = {
    Call<E, &E::AddRecipient>(ZK_SMPP_METHOD_ADD_RECIPIENT),
    Call<E, &E::CancelMessage>(ZK_SMPP_METHOD_CANCEL_MESSAGE),
    Call<E, &E::EnquireLink>(ZK_SMPP_METHOD_CHECK_LINK),
    Call<E, &E::QueryMessage>(ZK_SMPP_METHOD_QUERY_MESSAGE),
    ConfigMethod<E>(ZK_SMPP_METHOD_CONFIG),
    Call<E, &E::ConnectAs>(ZK_SMPP_METHOD_CONNECT),
    Call<E, &E::Disconnect>(ZK_SMPP_METHOD_DISCONNECT),
    Call<E, &E::DoEvents>(ZK_SMPP_METHOD_DO_EVENTS),
    Call<E, &E::InterruptWaits>(ZK_SMPP_METHOD_INTERRUPT),
    Call<E, &E::ReplaceMessage>(ZK_SMPP_METHOD_REPLACE_MESSAGE),
    {ZK_SMPP_METHOD_SEND_COMMAND, &SendCommand},
    Call<E, &E::SendData>(ZK_SMPP_METHOD_SEND_DATA),
    Call<E, &E::SubmitText>(ZK_SMPP_METHOD_SEND_MESSAGE),
};

const EventBinding kEvents[] = {
    {E::kConnected, ZK_SMPP_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_SMPP_EVENT_CONNECTION_STATUS},
    {E::kDisconnected, ZK_SMPP_EVENT_DISCONNECTED},
    {E::kError, ZK_SMPP_EVENT_ERROR},
    {E::kMessageIn, ZK_SMPP_EVENT_MESSAGE_IN},
    {E::kQueryResult, ZK_SMPP_EVENT_QUERY_RESULT},
    {E::kPduTrace, ZK_SMPP_EVENT_PDU_TRACE},
};

}  // namespace
}  // namespace zentrik::smpp

ZENTRIK_EXPORT_COMPONENT(SMPP, zentrik::smpp::SmppComponentEngine, zentrik::smpp::kProperties,
                         zentrik::smpp::kMethods, zentrik::smpp::kEvents,
                         zentrik::StaticKind::kSockets)
