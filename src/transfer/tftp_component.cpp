// TFTP: the table that binds the component's ids to its engine.
#include "framework/component_object.h"
#include "transfer/tftp/tftp_engine.h"
#include "zentrik/tftp.h"

namespace zentrik {
namespace {

using E = TftpEngine;

const Property<E> kProperties[] = {
    BoolProp<E, &E::idle>(ZK_TFTP_PROP_IDLE),
    SplitFileNameProp<E, &E::GetLocalFile, &E::SetLocalFile>(ZK_TFTP_PROP_LOCAL_FILE),
    TextProp<E, &E::GetLocalHost, &E::SetLocalHost>(ZK_TFTP_PROP_LOCAL_HOST),
    IntProp<E, &E::max_retransmits, &E::max_retransmits>(ZK_TFTP_PROP_MAX_RETRANSMITS),
    TextProp<E, &E::remote_file, &E::remote_file>(ZK_TFTP_PROP_REMOTE_FILE),
    IntProp<E, &E::retransmit_timeout, &E::retransmit_timeout>(ZK_TFTP_PROP_RETRANSMIT_TIMEOUT),
    IntProp<E, &E::remote_port_setting, &E::SetRemotePortSetting>(ZK_TFTP_PROP_REMOTE_PORT),
    TextProp<E, &E::GetRemoteHost, &E::SetRemoteHost>(ZK_TFTP_PROP_REMOTE_HOST),
    IntProp<E, &E::GetTimeout, &E::SetTimeout>(ZK_TFTP_PROP_TIMEOUT),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_TFTP_METHOD_CONFIG),
    Call<E, &E::DoEvents>(ZK_TFTP_METHOD_DO_EVENTS),
    Call<E, &E::GetFile>(ZK_TFTP_METHOD_GET_FILE),
    Call<E, &E::InterruptTransfer>(ZK_TFTP_METHOD_INTERRUPT),
    Call<E, &E::PutFile>(ZK_TFTP_METHOD_PUT_FILE),
};

const EventBinding kEvents[] = {
    {E::kTransferEnded, ZK_TFTP_EVENT_TRANSFER_ENDED},
    {kDatagramError, ZK_TFTP_EVENT_ERROR},
    {E::kTransferStarted, ZK_TFTP_EVENT_TRANSFER_STARTED},
    {E::kTransferProgress, ZK_TFTP_EVENT_TRANSFER_PROGRESS},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(TFTP, zentrik::TftpEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)
