#pragma once
// The listening engine behind RUDadere: it accepts clients into numbered slots (1 and up)
// and runs each as a TcpServerConnection. Every accepted socket reports to the server's one
// hidden window; the server hands each message to its connection. A connection that closes
// while a call runs inside it is destroyed once that call has returned.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/method_args.h"
#include "transport/connection_map.h"
#include "transport/socket_engine.h"

namespace zentrik {

class TcpServerConnection;

class TcpServer : public SocketEngine {
 public:
  // Event meanings; the component binds them to its ids.
  enum Event : int {
    kEventConnected = 1,          // id, code, text
    kEventConnectionRequest = 2,  // address, port, accept (by reference)
    kEventDataIn = 3,             // id, bytes, line complete
    kEventDisconnected = 4,       // id, code, text
    kEventError = 5,              // code, text
    kEventReadyToSend = 6,        // id
  };

  TcpServer();
  ~TcpServer() override;

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  // Listening.
  bool listening() const { return socket_ != platform::kNoSocket; }
  int SetListening(bool on);
  int SetMaxConnections(int count);
  int SetLocalPort(int port);
  int GetLocalPort();
  int SetLocalHost(std::string_view text) override;
  int Shutdown();
  int DoEvents();

  // Settings for new connections.
  int backlog() const { return backlog_; }
  void set_backlog(int v) { backlog_ = v; }
  int connection_count() const { return connection_count_; }
  const std::string& default_eol() const { return default_eol_; }
  void set_default_eol(std::string_view v) { default_eol_ = v; }
  int default_line_length() const { return default_line_length_; }
  int SetDefaultLineLength(int length);
  int default_line_mode() const { return default_line_mode_; }
  void set_default_line_mode(int v) { default_line_mode_ = v; }
  int default_timeout() const { return default_timeout_; }
  void set_default_timeout(int v) { default_timeout_ = v; }
  bool keep_alive() const { return keep_alive_; }
  void set_keep_alive(bool v) { keep_alive_ = v; }
  bool linger() const { return linger_; }
  void set_linger(bool v) { linger_ = v; }

  // Per connection, by id. Reads of an id without a connection answer 0 or an empty text;
  // writes return 432.
  bool HasConnection(int id) const { return Find(id) != nullptr; }
  bool AcceptDataOf(int id);
  int SetAcceptDataOf(int id, bool on);
  int BytesSentOf(int id);
  bool ConnectedOf(int id);
  int SetConnectedOf(int id, bool on);
  std::string ConnectionIdOf(int id);
  int SendOutgoingData(int id, std::string_view bytes);
  std::string EolOf(int id);
  int SetEolOf(int id, std::string_view eol);
  std::string LocalAddressOf(int id);
  int MaxLineLengthOf(int id);
  int SetMaxLineLengthOf(int id, int length);
  std::string RemoteHostOf(int id);
  int RemotePortOf(int id);
  bool LineModeOf(int id);
  int SetLineModeOf(int id, bool on);
  int TimeoutOf(int id);
  int SetTimeoutOf(int id, int seconds);

  // Methods.
  int DisconnectClient(int id) { return Disconnect(id, false); }
  int Disconnect(int id, bool stay_connected);
  int InterruptClient(int id);
  int SendBytes(int id, Bytes bytes) { return SendOutgoingData(id, bytes.data); }
  int SendLine(int id, std::string_view text);
  int SendFile(int id, std::string_view name);
  // One send as the connection's Timeout asks: waiting for the socket to take all, or not.
  int SendTo(int id, std::string_view bytes);

  // Reports of the connections.
  void OnConnectionDisconnected(int id, int code);
  int OnConnectionData(int id, std::string_view bytes, bool line_complete);
  void OnConnectionReadyToSend(int id);
  void RaiseError(int code, std::string_view text);
  // Called after every block of a waiting file send; does nothing.
  virtual void OnProgress(int /*id*/, int /*percent*/) {}

  TcpServerConnection* Find(int id) const;
  void RemoveConnection(int id);

 protected:
  bool WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) override;

 private:
  struct Settings;
  friend struct Settings;

  TcpServerConnection* Lookup(int id);  // also sets "Invalid ConnectionId" when none
  void Accept();
  bool ConfigureAccepted(TcpServerConnection& c, int id);
  int FindFreeSlot();
  void Reap();
  void SendFiles();
  void CloseListener();
  std::string ConnectionList() const;

  int local_port_ = 0;
  int backlog_ = 0x7FFFFFFF;
  int default_line_length_ = 2048;
  std::vector<std::unique_ptr<TcpServerConnection>> slots_;
  int highest_slot_ = 0;
  ConnectionMap map_;
  bool keep_alive_ = false;
  bool listening_set_ = false;
  bool linger_ = true;
  bool bind_exclusively_ = true;
  int reap_count_ = 0;
  uint32_t uid_counter_ = 0xFFFFFF;
  std::string default_eol_;
  int default_timeout_ = 0;
  int default_line_mode_ = 0;
  bool no_delay_ = false;
  int connection_in_buffer_ = 65536;
  int connection_out_buffer_ = 65536;
  bool sending_files_ = false;
  int connection_count_ = 0;
};

}  // namespace zentrik
