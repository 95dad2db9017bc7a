// The Whois client: one query line to a Whois server, whose answer ends when it closes. When
// no server is named, a default server is asked first for the registrar's server.
#pragma once

#include <string>
#include <string_view>

#include "transport/tcp_client.h"

namespace zentrik::whois {

enum WhoisCode : int { kNoRegistrar = 125 };

class WhoisEngine : public TcpClient {
 public:
  /// The events of the engine, by meaning.
  enum Event { kConnected = 1, kConnectionStatus, kDisconnected, kError };

  WhoisEngine();

  /// Looks the domain up and leaves the answer in DomainInfo; an empty domain ends any
  /// running wait and closes the connection.
  int Query(std::string_view domain);

  const std::string& server() const { return server_; }
  void set_server(std::string_view text) { server_.assign(text); }
  const std::string& default_server() const { return default_server_; }
  void set_default_server(std::string_view text) { default_server_.assign(text); }
  const std::string& domain_info() const { return domain_info_; }
  bool IsIdle() const { return !IsConnected(); }

  int DoEvents() {
    WaitStep();
    return 0;
  }
  int InterruptMethod() {
    Interrupt();
    return 0;
  }

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;
  int OnDataIn(std::string_view bytes, bool line_complete) override;

 private:
  // Connects to `host`, sends `line` and waits until the server closes.
  int Ask(std::string_view host, const std::string& line);
  void TakeReferral(std::string_view line);

  std::string server_;
  std::string default_server_;
  std::string domain_;
  std::string domain_info_;
  bool answer_lost_ = false;    // a piece of the answer could not be kept
  bool skipping_rest_ = false;  // the default server named the registrar: the rest is not kept
};

}  // namespace zentrik::whois
