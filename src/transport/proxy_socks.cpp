// SOCKS4 and SOCKS5 tunnels.
#include <string>

#include "transport/proxy_negotiation.h"
#include "transport/proxy_requests.h"

namespace zentrik {
namespace {

constexpr std::size_t kSocks4AnswerLength = 8;
constexpr std::size_t kSocks5ShortAnswer = 10;
constexpr std::size_t kMaxSocks5Name = 255;

enum Socks4Answer : unsigned char { kGranted = 90, kRejected = 91, kNoIdentd = 92, kBadUser = 93 };
enum Socks5Method : unsigned char { kNoLogin = 0, kLogin = 2, kNoMethod = 255 };

unsigned Byte(const std::string& reply, std::size_t at) {
  return static_cast<unsigned char>(reply[at]);
}

std::string UnknownError(unsigned value) {
  return "unknown firewall error: " + std::to_string(value);
}

std::string Socks5AnswerText(unsigned answer) {
  static constexpr const char* kTexts[] = {
      nullptr,
      "general SOCKS server failure",
      "connection not allowed by ruleset",
      "network unreachable",
      "host unreachable",
      "connection refused",
      "TTL expired",
      "command not supported",
      "address type not supported",
  };
  if (answer >= 1 && answer < std::size(kTexts)) return kTexts[answer];
  return UnknownError(answer);
}

}  // namespace

void ProxyNegotiation::StartSocks4() {
  uint32_t address = 0;
  if (!ResolveRemote(&address)) return;
  const std::string request = Socks4Request(link_.ProxyTargetPort(), address, user_);
  if (link_.SendToProxy(request) != 0) Fail({});
}

void ProxyNegotiation::OnSocks4Data() {
  if (pending().size() < kSocks4AnswerLength) return;
  switch (const unsigned answer = Byte(pending(), 1)) {
    case kGranted:
      return Succeed(kSocks4AnswerLength);
    case kRejected:
      return Fail("firewall request rejected or failed");
    case kNoIdentd:
      return Fail("firewall request rejected because identd is not available");
    case kBadUser:
      return Fail("firewall request rejected because identd reports different user");
    default:
      return Fail(UnknownError(answer));
  }
}

void ProxyNegotiation::StartSocks5() {
  if (link_.SendToProxy(Socks5Greeting(user_, password_)) != 0) return Fail({});
  set_step(SocksStep::kGreeting);
}

void ProxyNegotiation::SendSocks5Connect() {
  const std::string_view host = link_.ProxyTargetHost();
  std::string request;
  if (!host.empty() && host.front() == '*') {
    // A leading asterisk hands the name to the proxy to resolve.
    const std::string_view name = host.substr(1);
    if (name.size() > kMaxSocks5Name) return Fail("The RemoteHost name is too long for SOCKS5.");
    request = Socks5ConnectName(name, link_.ProxyTargetPort());
  } else {
    uint32_t address = 0;
    if (!ResolveRemote(&address)) return;
    request = Socks5ConnectAddress(address, link_.ProxyTargetPort());
  }
  link_.SendToProxy(request);
  set_step(SocksStep::kConnect);
}

void ProxyNegotiation::OnSocks5Data() {
  std::string& reply = pending();
  while (link_.ProxyNegotiating() && reply.size() >= 2) {
    switch (socks_step()) {
      case SocksStep::kGreeting:
        switch (Byte(reply, 1)) {
          case kNoLogin:
            reply.erase(0, 2);
            SendSocks5Connect();
            break;
          case kLogin:
            link_.SendToProxy(Socks5Login(user_, password_));
            set_step(SocksStep::kLogin);
            reply.erase(0, 2);
            break;
          case kNoMethod:
            return Fail("no acceptable firewall authentication methods");
          default:
            return Fail("unknown firewall authentication method");
        }
        break;
      case SocksStep::kLogin:
        if (reply[1] != 0)
          return Fail("firewall authentication failed: " +
                      std::to_string(static_cast<signed char>(reply[1])));
        reply.clear();
        SendSocks5Connect();
        return;
      case SocksStep::kConnect: {
        const unsigned answer = Byte(reply, 1);
        if (answer != 0) {
          if (reply.size() < kSocks5ShortAnswer) return;
          return Fail(Socks5AnswerText(answer));
        }
        // The whole answer is consumed, whatever the length of its address.
        const std::size_t length = Socks5AnswerLength(reply);
        if (length == 0 || reply.size() < length) return;
        return Succeed(length);
      }
      default:
        return;
    }
  }
}

}  // namespace zentrik
