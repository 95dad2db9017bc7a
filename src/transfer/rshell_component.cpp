// Rshell: the table that binds the component's ids to its engine.
#include "framework/component_object.h"
#include "transfer/rcmd/rexec_rows.h"
#include "zentrik/rshell.h"

namespace zentrik {
namespace {

using E = RshellEngine;

const Property<E> kProperties[] = {
    ZENTRIK_RCMD_COMMON_PROPERTIES(RSHELL),
    TextProp<E, &rcmd_rows::FirstUser<E>, &rcmd_rows::SetFirstUser<E>>(ZK_RSHELL_PROP_LOCAL_USER),
    TextProp<E, &E::GetRemoteHost, &E::SetRemoteHost>(ZK_RSHELL_PROP_REMOTE_HOST),
    TextProp<E, &rcmd_rows::SecondUser<E>, &E::SetRemoteUser>(ZK_RSHELL_PROP_REMOTE_USER),
};

const Method<E> kMethods[] = {ZENTRIK_RCMD_METHODS(RSHELL)};
const EventBinding kEvents[] = {ZENTRIK_RCMD_EVENTS(RSHELL)};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(Rshell, zentrik::RshellEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)
