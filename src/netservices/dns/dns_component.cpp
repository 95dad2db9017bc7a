// DNS: the table that binds the component's ids to the DNS engine.
#include "framework/component_object.h"
#include "netservices/dns/dns_engine.h"
#include "transport/tcp_rows.h"
#include "zentrik/dns.h"

namespace zentrik::dns {
namespace {

constexpr int kDefaultTimeout = 60;

class DnsComponentEngine : public DnsEngine {
 public:
  DnsComponentEngine() {
    set_recursive(true);
    ResetRecords();
    Init();
    // Connected to the server, so that only its datagrams arrive.
    SetUseConnection(true);
    SetTimeout(kDefaultTimeout);
  }
};

using E = DnsComponentEngine;

const Property<E> kProperties[] = {
    IntProp<E, &E::GetRemotePort, &E::SetRemotePort>(ZK_DNS_PROP_DNS_PORT),
    TextProp<E, &E::dns_server, &E::SetDnsServer>(ZK_DNS_PROP_DNS_SERVER),
    BoolProp<E, &E::IsIdle>(ZK_DNS_PROP_IDLE),
    TextProp<E, &E::GetLocalHost, &E::SetLocalHost>(ZK_DNS_PROP_LOCAL_HOST),
    IntProp<E, &E::query_type, &E::set_query_type>(ZK_DNS_PROP_QUERY_TYPE),
    IntProp<E, &E::RecordCount>(ZK_DNS_PROP_RECORD_COUNT),
    List<E, &E::ValidRecordCount>(TextProp<E, &E::RecordDomain>(ZK_DNS_PROP_RECORD_DOMAIN)),
    List<E, &E::ValidRecordCount>(IntProp<E, &E::FieldCount>(ZK_DNS_PROP_FIELD_COUNT)),
    List<E, &E::ValidRecordCount>(
        IntProp<E, &E::field_index, &E::SetFieldIndex>(ZK_DNS_PROP_FIELD_INDEX)),
    List<E, &E::ValidRecordCount>(TextProp<E, &E::FieldName>(ZK_DNS_PROP_FIELD_NAME)),
    List<E, &E::ValidRecordCount>(BytesProp<E, &E::FieldValue>(ZK_DNS_PROP_FIELD_VALUE)),
    List<E, &E::ValidRecordCount>(BytesProp<E, &E::RecordData>(ZK_DNS_PROP_RECORD_DATA)),
    List<E, &E::ValidRecordCount>(IntProp<E, &E::RecordType>(ZK_DNS_PROP_RECORD_TYPE)),
    List<E, &E::ValidRecordCount>(TextProp<E, &E::RecordTypeName>(ZK_DNS_PROP_RECORD_TYPE_NAME)),
    List<E, &E::ValidRecordCount>(IntProp<E, &E::RecordTtl>(ZK_DNS_PROP_RECORD_TTL)),
    IntProp<E, &E::record_source, &E::SetRecordSource>(ZK_DNS_PROP_RECORD_SOURCE),
    BoolProp<E, &E::recursive, &E::set_recursive>(ZK_DNS_PROP_RECURSIVE),
    IntProp<E, &E::query_id, &E::set_query_id>(ZK_DNS_PROP_QUERY_ID),
    TextProp<E, &E::status_text>(ZK_DNS_PROP_STATUS_TEXT),
    IntProp<E, &E::status_code>(ZK_DNS_PROP_STATUS_CODE),
    TimeoutProp<E>(ZK_DNS_PROP_TIMEOUT),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_DNS_METHOD_CONFIG),
    Call<E, &E::DoEvents>(ZK_DNS_METHOD_DO_EVENTS),
    Call<E, &E::GetFieldValue>(ZK_DNS_METHOD_GET_FIELD_VALUE),
    Call<E, &E::InterruptMethod>(ZK_DNS_METHOD_INTERRUPT),
    Call<E, &E::Query>(ZK_DNS_METHOD_QUERY),
};

const EventBinding kEvents[] = {
    {kDnsEventError, ZK_DNS_EVENT_ERROR},
    {kDnsEventResponse, ZK_DNS_EVENT_RESPONSE},
};

}  // namespace
}  // namespace zentrik::dns

ZENTRIK_EXPORT_COMPONENT(DNS, zentrik::dns::DnsComponentEngine, zentrik::dns::kProperties,
                         zentrik::dns::kMethods, zentrik::dns::kEvents,
                         zentrik::StaticKind::kIpHelperSockets)
