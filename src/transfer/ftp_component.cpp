// FTP: the table that binds the component's ids to its engine.
#include "framework/component_object.h"
#include "transfer/ftp/ftp_engine.h"
#include "transport/tcp_rows.h"
#include "zentrik/ftp.h"

namespace zentrik {
namespace {

using E = FtpEngine;
using A = FtpAction;

std::string LastReply(E& e) { return e.reply(); }
bool Connected(E& e) { return e.IsConnected(); }

const Property<E> kProperties[] = {
    TextProp<E, &E::account, &E::account>(ZK_FTP_PROP_ACCOUNT),
    TextProp<E, kNoSetter, &E::SetCommand>(ZK_FTP_PROP_COMMAND),
    BoolProp<E, &Connected, &E::SetConnectedProperty>(ZK_FTP_PROP_CONNECTED),
    IntProp<E, &E::entry_count>(ZK_FTP_PROP_DIR_ENTRY_COUNT),
    List<E, &E::entry_count>(TextProp<E, &E::EntryLine>(ZK_FTP_PROP_DIR_ENTRY_LINE)),
    List<E, &E::entry_count>(TextProp<E, &E::EntryName>(ZK_FTP_PROP_DIR_ENTRY_FILE_NAME)),
    List<E, &E::entry_count>(Int64Prop<E, &E::EntrySize>(ZK_FTP_PROP_DIR_ENTRY_FILE_SIZE)),
    List<E, &E::entry_count>(TextProp<E, &E::EntryTime>(ZK_FTP_PROP_DIR_ENTRY_FILE_TIME)),
    List<E, &E::entry_count>(BoolProp<E, &E::EntryIsDir>(ZK_FTP_PROP_DIR_ENTRY_IS_DIR)),
    BoolProp<E, &E::FileExists>(ZK_FTP_PROP_FILE_EXISTS),
    Int64Prop<E, &E::FileSize>(ZK_FTP_PROP_FILE_SIZE),
    TextProp<E, &E::FileTime>(ZK_FTP_PROP_FILE_TIME),
    FirewallAutoDetectProp<E>(ZK_FTP_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_FTP_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_FTP_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_FTP_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_FTP_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_FTP_PROP_FIREWALL_USER),
    BoolProp<E, &E::idle>(ZK_FTP_PROP_IDLE),
    TextProp<E, &LastReply>(ZK_FTP_PROP_LAST_REPLY),
    SplitFileNameProp<E, &E::GetLocalFile, &E::SetLocalFile>(ZK_FTP_PROP_LOCAL_FILE),
    LocalHostProp<E>(ZK_FTP_PROP_LOCAL_HOST),
    BoolProp<E, &E::overwrite, &E::overwrite>(ZK_FTP_PROP_OVERWRITE),
    BoolProp<E, &E::passive, &E::passive>(ZK_FTP_PROP_PASSIVE),
    TextProp<E, &E::password, &E::password>(ZK_FTP_PROP_PASSWORD),
    TextProp<E, &E::remote_file, &E::remote_file>(ZK_FTP_PROP_REMOTE_FILE),
    RemoteHostProp<E>(ZK_FTP_PROP_REMOTE_HOST),
    TextProp<E, &E::GetRemotePath, &E::SetRemotePath>(ZK_FTP_PROP_REMOTE_PATH),
    RemotePortProp<E>(ZK_FTP_PROP_REMOTE_PORT),
    TextProp<E, &E::start_byte_text, &E::start_byte_text>(ZK_FTP_PROP_START_BYTE),
    TimeoutProp<E>(ZK_FTP_PROP_TIMEOUT),
    IntProp<E, &E::transfer_mode, &E::SetTransferMode>(ZK_FTP_PROP_TRANSFER_MODE),
    TextProp<E, &E::user, &E::user>(ZK_FTP_PROP_USER),
};

const Method<E> kMethods[] = {
    Call<E, &E::Run<A::kAbort>>(ZK_FTP_METHOD_ABORT),
    Call<E, &E::Run<A::kAppend>>(ZK_FTP_METHOD_APPEND),
    ConfigMethod<E>(ZK_FTP_METHOD_CONFIG),
    Call<E, &E::DeleteFile>(ZK_FTP_METHOD_DELETE_FILE),
    Call<E, &E::DoEvents>(ZK_FTP_METHOD_DO_EVENTS),
    Call<E, &E::Run<A::kDownload>>(ZK_FTP_METHOD_DOWNLOAD),
    Call<E, &E::Run<A::kInterrupt>>(ZK_FTP_METHOD_INTERRUPT),
    Call<E, &E::Run<A::kNameList>>(ZK_FTP_METHOD_LIST_DIRECTORY),
    Call<E, &E::Run<A::kLongList>>(ZK_FTP_METHOD_LIST_DIRECTORY_LONG),
    Call<E, &E::Run<A::kLogoff>>(ZK_FTP_METHOD_LOGOFF),
    Call<E, &E::Run<A::kLogon>>(ZK_FTP_METHOD_LOGON),
    Call<E, &E::MakeDirectory>(ZK_FTP_METHOD_MAKE_DIRECTORY),
    Call<E, &E::RemoveDirectory>(ZK_FTP_METHOD_REMOVE_DIRECTORY),
    Call<E, &E::RenameFile>(ZK_FTP_METHOD_RENAME_FILE),
    Call<E, &E::Run<A::kStoreUnique>>(ZK_FTP_METHOD_STORE_UNIQUE),
    Call<E, &E::Run<A::kUpload>>(ZK_FTP_METHOD_UPLOAD),
};

const EventBinding kEvents[] = {
    {E::kConnectionStatus, ZK_FTP_EVENT_CONNECTION_STATUS},
    {E::kDirectoryEntry, ZK_FTP_EVENT_DIRECTORY_ENTRY},
    {E::kTransferEnded, ZK_FTP_EVENT_TRANSFER_ENDED},
    {E::kError, ZK_FTP_EVENT_ERROR},
    {E::kProtocolTrace, ZK_FTP_EVENT_PROTOCOL_TRACE},
    {E::kTransferStarted, ZK_FTP_EVENT_TRANSFER_STARTED},
    {E::kTransferProgress, ZK_FTP_EVENT_TRANSFER_PROGRESS},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(FTP, zentrik::FtpEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)
