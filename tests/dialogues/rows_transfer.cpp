// The file transfer family's dialogues: FTP with its data connection, RCP, Telnet, TFTP over
// datagrams, and remote commands with standard error on a connection back.
#include "dialogue.h"
#include "support/remote_shell_events.h"
#include "zentrik/ftp.h"
#include "zentrik/rcp.h"
#include "zentrik/rexec.h"
#include "zentrik/rshell.h"
#include "zentrik/telnet.h"
#include "zentrik/tftp.h"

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

std::string PortArgument(uint16_t port) {
  return "PORT 127,0,0,1," + std::to_string(port / 256) + "," + std::to_string(port % 256) + "\r\n";
}

// The FTP rows below play servers that misbehave around the data connection. Each is a whole
// dialogue: its calls succeed when the client reports what the server did.
Dialogue FtpRow(std::string name) {
  Dialogue d = Row(
      std::move(name), ZK_TEST_ENTRY_POINTS(FTP),
      [](int id, int index) { return id % ZK_WIDE == ZK_FTP_EVENT_PROTOCOL_TRACE && index == 1; },
      ZK_FTP_METHOD_INTERRUPT);
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
    h.SetInt(ZK_FTP_PROP_REMOTE_PORT, c.port);
    h.SetInt(ZK_FTP_PROP_TIMEOUT, kTimeoutSeconds);
    h.SetText(ZK_FTP_PROP_REMOTE_FILE, "f.bin");
    h.SetText(ZK_FTP_PROP_LOCAL_FILE, c.file);
    h.SetInt(ZK_FTP_PROP_OVERWRITE, 1);
    h.CallText(ZK_FTP_METHOD_CONFIG, "CalculatePercentDone=0");
    // Active mode listens on the port the script names.
    h.CallText(ZK_FTP_METHOD_CONFIG, "PortRange=" + std::to_string(c.back_port));
  };
  d.work_done = [](const Event& e) {
    return e.id == ZK_FTP_EVENT_PROTOCOL_TRACE && e.Text(1).starts_with("226");
  };
  return d;
}

// A call that must fail with this code and a text that begins so.
Call ExpectFailure(int method, int code, std::string text) {
  return [=](ComponentHarness& h, const Context&) {
    const int r = h.Call(method);
    if (r == 0) return kWrongResult;
    return r == code && h.LastError().starts_with(text) ? 0 : r;
  };
}

// Adds a row's own settings to those of FtpRow.
void AddSetup(Dialogue& d, std::function<void(ComponentHarness&)> more) {
  d.setup = [setup = d.setup, more](ComponentHarness& h, const Context& c) {
    setup(h, c);
    more(h);
  };
}

// A download that must bring the whole file.
int DownloadWhole(ComponentHarness& h, const Context& c) {
  const int r = h.Call(ZK_FTP_METHOD_DOWNLOAD);
  if (r != 0) return r;
  return ReadFile(c.file) == kContent ? 0 : kWrongResult;
}

Call Logoff() {
  return [](ComponentHarness& h, const Context&) { return h.Call(ZK_FTP_METHOD_LOGOFF); };
}

std::vector<Step> Goodbye(std::vector<Step> steps) {
  for (Step s : {Done(), Expect("QUIT\r\n"), Send("221 bye\r\n"), ExpectClose()})
    steps.push_back(std::move(s));
  return steps;
}

// Connects at PORT, before its reply, and sends only after RETR and its 150.
Dialogue FtpDownloadFromAnEarlyConnect() {
  Dialogue d = FtpRow("ftp_download_early_connect");
  d.script = [](const Context&) {
    return Goodbye({Send("220 ready\r\n"), Line(), ConnectBack(), Send("200 PORT ok\r\n"),
                    Expect("RETR f.bin\r\n"), Send("150 opening\r\n"), BackSend(kContent),
                    Send("226 done\r\n")});
  };
  AddSetup(d, [](ComponentHarness& h) {
    h.SetInt(ZK_FTP_PROP_PASSIVE, 0);
    // Any port: a port of the last replay may still be held by its closed connection.
    h.CallText(ZK_FTP_METHOD_CONFIG, "PortRange=");
  });
  d.calls = {DownloadWhole, Logoff()};
  d.goodbye_call = 1;
  return d;
}

// Says 150 and 226 but never connects.
Dialogue FtpDownloadNeverConnected() {
  Dialogue d = FtpRow("ftp_download_never_connected");
  d.script = [](const Context& c) {
    return Goodbye({Send("220 ready\r\n"), Expect(PortArgument(c.back_port)),
                    Send("200 PORT ok\r\n"), Expect("RETR f.bin\r\n"), Send("150 opening\r\n"),
                    Send("226 done\r\n")});
  };
  AddSetup(d, [](ComponentHarness& h) { h.SetInt(ZK_FTP_PROP_PASSIVE, 0); });
  d.calls = {
      ExpectFailure(ZK_FTP_METHOD_DOWNLOAD, ZK_FTP_ERR_PROTOCOL,
                    "The server reported the transfer done, but no data connection"),
      Logoff(),
  };
  d.goodbye_call = 1;
  return d;
}

