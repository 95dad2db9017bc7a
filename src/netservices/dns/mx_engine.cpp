#include "netservices/dns/mx_engine.h"

#include "netservices/dns/dns_codes.h"
#include "netservices/dns/dns_query.h"
#include "netservices/dns/dns_reply.h"
#include "netservices/dns/dns_server_discovery.h"
#include "platform/clock.h"

namespace zentrik::dns {
namespace {
constexpr int kDnsPort = 53;
}  // namespace

MxEngine::MxEngine() = default;

int MxEngine::Init() {
  if (!UdpSocket::Init()) return 0;
  SetRemotePort(kDnsPort);
  set_query_id(static_cast<int>(platform::TickCount64()));
  dns_server_ = DiscoverDnsServer();
  return 1;
}

int MxEngine::SetDnsServer(std::string_view text) {
  if (text.empty() || text == dns_server_) return 0;
  if (const int code = SetRemoteHost(text); code != 0) return code;
  dns_server_ = GetRemoteHost();
  return 0;
}

void MxEngine::StartQuery() {
  ++generation_;
  reply_lost_ = false;
}

int MxEngine::SendQuery(std::string_view message) {
  if (dns_server_.empty()) return Fail(kDnsNoServer, kTextNoServer);
  if (dns_server_ != GetRemoteHost()) {
    if (const int code = SetRemoteHost(dns_server_); code != 0) return code;
    dns_server_ = GetRemoteHost();
  }
  if (!IsActive()) {
    if (const int code = SetActive(true); code != 0) return code;
  }
  // A query asked from inside the previous reply's event keeps the socket that reply closes.
  close_pending_ = false;
  if (const int code = Send(message); code != 0) return code;
  sent_id_ = static_cast<uint16_t>(query_id_);
  query_id_ = (query_id_ + 1) & 0x7FFF;
  return 0;
}

int MxEngine::Resolve(std::string_view text) {
  ClearInterrupt();
  StartQuery();
  mail_server_.clear();
  mx_status_.clear();
  query_text_.assign(text);
  if (text.empty()) {
    SetActive(false);
    return 0;
  }
  std::string message;
  if (const int code = BuildMxQuery(message, static_cast<uint16_t>(query_id_), text); code != 0) {
    ClearError();  // the refusal has no text of its own; an older one would mislead
    return code;
  }
  if (const int code = SendQuery(message); code != 0) return code;
  if (timeout_ms() == 0) return 0;
  return WaitForReply(false, [this] { return !mx_status_.empty(); });
}

bool MxEngine::IsAwaitedReply(std::string_view data, std::string_view source, int port) const {
  DnsHeader header;
  if (!ReadDnsHeader(data, header)) return false;
  return header.id == sent_id_ && port == GetRemotePort() && source == SourceText(RemoteAddress(0));
}

int MxEngine::FireDataIn(std::string_view data, std::string_view source, int port) {
  if (!IsAwaitedReply(data, source, port)) return 0;
  return OnReply(data);
}

int MxEngine::OnReply(std::string_view datagram) {
  MxAnswerWalker walker;
  walker.Start(datagram);
  const DnsHeader& header = walker.header();
  const uint64_t query = generation();
  auto report = [&](std::string_view exchange, int preference, uint32_t ttl, int status,
                    std::string_view text) {
    return Raise(
        kDnsEventResponse,
        {EventArg::Int(header.id), EventArg::Text(walker.domain()), EventArg::Text(exchange),
         EventArg::Int(preference), EventArg::Int(static_cast<int32_t>(ttl)), EventArg::Int(status),
         EventArg::Text(text), EventArg::Int(header.authoritative)});
  };
  // The status is set after the event, unless its handler has started another query.
  auto finish = [&](std::string_view status) {
    if (IsCurrent(query)) mx_status_.assign(status);
  };
  if (header.rcode != 0) {
    const int r = report({}, 0, 0, header.rcode, DnsRcodeText(header.rcode));
    finish(DnsRcodeText(header.rcode));
    return r;
  }
  if (header.ancount == 0) {
    const int r = report({}, 0, 0, kDnsNoRecords, kTextNoMailServers);
    finish(kTextNoMailServers);
    return r;
  }
  MxRecord record;
  int r = 0;
  while (r == 0 && walker.Next(record))
    r = report(record.exchange, record.preference, record.ttl, 0, kTextOk);
  if (IsCurrent(query)) mail_server_ = walker.best_exchange();
  finish(kTextOk);
  return r;
}

void MxEngine::FireError(int code, std::string_view text) {
  Raise(kDnsEventError, {EventArg::Int(code), EventArg::Text(text)});
}

}  // namespace zentrik::dns
