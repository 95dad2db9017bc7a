// Preparing the data connection before a transfer command: PASV or EPSV and a connect, or
// PORT or EPRT and a listener; and the upload pump that runs inside the reply wait.
#include <array>
#include <string>

#include "transfer/ftp/ftp_engine.h"
#include "transfer/ftp/ftp_reply_parser.h"

namespace zentrik {
namespace {

constexpr char kUnexpectedReply[] = "Unexpected server reply.";
constexpr int kUploadBlocksPerPass = 10;

int FirewallDefaultPort(int type) {
  if (type == 1 || type == 4 || type == 5) return 80;
  if (type == 2 || type == 3) return 1080;
  return 0;
}

}  // namespace

int FtpEngine::OpenDataChannel() {
  upload_may_flow_ = false;
  data_.SetConnected(false);
  data_.set_use_ipv6(use_ipv6());
  data_.ClearFailure();
  return passive ? OpenPassive() : OpenActive();
}

int FtpEngine::OpenActive() {
  const std::string argument_override = active_port_address_;
  data_.SetLocalHost(GetLocalHost());
  std::optional<platform::SocketAddress> server;
  platform::SocketAddress peer;
  if (!firewall().has_type() && platform::PeerAddress(socket(), &peer) == 0) server = peer;
  data_.SetExpectedPeer(server);
  if (const int code = data_.Listen(0, port_range_); code != 0) return code;
  std::string argument = argument_override;
  if (argument.empty()) {
    const int port = data_.GetListenPort();
    std::string local = GetLocalHost();
    if (UsesEprt()) {
      if (use_ipv6()) local = local.substr(0, local.find('%'));
      argument =
          "|" + std::to_string(use_ipv6() ? 2 : 1) + "|" + local + "|" + std::to_string(port) + "|";
    } else {
      for (char& c : local)
        if (c == '.') c = ',';
      argument = local + "," + std::to_string(port / 256) + "," + std::to_string(port % 256);
    }
  }
  return IssueCommand(UsesEprt() ? "EPRT" : "PORT", argument, false);
}

int FtpEngine::OpenPassive() {
  if (IsConnected()) data_.SetLocalHost(GetLocalHost());
  const bool epsv = UsesEpsv();
  if (const int code = IssueCommand(epsv ? "EPSV" : "PASV", {}, false); code != 0) return code;
  if (reply().compare(0, 2, "22") != 0) {
    RaiseError(kFtpProtocolError, kUnexpectedReply);
    return Fail(kFtpProtocolError, kUnexpectedReply);
  }
  // The data connection goes through the same proxy as the control connection.
  const int type = firewall().type();
  data_.SetFirewallType(type);
  data_.firewall().set_port(FirewallDefaultPort(type));
  if (type != 0) {
    if (const int code = data_.firewall().SetHost(firewall().GetHostText()); code != 0) return code;
    data_.firewall().set_port(firewall().port());
    data_.firewall().SetUser(firewall().user());
    data_.firewall().SetPassword(firewall().password());
  }
  const std::string_view rest =
      std::string_view(reply()).substr(std::min<size_t>(3, reply().size()));
  int code = 0;
  if (epsv) {
    std::string address;
    int port = 0;
    if (!ftp::ParseEpsvReply(rest, &address, &port))
      return Fail(kFtpProtocolError,
                  "FTP protocol error: invalid server response to EPSV command.");
    code = data_.SetRemoteHost(DataHost(address));
    if (code == 0) code = data_.SetRemotePort(port);
  } else {
    std::array<uint16_t, 6> n{};
    if (!ftp::ParsePasvReply(rest, &n)) {
      RaiseError(kFtpProtocolError, kUnexpectedReply);
      return Fail(kFtpProtocolError, kUnexpectedReply);
    }
    code = data_.SetRemoteHost(DataHost(std::to_string(n[0]) + "." + std::to_string(n[1]) + "." +
                                        std::to_string(n[2]) + "." + std::to_string(n[3])));
    if (code == 0) code = data_.SetRemotePort(n[4] * 256 + n[5]);
  }
  if (code != 0) return code;
  return ConnectPassive();
}

// The data connection goes to the server the control connection reached, never to a third
// host that a reply names: an address in the reply is taken only when it is that same one.
std::string FtpEngine::DataHost(const std::string& named) {
  const std::string peer = GetRemoteHost();
  return named == peer ? named : peer;
}

int FtpEngine::ConnectPassive() {
  if (const int first = data_.SetConnected(true); first != 0) {
    RaiseError(first,
               "Could not open a connection bound to a specific interface, trying INADDR_ANY");
    int code = data_.SetLocalHost({});
    if (code == 0) code = data_.SetConnected(true);
    if (code != 0) {
      mutable_error_text() = data_.last_error_text();
      return code;
    }
  }
  if (!block_connect_on_pasv_) return 0;
  while (!data_.IsConnected()) {
    // A refused connect fails at once rather than waiting out the time-out.
    if (data_.connect_code() != 0) return data_.connect_code();
    if (!data_.socket_open()) return kInterrupted;
    if (!WaitStep(10, window())) return kInterrupted;
  }
  return 0;
}

int FtpEngine::PumpUpload() {
  upload_pending_ = false;
  if (data_.failure_code() != 0) return data_.ReportFailure();
  // The server takes the file only once it has the transfer command and has said so: bytes
  // sent earlier (to a server that connects at PORT, say) would be lost or refused.
  if (!upload_may_flow_) return 0;
  for (int i = 0; i < kUploadBlocksPerPass; ++i) {
    const int code = data_.SendNextBlock();
    if (code == -1 || code == platform::kSockWouldBlock) return 0;
    if (code != 0) return code;
  }
  // The socket took every block: the next pass need not wait for a notification.
  upload_pending_ = data_.uploading();
  return 0;
}

}  // namespace zentrik
