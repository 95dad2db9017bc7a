// Rexec: the table that binds the component's ids to its engine.
#include "framework/component_object.h"
#include "transfer/rcmd/rexec_rows.h"
#include "zentrik/rexec.h"

namespace zentrik {
namespace {

using E = RexecEngine;

const Property<E> kProperties[] = {
    ZENTRIK_RCMD_COMMON_PROPERTIES(REXEC),
    TextProp<E, &E::GetRemoteHost, &E::SetRemoteHost>(ZK_REXEC_PROP_REMOTE_HOST),
    TextProp<E, &rcmd_rows::SecondUser<E>, &rcmd_rows::SetSecondUser<E>>(
        ZK_REXEC_PROP_REMOTE_PASSWORD),
    TextProp<E, &rcmd_rows::FirstUser<E>, &rcmd_rows::SetFirstUser<E>>(ZK_REXEC_PROP_REMOTE_USER),
};

const Method<E> kMethods[] = {ZENTRIK_RCMD_METHODS(REXEC)};
const EventBinding kEvents[] = {ZENTRIK_RCMD_EVENTS(REXEC)};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(Rexec, zentrik::RexecEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)
