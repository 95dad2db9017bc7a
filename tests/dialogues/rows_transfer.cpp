// The file transfer family's dialogues: FTP with its data connection, RCP, Telnet.
#include "dialogue.h"
#include "support/remote_shell_events.h"
#include "zentrik/ftp.h"
#include "zentrik/rcp.h"
#include "zentrik/telnet.h"

namespace zentrik::test::dialogue {
namespace {

using namespace std::string_literals;

const std::string kContent = "first line\r\nsecond\0line\r\nthird"s;

std::string PasvReply(uint16_t port) {
  return "227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + "," +
         std::to_string(port % 256) + ").\r\n";
}

Dialogue FtpDownload() {
  Dialogue d = Row(
      "ftp_download", ZK_TEST_ENTRY_POINTS(FTP),
      [](int id, int index) { return id % ZK_WIDE == ZK_FTP_EVENT_PROTOCOL_TRACE && index == 1; },
      ZK_FTP_METHOD_INTERRUPT);
  d.script = [](const Context& c) {
    return std::vector<Step>{Send("220 ready\r\n"),
                             Expect("USER anna\r\n"),
                             Send("331 password please\r\n"),
                             Expect("PASS s3cret\r\n"),
                             Send("230 logged on\r\n"),
                             Expect("SIZE f.bin\r\n"),
                             Send("213 " + std::to_string(kContent.size()) + "\r\n"),
                             Expect("PASV\r\n"),
                             Send(PasvReply(c.data_port)),
                             Expect("RETR f.bin\r\n"),
                             Send("150 opening\r\n"),
                             Data(kContent),
                             Send("226 done\r\n"),
                             Done(),
                             Expect("QUIT\r\n"),
                             Send("221 bye\r\n"),
                             ExpectClose()};
  };
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
    h.SetInt(ZK_FTP_PROP_REMOTE_PORT, c.port);
    h.SetInt(ZK_FTP_PROP_TIMEOUT, kTimeoutSeconds);
    h.SetText(ZK_FTP_PROP_USER, "anna");
    h.SetText(ZK_FTP_PROP_PASSWORD, "s3cret");
    h.SetText(ZK_FTP_PROP_REMOTE_FILE, "f.bin");
    h.SetText(ZK_FTP_PROP_LOCAL_FILE, c.file);
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_FTP_METHOD_DOWNLOAD); },
      [](ComponentHarness&, const Context& c) {
        return ReadFile(c.file) == kContent ? 0 : kWrongResult;
      },
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_FTP_METHOD_LOGOFF); },
  };
  d.goodbye_call = 2;
  // The server sends its 226 once every byte is on the data connection: what is left to do
  // then is reading what has arrived.
  d.work_done = [](const Event& e) {
    return e.id == ZK_FTP_EVENT_PROTOCOL_TRACE && e.Text(1).starts_with("226");
  };
  return d;
}

Dialogue RcpDownload() {
  Dialogue d = Row("rcp_download", ZK_TEST_ENTRY_POINTS(RCP), RcpTextArg, ZK_RCP_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    return std::vector<Step>{Expect("0\0ann\0pw\0rcp -f file.txt\0"s),
                             Send("\0"s),
                             Expect("\0"s),
                             Send("C0644 7 file.txt\n"),
                             Expect("\0"s),
                             Send("he\0\0lo\0"s),
                             Send("\0"s),
                             Expect("\0"s),
                             ExpectClose()};
  };
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.Config("EnableStderr=0");
    h.SetText(ZK_RCP_PROP_USER, "ann");
    h.SetText(ZK_RCP_PROP_PASSWORD, "pw");
    h.SetText(ZK_RCP_PROP_LOCAL_FILE, c.file);
    h.SetText(ZK_RCP_PROP_REMOTE_HOST, "127.0.0.1");
    h.SetInt(ZK_RCP_PROP_REMOTE_PORT, c.port);
    h.SetInt(ZK_RCP_PROP_TIMEOUT, kTimeoutSeconds);
    h.SetText(ZK_RCP_PROP_REMOTE_FILE, "file.txt");
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_RCP_METHOD_DOWNLOAD); },
      [](ComponentHarness&, const Context& c) {
        return ReadFile(c.file) == "he\0\0lo\0"s ? 0 : kWrongResult;
      },
  };
  // Every byte is in once the progress reaches 100; the close follows.
  d.work_done = [](const Event& e) { return e.id == ZK_RCP_EVENT_PROGRESS && e.Int(0) == 100; };
  return d;
}

// A stream with options: the server's close is its end wherever it comes, so every cut is
// a complete dialogue; what is looked for is that the close is seen.
Dialogue TelnetSession() {
  Dialogue d = Row("telnet", ZK_TEST_ENTRY_POINTS(Telnet), TelnetTextArg, 0);
  d.script = [](const Context&) {
    return std::vector<Step>{Done(), Send("\xff\xfd\x01\xff\xfb\x03login: "), Until("ann\r\n"),
                             Send("\xff\xfa\x18\x01\xff\xf0welcome\r\n\xff\xf1"), Close()};
  };
  d.setup = [](ComponentHarness& h, const Context&) {
    h.SetInt(ZK_TELNET_PROP_TIMEOUT, kTimeoutSeconds);
  };
  // Refuses the server's DO ECHO from inside the event.
  d.on_event = [](ComponentHarness& h, const Event& e) {
    if (e.id == ZK_TELNET_EVENT_DO && h.alive()) h.SetInt(ZK_TELNET_PROP_WONT_OPTION, 1);
  };
  d.calls = {
      [](ComponentHarness& h, const Context& c) {
        h.SetInt(ZK_TELNET_PROP_REMOTE_PORT, c.port);
        return h.CallText(ZK_TELNET_METHOD_CONNECT, "127.0.0.1");
      },
      [](ComponentHarness& h, const Context&) {
        return h.CallBytes(ZK_TELNET_METHOD_SEND, "ann\r\n");
      },
      [](ComponentHarness& h, const Context&) {
        return PumpUntilEvent(h, ZK_TELNET_METHOD_DO_EVENTS, ZK_TELNET_EVENT_DISCONNECTED);
      },
  };
  return d;
}

}  // namespace

std::vector<Dialogue> TransferDialogues() {
  return {FtpDownload(), RcpDownload(), TelnetSession()};
}

}  // namespace zentrik::test::dialogue
