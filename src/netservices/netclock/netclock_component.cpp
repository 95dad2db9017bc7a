// NetClock: the table that binds the component's ids to the time client.
#include "framework/component_object.h"
#include "netservices/netclock/netclock_engine.h"
#include "transport/tcp_rows.h"
#include "zentrik/netclock.h"

namespace zentrik::netclock {
namespace {

constexpr int kDefaultTimeout = 60;
constexpr char kDefaultTimeServer[] = "time.nist.gov";

// Adds the component's defaults to the engine. Init comes first because it resets the port and
// protocol that the later calls build on.
class NetClockComponentEngine : public NetClockEngine {
 public:
  NetClockComponentEngine() {
    Init();
    SetProtocol(0);
    SetTimeout(kDefaultTimeout);
    SetTimeServer(kDefaultTimeServer);
  }
};

using E = NetClockComponentEngine;

// Protocol also writes the port: 0 sets 37 and 1 sets 123. A caller who wants another ServerPort
// must therefore set it after Protocol. ServerTime, LocalTime and Idle are bound to a getter
// alone, as they report the state of an exchange.
const Property<E> kProperties[] = {
    BoolProp<E, &E::IsIdle>(ZK_NETCLOCK_PROP_IDLE),
    TextProp<E, &E::GetLocalHost, &E::SetLocalHost>(ZK_NETCLOCK_PROP_LOCAL_HOST),
    TextProp<E, &E::local_time>(ZK_NETCLOCK_PROP_LOCAL_TIME),
    IntProp<E, &E::protocol, &E::SetProtocol>(ZK_NETCLOCK_PROP_PROTOCOL),
    TextProp<E, &E::server_time>(ZK_NETCLOCK_PROP_SERVER_TIME),
    TimeoutProp<E>(ZK_NETCLOCK_PROP_TIMEOUT),
    IntProp<E, &E::GetRemotePort, &E::SetRemotePort>(ZK_NETCLOCK_PROP_SERVER_PORT),
    TextProp<E, &E::time_server, &E::SetTimeServer>(ZK_NETCLOCK_PROP_TIME_SERVER),
};

// GetTime and SetClientTime each run a full exchange before they return; Interrupt is the way to
// ask a waiting one to stop.
const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_NETCLOCK_METHOD_CONFIG),
    Call<E, &E::DoEvents>(ZK_NETCLOCK_METHOD_DO_EVENTS),
    Call<E, &E::SetClientTime>(ZK_NETCLOCK_METHOD_SET_CLIENT_TIME),
    Call<E, &E::GetTime>(ZK_NETCLOCK_METHOD_GET_TIME),
    Call<E, &E::InterruptMethod>(ZK_NETCLOCK_METHOD_INTERRUPT),
};

const EventBinding kEvents[] = {
    {kNetClockEventError, ZK_NETCLOCK_EVENT_ERROR},
};

}  // namespace
}  // namespace zentrik::netclock

ZENTRIK_EXPORT_COMPONENT(NetClock, zentrik::netclock::NetClockComponentEngine,
                         zentrik::netclock::kProperties, zentrik::netclock::kMethods,
                         zentrik::netclock::kEvents, zentrik::StaticKind::kSockets)
