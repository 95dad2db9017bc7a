/*
 * Closes a mail connection without losing the error that led to it, and switches the receive
 * buffer to lines that end at LF.
 */
#include "mail/common/mail_connection.h"

namespace zentrik::mail {

void DropConnection(TcpClient& client) {
  if (!client.socket_open()) return;
  // Saved before the close and written back last, so that the close cannot replace the error the
  // caller reports.
  const std::string text = client.last_error_text();
  client.ChangeAcceptData(false);
  client.receive_buffer().Clear();
  client.SetConnected(false);
  client.mutable_error_text() = text;
}

void UseLfLines(TcpClient& client) {
  client.receive_buffer().set_split_any(false);
  client.receive_buffer().ClearPendingPartner();
  client.receive_buffer().SetEol("\n");
}

}  // namespace zentrik::mail
