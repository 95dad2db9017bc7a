// MX: the table that binds the component's ids to the MX engine.
#include "framework/component_object.h"
#include "netservices/dns/mx_engine.h"
#include "transport/tcp_rows.h"
#include "zentrik/mx.h"

namespace zentrik::dns {
namespace {

constexpr int kDefaultTimeout = 60;

class MxComponentEngine : public MxEngine {
 public:
  MxComponentEngine() {
    Init();
    SetTimeout(kDefaultTimeout);
  }
};

using E = MxComponentEngine;

const Property<E> kProperties[] = {
    IntProp<E, &E::GetRemotePort, &E::SetRemotePort>(ZK_MX_PROP_DNS_PORT),
    TextProp<E, &E::dns_server, &E::SetDnsServer>(ZK_MX_PROP_DNS_SERVER),
    BoolProp<E, &E::IsIdle>(ZK_MX_PROP_IDLE),
    TextProp<E, &E::GetLocalHost, &E::SetLocalHost>(ZK_MX_PROP_LOCAL_HOST),
    TextProp<E, &E::mail_server>(ZK_MX_PROP_MAIL_SERVER),
    IntProp<E, &E::query_id, &E::set_query_id>(ZK_MX_PROP_QUERY_ID),
    TextProp<E, &E::mx_status>(ZK_MX_PROP_STATUS_TEXT),
    TimeoutProp<E>(ZK_MX_PROP_TIMEOUT),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_MX_METHOD_CONFIG),
    Call<E, &E::DoEvents>(ZK_MX_METHOD_DO_EVENTS),
    Call<E, &E::InterruptMethod>(ZK_MX_METHOD_INTERRUPT),
    Call<E, &E::Resolve>(ZK_MX_METHOD_RESOLVE),
};

const EventBinding kEvents[] = {
    {kDnsEventError, ZK_MX_EVENT_ERROR},
    {kDnsEventResponse, ZK_MX_EVENT_RESPONSE},
};

}  // namespace
}  // namespace zentrik::dns

ZENTRIK_EXPORT_COMPONENT(MX, zentrik::dns::MxComponentEngine, zentrik::dns::kProperties,
                         zentrik::dns::kMethods, zentrik::dns::kEvents,
                         zentrik::StaticKind::kIpHelperSockets)
