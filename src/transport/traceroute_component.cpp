// TraceRoute: the trace engine bound to the component's ids.
#include "framework/component_object.h"
#include "transport/traceroute_engine.h"
#include "zentrik/traceroute.h"

namespace zentrik {
namespace {

class TraceRouteComponentEngine : public TraceRouteEngine {
 public:
  TraceRouteComponentEngine() {
    // The setters below repeat the defaults that Init sets in its last steps, so they hold even
    // when the base Init fails and this one returns early. The hop timeout of 10 counts seconds,
    // because HopLimitMs multiplies by 1000 until a Config setting changes the unit.
    Init();
    SetMaxHops(64);
    SetHopTimeout(10);
    SetResolveNames(false);
    SetTimeout(60);
  }
};

using E = TraceRouteComponentEngine;
// RemoteHost is written through TraceTo, so setting it runs a whole trace before the assignment
// returns, and setting it empty ends a running one.
const Property<E> kProperties[] = {
    IntProp<E, &E::max_hops, &E::SetMaxHops>(ZK_TRACEROUTE_PROP_MAX_HOPS),
    IntProp<E, &E::hop_count>(ZK_TRACEROUTE_PROP_HOP_COUNT),
    List<E, &E::hop_count>(TextProp<E, &E::HopHostAddress>(ZK_TRACEROUTE_PROP_HOP_HOST_ADDRESS)),
    List<E, &E::hop_count>(TextProp<E, &E::HopHostName>(ZK_TRACEROUTE_PROP_HOP_HOST_NAME)),
    List<E, &E::hop_count>(IntProp<E, &E::HopTime>(ZK_TRACEROUTE_PROP_HOP_TIME)),
    IntProp<E, &E::hop_timeout, &E::SetHopTimeout>(ZK_TRACEROUTE_PROP_HOP_TIMEOUT),
    BoolProp<E, &E::Idle>(ZK_TRACEROUTE_PROP_IDLE),
    TextProp<E, &E::GetLocalHost, &E::SetLocalHost>(ZK_TRACEROUTE_PROP_LOCAL_HOST),
    TextProp<E, &E::GetRemoteHost, &E::TraceTo>(ZK_TRACEROUTE_PROP_REMOTE_HOST),
    BoolProp<E, &E::resolve_names, &E::SetResolveNames>(ZK_TRACEROUTE_PROP_RESOLVE_NAMES),
    IntProp<E, &E::GetTimeout, &E::SetTimeout>(ZK_TRACEROUTE_PROP_TIMEOUT),
};
// TraceTo returns only once the trace is over; a Hop handler runs inside it and can call
// InterruptTrace to end it.
const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_TRACEROUTE_METHOD_CONFIG),
    Call<E, &E::DoEvents>(ZK_TRACEROUTE_METHOD_DO_EVENTS),
    Call<E, &E::InterruptTrace>(ZK_TRACEROUTE_METHOD_INTERRUPT),
    Call<E, &E::TraceTo>(ZK_TRACEROUTE_METHOD_TRACE_TO),
};
// HopResolved can follow its Hop by several other hops, so its index argument ties the two
// together.
const EventBinding kEvents[] = {
    {kIcmpError, ZK_TRACEROUTE_EVENT_ERROR},
    {kTraceHop, ZK_TRACEROUTE_EVENT_HOP},
    {kTraceHopResolved, ZK_TRACEROUTE_EVENT_HOP_RESOLVED},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(TraceRoute, zentrik::TraceRouteComponentEngine, zentrik::kProperties,
                         zentrik::kMethods, zentrik::kEvents, zentrik::StaticKind::kIcmp)
