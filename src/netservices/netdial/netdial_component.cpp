// NetDial: the table that binds the component's ids to the remote-access engine.
#include "framework/component_object.h"
#include "netservices/netdial/netdial_engine.h"
#include "transport/tcp_rows.h"
#include "zentrik/netdial.h"

namespace zentrik::netdial {
namespace {

constexpr int kDefaultTimeout = 60;

class NetDialComponentEngine : public NetDialEngine {
 public:
  NetDialComponentEngine() {
    Init();
    SetEntryName({});
    SetTimeout(kDefaultTimeout);
  }
  int Dial() { return RunAction(Action::kDial); }
  int CreateEntry() { return RunAction(Action::kCreateEntry); }
  int DeleteEntry() { return RunAction(Action::kDeleteEntry); }
  int HangUp() { return RunAction(Action::kHangUp); }
  int ListConnections() { return RunAction(Action::kListConnections); }
  int ListDevices() { return RunAction(Action::kListDevices); }
  int ListEntries() { return RunAction(Action::kListEntries); }
  int DoEvents() {
    WaitStep();
    return 0;
  }
  int InterruptMethod() {
    Interrupt();
    return 0;
  }
};

using E = NetDialComponentEngine;

const Property<E> kProperties[] = {
    TextProp<E, &E::callback_number, &E::SetCallbackNumber>(ZK_NETDIAL_PROP_CALLBACK_NUMBER),
    TextProp<E, &E::domain, &E::SetDomain>(ZK_NETDIAL_PROP_DOMAIN),
    TextProp<E, &E::device_name, &E::SetDeviceName>(ZK_NETDIAL_PROP_DEVICE_NAME),
    TextProp<E, &E::device_type, &E::SetDeviceType>(ZK_NETDIAL_PROP_DEVICE_TYPE),
    TextProp<E, &E::DnsServer, &E::SetDnsServer>(ZK_NETDIAL_PROP_DNS_SERVER),
    TextProp<E, &E::IpAddress, &E::SetIpAddress>(ZK_NETDIAL_PROP_IP_ADDRESS),
    TextProp<E, &E::entry_phone_number, &E::SetEntryPhoneNumber>(
        ZK_NETDIAL_PROP_ENTRY_PHONE_NUMBER),
    TextProp<E, &E::WinsServer, &E::SetWinsServer>(ZK_NETDIAL_PROP_WINS_SERVER),
    IntProp<E, &E::connection_handle, &E::SetConnectionHandle>(ZK_NETDIAL_PROP_CONNECTION_HANDLE),
    BoolProp<E, &E::idle>(ZK_NETDIAL_PROP_IDLE),
    TextProp<E, &E::password, &E::SetPassword>(ZK_NETDIAL_PROP_PASSWORD),
    TextProp<E, &E::phone_book, &E::SetPhoneBook>(ZK_NETDIAL_PROP_PHONE_BOOK),
    TextProp<E, &E::entry_name, &E::SetEntryName>(ZK_NETDIAL_PROP_ENTRY_NAME),
    TextProp<E, &E::phone_number, &E::SetPhoneNumber>(ZK_NETDIAL_PROP_PHONE_NUMBER),
    BoolProp<E, &E::ras_available>(ZK_NETDIAL_PROP_RAS_AVAILABLE),
    TimeoutProp<E>(ZK_NETDIAL_PROP_TIMEOUT),
    TextProp<E, &E::user_name, &E::SetUserName>(ZK_NETDIAL_PROP_USER_NAME),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_NETDIAL_METHOD_CONFIG),
    Call<E, &E::Dial>(ZK_NETDIAL_METHOD_DIAL),
    Call<E, &E::CreateEntry>(ZK_NETDIAL_METHOD_CREATE_ENTRY),
    Call<E, &E::DeleteEntry>(ZK_NETDIAL_METHOD_DELETE_ENTRY),
    Call<E, &E::HangUp>(ZK_NETDIAL_METHOD_HANG_UP),
    Call<E, &E::DoEvents>(ZK_NETDIAL_METHOD_DO_EVENTS),
    Call<E, &E::InterruptMethod>(ZK_NETDIAL_METHOD_INTERRUPT),
    Call<E, &E::ListConnections>(ZK_NETDIAL_METHOD_LIST_CONNECTIONS),
    Call<E, &E::ListDevices>(ZK_NETDIAL_METHOD_LIST_DEVICES),
    Call<E, &E::ListEntries>(ZK_NETDIAL_METHOD_LIST_ENTRIES),
    Call<E, &E::DialWithDialog>(ZK_NETDIAL_METHOD_DIAL_WITH_DIALOG),
};

const EventBinding kEvents[] = {
    {kNetDialActiveConnection, ZK_NETDIAL_EVENT_ACTIVE_CONNECTION},
    {kNetDialDeviceFound, ZK_NETDIAL_EVENT_DEVICE_FOUND},
    {kNetDialError, ZK_NETDIAL_EVENT_ERROR},
    {kNetDialEntryFound, ZK_NETDIAL_EVENT_ENTRY_FOUND},
    {kNetDialStatus, ZK_NETDIAL_EVENT_DIAL_STATUS},
};

}  // namespace
}  // namespace zentrik::netdial

ZENTRIK_EXPORT_COMPONENT(NetDial, zentrik::netdial::NetDialComponentEngine,
                         zentrik::netdial::kProperties, zentrik::netdial::kMethods,
                         zentrik::netdial::kEvents, zentrik::StaticKind::kSockets)