// Resets the data connection in the middle of the file, then says 226. Where the system
// reports the reset as an orderly close (Wine does), the size that SIZE gave tells.
Dialogue FtpDownloadReset() {
  Dialogue d = FtpRow("ftp_download_reset");
  d.script = [](const Context& c) {
    return Goodbye({Send("220 ready\r\n"), Expect("TYPE I\r\n"), Send("200 binary\r\n"),
                    Expect("SIZE f.bin\r\n"),
                    Send("213 " + std::to_string(kContent.size()) + "\r\n"), Expect("PASV\r\n"),
                    Send(PasvReply(c.data_port)), Expect("RETR f.bin\r\n"), Send("150 opening\r\n"),
                    DataReset(kContent.substr(0, 10)), Send("226 done\r\n")});
  };
  AddSetup(d, [](ComponentHarness& h) {
    h.SetInt(ZK_FTP_PROP_TRANSFER_MODE, 2);
    h.CallText(ZK_FTP_METHOD_CONFIG, "CalculatePercentDone=1");
  });
  d.calls = {
      [](ComponentHarness& h, const Context&) {
        const int r = h.Call(ZK_FTP_METHOD_DOWNLOAD);
        if (r == 0) return kWrongResult;
        const bool reported = r == 10054 || r == ZK_FTP_ERR_PROTOCOL;
        return reported && h.LastError().starts_with("The data connection ") ? 0 : r;
      },
      Logoff(),
  };
  d.goodbye_call = 1;
  return d;
}

// Names another host in its PASV and EPSV replies: the data goes to the server all the same.
Dialogue FtpPassiveElsewhere() {
  Dialogue d = FtpRow("ftp_passive_elsewhere");
  d.script = [](const Context& c) {
    const std::string p = std::to_string(c.data_port);
    return Goodbye(
        {Send("220 ready\r\n"), Expect("PASV\r\n"),
         Send("227 Entering Passive Mode (127,0,0,2," + std::to_string(c.data_port / 256) + "," +
              std::to_string(c.data_port % 256) + ").\r\n"),
         Expect("RETR f.bin\r\n"), Send("150 opening\r\n"), Data(kContent), Send("226 done\r\n"),
         Expect("EPSV\r\n"), Send("229 Extended Passive Mode (|1|127.0.0.2|" + p + "|)\r\n"),
         Expect("RETR f.bin\r\n"), Send("150 opening\r\n"), Data(kContent), Send("226 done\r\n")});
  };
  d.calls = {
      DownloadWhole,
      [](ComponentHarness& h, const Context&) {
        return h.CallText(ZK_FTP_METHOD_CONFIG, "UseEPSV=true");
      },
      DownloadWhole,
      Logoff(),
  };
  d.goodbye_call = 3;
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

bool TftpTextArg(int id, int index) {
  return (id % ZK_WIDE == ZK_TFTP_EVENT_ERROR && index == 1) ||
         (id % ZK_WIDE == ZK_TFTP_EVENT_TRANSFER_PROGRESS && index == 3);
}

std::string TftpData(int block, const std::string& bytes) {
  return "\0\3\0"s + static_cast<char>(block) + bytes;
}

// A get of two blocks. The server answers the request with both at once and ignores the
// acknowledgements; a cut is a server that stops answering, which the resends and then the
// give-up must end well inside the time-out. (A shortened block would be a valid last one.)
Dialogue TftpGet() {
  Dialogue d = Row("tftp_get", ZK_TEST_ENTRY_POINTS(TFTP), TftpTextArg, ZK_TFTP_METHOD_INTERRUPT);
  d.datagram_answer = [](const std::string&) {
    return std::vector<std::string>{TftpData(1, std::string(512, 'a')), TftpData(2, kContent)};
  };
  d.datagram_cut_is_loss = true;
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_TFTP_PROP_REMOTE_HOST, "127.0.0.1");
    h.SetInt(ZK_TFTP_PROP_REMOTE_PORT, c.port);
    h.SetText(ZK_TFTP_PROP_REMOTE_FILE, "a.bin");
    h.SetText(ZK_TFTP_PROP_LOCAL_FILE, c.file);
    h.SetInt(ZK_TFTP_PROP_RETRANSMIT_TIMEOUT, 1);
    h.SetInt(ZK_TFTP_PROP_MAX_RETRANSMITS, 1);
    h.SetInt(ZK_TFTP_PROP_TIMEOUT, kTimeoutSeconds);
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_TFTP_METHOD_GET_FILE); },
      [](ComponentHarness&, const Context& c) {
        return ReadFile(c.file) == std::string(512, 'a') + kContent ? 0 : kWrongResult;
      },
  };
  // The file is whole once the short block is in; its acknowledgement waits for no answer.
  d.work_done = [](const Event& e) {
    return e.id == ZK_TFTP_EVENT_TRANSFER_PROGRESS && e.Text(3).size() < 512;
  };
  return d;
}

