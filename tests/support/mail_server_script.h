#pragma once
// Scripts of a mail server for the scripted peer: the greeting, the transaction, and a data
// step that keeps whatever arrives up to the end-of-data line.

#include <memory>
#include <string>

#include "support/scripted_peer.h"

namespace zentrik::test {

inline ScriptedPeer& GreetMail(ScriptedPeer& peer, const std::string& hello = "client.test") {
  return peer.Send("220 mail ready\r\n").Expect("EHLO " + hello + "\r\n").Send("250 ok\r\n");
}

// RSET, MAIL, one RCPT, DATA; then the data is collected into *data and accepted.
inline ScriptedPeer& AcceptMail(ScriptedPeer& peer, const std::string& from, const std::string& to,
                                std::shared_ptr<std::string> data) {
  peer.Expect("RSET\r\n").Send("250 ok\r\n");
  peer.Expect("MAIL FROM: <" + from + ">\r\n").Send("250 ok\r\n");
  peer.Expect("RCPT TO:<" + to + ">\r\n").Send("250 ok\r\n");
  peer.Expect("DATA\r\n").Send("354 go\r\n");
  peer.Do([data](TestSocket& s) {
    char buffer[65536];
    while (data->size() < 5 || data->compare(data->size() - 5, 5, "\r\n.\r\n") != 0) {
      const long n = s.Receive(buffer, sizeof buffer);
      if (n <= 0) return;
      data->append(buffer, static_cast<size_t>(n));
    }
  });
  return peer.Send("250 accepted\r\n");
}

inline ScriptedPeer& QuitMail(ScriptedPeer& peer) {
  return peer.Expect("QUIT\r\n").Send("221 bye\r\n").ExpectClose();
}

}  // namespace zentrik::test
