// What the connections report, raised as the server's events, and the server's settings.
#include <string>

#include "framework/config_table.h"
#include "transport/tcp_server.h"
#include "transport/tcp_server_connection.h"

namespace zentrik {

// A connection refused before Connected was raised goes without an event and without touching the
// count. The event comes before the removal, so a handler can still read the client's properties
// by id. That handler may disconnect the client itself, so the last step goes by id and not by c.
void TcpServer::OnConnectionDisconnected(int id, int code) {
  TcpServerConnection* c = Find(id);
  if (c && c->reported()) {
    if (connection_count_ > 0) --connection_count_;
    std::string description = "OK";
    if (code != 0) {
      // A separate table object looks up the text, leaving the server's own last error as it was.
      EngineBase table;
      table.SetErrorFromTable(code);
      description = table.last_error_text();
    }
    Raise(kEventDisconnected,
          {EventArg::Int(id), EventArg::Int(code), EventArg::Text(description)});
  }
  RemoveConnection(id);
}

// The result of the event goes back to the connection that delivered the data.
int TcpServer::OnConnectionData(int id, std::string_view bytes, bool line_complete) {
  return Raise(kEventDataIn,
               {EventArg::Int(id), EventArg::Bytes(bytes), EventArg::Bool(line_complete)});
}

void TcpServer::OnConnectionReadyToSend(int id) { Raise(kEventReadyToSend, {EventArg::Int(id)}); }

// Gives ids in rising order with single spaces, such as "1 3 7", or an empty text when there are
// none.
std::string TcpServer::ConnectionList() const {
  std::string list;
  for (int id = 1; id <= highest_slot_; ++id) {
    const TcpServerConnection* c = Find(id);
    if (!c || !(c->IsConnected() || c->in_use() > 0)) continue;
    if (!list.empty()) list += ' ';
    list += std::to_string(id);
  }
  return list;
}

struct TcpServer::Settings {
  static int MaxConnections(TcpServer& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, e.map_.size());
    return e.SetMaxConnections(ParseDecimal(r.value));
  }
  // The index is the connection id. This reads socket(), the handle now attached, not
  // accepted_socket(), which is kept until destruction. An id without a connection answers 0, and
  // writing gives -1.
  static int ClientSocketHandle(TcpServer& e, ConfigRequest& r, ConfigAnswer& a) {
    if (!r.is_query) return -1;
    const TcpServerConnection* c = e.Find(r.index);
    return e.AnswerInt(a, c ? static_cast<int32_t>(c->socket()) : 0);
  }
  // Sent as text because the value is unsigned 32-bit and may exceed what a signed int holds. The
  // counter starts at 0xFFFFFF and is raised before use, so the first client gets 16777216. Accept
  // skips 0 on wrap-around, so 0 means no connection.
  static int ConnectionUid(TcpServer& e, ConfigRequest& r, ConfigAnswer& a) {
    if (!r.is_query) return -1;
    const TcpServerConnection* c = e.Find(r.index);
    return e.AnswerText(a, std::to_string(c ? c->uid() : 0u));
  }
  // Unlike the two settings above, a write is accepted with 0 and ignored.
  static int ConnectionList(TcpServer& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? e.AnswerText(a, e.ConnectionList()) : 0;
  }
};

// The table is built once and shared by all servers, so its entries hold no server's state; each
// handler gets the server as an argument.
int TcpServer::Config(ConfigRequest& request, ConfigAnswer& answer) {
  static const Setting<TcpServer> kSettings[] = {
      {"MaxConnections", &Settings::MaxConnections},
      // For new connections only: the listening socket keeps the system's sizes.
      IntSetting<TcpServer, &TcpServer::connection_in_buffer_>("InBufferSize"),
      IntSetting<TcpServer, &TcpServer::connection_out_buffer_>("OutBufferSize"),
      {"ClientSocketHandle", &Settings::ClientSocketHandle},
      {"ConnectionUID", &Settings::ConnectionUid},
      BoolSetting<TcpServer, &TcpServer::bind_exclusively_>("BindExclusively"),
      {"ConnectionList", &Settings::ConnectionList},
      BoolSetting<TcpServer, &TcpServer::no_delay_>("TcpNoDelay"),
  };
  return RunSettings(*this, kSettings, request, answer,
                     [&] { return SocketEngine::Config(request, answer); });
}

}  // namespace zentrik