// The property ids of the two remote-command components that differ.
struct RemoteCommandIds {
  int remote_host, remote_port, timeout, execute, do_events, interrupt;
};

// A command whose standard error comes on a connection the server opens back to the client.
// The command ends when the server closes, whatever it has sent (a status byte that never
// came is no error of its own), so every cut is a whole answer: what is looked for is that
// the closes are seen and the output that came is kept as it came.
Dialogue RemoteCommand(std::string name, const EntryPoints& entry, const RemoteCommandIds& ids,
                       std::string users, std::function<void(ComponentHarness&)> set_users) {
  Dialogue d = Row(std::move(name), entry, RexecTextArg, ids.interrupt);
  d.script = [users](const Context& c) {
    return std::vector<Step>{Done(),
                             Expect(std::to_string(c.back_port) + "\0"s + users + "ls\0"s),
                             Back("warn\n"),
                             Send("\0"s),
                             Send("out1\nout2\n"),
                             Close()};
  };
  d.setup = [ids, set_users](ComponentHarness& h, const Context& c) {
    h.Config("StderrPort=" + std::to_string(c.back_port));
    h.SetText(ids.remote_host, "127.0.0.1");
    h.SetInt(ids.remote_port, c.port);
    h.SetInt(ids.timeout, kTimeoutSeconds);
    set_users(h);
  };
  d.calls = {
      [ids](ComponentHarness& h, const Context&) { return h.CallText(ids.execute, "ls"); },
      [ids](ComponentHarness& h, const Context&) {
        const int code = PumpUntilEvent(h, ids.do_events, ZK_REXEC_EVENT_DISCONNECTED);
        if (code) return code;
        return h.Last(ZK_REXEC_EVENT_DISCONNECTED)->Int(0);
      },
      [](ComponentHarness& h, const Context&) {
        const std::string out = h.GetBytes(ZK_REXEC_PROP_STDOUT_TEXT);
        const std::string err = h.GetBytes(ZK_REXEC_PROP_STDERR_TEXT);
        return std::string("out1\nout2\n").starts_with(out) &&
                       std::string("warn\n").starts_with(err)
                   ? 0
                   : kWrongResult;
      },
  };
  // Interrupt ends the command as the server's close does, from any event.
  d.work_done = [](const Event&) { return true; };
  return d;
}

Dialogue RexecCommand() {
  return RemoteCommand(
      "rexec", ZK_TEST_ENTRY_POINTS(Rexec),
      {ZK_REXEC_PROP_REMOTE_HOST, ZK_REXEC_PROP_REMOTE_PORT, ZK_REXEC_PROP_TIMEOUT,
       ZK_REXEC_METHOD_EXECUTE, ZK_REXEC_METHOD_DO_EVENTS, ZK_REXEC_METHOD_INTERRUPT},
      "ann\0pw\0"s, [](ComponentHarness& h) {
        h.SetText(ZK_REXEC_PROP_REMOTE_USER, "ann");
        h.SetText(ZK_REXEC_PROP_REMOTE_PASSWORD, "pw");
      });
}

Dialogue RshellCommand() {
  return RemoteCommand(
      "rshell", ZK_TEST_ENTRY_POINTS(Rshell),
      {ZK_RSHELL_PROP_REMOTE_HOST, ZK_RSHELL_PROP_REMOTE_PORT, ZK_RSHELL_PROP_TIMEOUT,
       ZK_RSHELL_METHOD_EXECUTE, ZK_RSHELL_METHOD_DO_EVENTS, ZK_RSHELL_METHOD_INTERRUPT},
      "bob\0bob\0"s, [](ComponentHarness& h) { h.SetText(ZK_RSHELL_PROP_REMOTE_USER, "bob"); });
}

}  // namespace

std::vector<Dialogue> TransferDialogues() {
  return {FtpDownload(),
          FtpDownloadFromAnEarlyConnect(),
          FtpDownloadNeverConnected(),
          FtpDownloadReset(),
          FtpPassiveElsewhere(),
          RcpDownload(),
          TelnetSession(),
          TftpGet(),
          RexecCommand(),
          RshellCommand()};
}

}  // namespace zentrik::test::dialogue
