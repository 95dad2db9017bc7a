// No text from the application starts a command of its own on the wire. For every writable
// text property and every text argument of a method that the public headers name, a value
// holding CR, LF, CR LF or a lone "." line is set, the component talks to a lenient server,
// and the server checks what it read as commands: either the value was refused, or it went
// out inside its own line (or inside message data). The table comes from the headers, so a
// property or method added to a header is tried here without an edit. The components whose
// requests are framed by NUL bytes or by lengths rather than by lines are shown to keep a
// value with line breaks inside its own field.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/component_harness.h"
#include "support/scripted_peer.h"
#include "support/test_files.h"
#include "zentrik/atom.h"
#include "zentrik/caldav.h"
#include "zentrik/filemailer.h"
#include "zentrik/ftp.h"
#include "zentrik/htmlmailer.h"
#include "zentrik/http.h"
#include "zentrik/imap.h"
#include "zentrik/json.h"
#include "zentrik/ldap.h"
#include "zentrik/nntp.h"
#include "zentrik/pop.h"
#include "zentrik/rcp.h"
#include "zentrik/rest.h"
#include "zentrik/rexec.h"
#include "zentrik/rshell.h"
#include "zentrik/rss.h"
#include "zentrik/smpp.h"
#include "zentrik/smtp.h"
#include "zentrik/snpp.h"
#include "zentrik/soap.h"
#include "zentrik/webdav.h"
#include "zentrik/webform.h"
#include "zentrik/webupload.h"
#include "zentrik/whois.h"

namespace zentrik::test {
namespace {

// What a value leaves behind when it breaks out of its line: a command of this name.
constexpr char kInjected[] = "ZKINJECT";
const char* const kHostile[] = {"zk\rZKINJECT 1",        "zk\nZKINJECT 1",    "zk\r\nZKINJECT 1",
                                "zk\r\n.\r\nZKINJECT 1", "zk\n.\nZKINJECT 1", "zk\r.\rZKINJECT 1"};

// --- The table, read from a public header ---------------------------------------------------

struct Named {
  std::string name;
  int id = 0;
  std::string comment;
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Every "#define ZK_<C>_<kind>_<NAME> <id>" of the header with the comment that describes it
// (on the same line, or the block just above).
std::vector<Named> HeaderRows(const std::string& header, const std::string& kind) {
  std::ifstream in(std::filesystem::path(EnvText("ZENTRIK_PUBLIC_HEADERS")) / header);
  std::vector<Named> out;
  std::string line, block;
  bool in_block = false;
  while (std::getline(in, line)) {
    const size_t open = line.find("/*");
    if (line.starts_with("#define ZK_")) {
      std::istringstream fields(line.substr(8));
      Named row;
      fields >> row.name >> row.id;
      const std::string marker = "_" + kind + "_";
      if (row.name.find(marker) != std::string::npos && fields) {
        row.comment = open != std::string::npos ? line.substr(open + 2) : block;
        out.push_back(row);
      }
      block.clear();
      continue;
    }
    if (open != std::string::npos) {
      block = line.substr(open + 2);
      in_block = line.find("*/") == std::string::npos;
    } else if (in_block) {
      block += " " + line;
      in_block = line.find("*/") == std::string::npos;
    } else if (line.empty()) {
      block.clear();
    }
  }
  return out;
}

// Writable text properties: the description starts with "text" and does not say read only.
std::vector<Named> TextProperties(const std::string& header) {
  std::vector<Named> out;
  for (const Named& row : HeaderRows(header, "PROP")) {
    std::string c = Lower(row.comment);
    c.erase(0, c.find_first_not_of(" "));
    const std::string head = c.substr(0, c.find(':'));
    if (c.starts_with("text") && head.find("read only") == std::string::npos &&
        head.find("read-only") == std::string::npos)
      out.push_back(row);
  }
  return out;
}

// What a method argument is, by the words that describe it: a URL (sent to the scripted
// server, with the value after its path), a text, or a number.
enum class Arg { kText, kUrl, kNumber };
bool DescribedBy(const std::string& words, std::initializer_list<const char*> any) {
  for (const char* w : any)
    if (words.find(w) != std::string::npos) return true;
  return false;
}
std::optional<Arg> ArgumentKind(const std::string& description) {
  const std::string words = Lower(description);
  if (DescribedBy(words, {"url"})) return Arg::kUrl;
  if (DescribedBy(words, {"port", "int", "number"})) return Arg::kNumber;
  if (DescribedBy(words,
                  {"text", "name", "value", "path", "host", "command", "source", "destination",
                   "prefix", "uri", "title", "description", "link", "file", "directory", "domain"}))
    return Arg::kText;
  return std::nullopt;
}

// Methods with text arguments, "Name(what text, ...)" or "argument 0: the text", and what
// each argument is.
struct TextMethod {
  Named row;
  std::vector<Arg> args;
};
std::vector<TextMethod> TextMethods(const std::string& header) {
  std::vector<TextMethod> out;
  for (const Named& row : HeaderRows(header, "METHOD")) {
    const std::string& c = row.comment;
    // Settings and dates stay in the object.
    if (c.find("Config") != std::string::npos || c.find("LocalizeDate") != std::string::npos ||
        c.find("\"Name=value\"") != std::string::npos)
      continue;
    TextMethod m{row, {}};
    std::vector<std::string> described;
    const size_t open = c.find('('), close = c.find(')');
    if (const size_t single = c.find("argument 0:"); single != std::string::npos) {
      described.push_back(c.substr(single + 11));
    } else if (open != std::string::npos && close != std::string::npos && close > open) {
      std::istringstream args(c.substr(open + 1, close - open - 1));
      std::string arg;
      while (std::getline(args, arg, ',')) {
        if (arg.find('[') != std::string::npos || arg.find("answer") != std::string::npos) break;
        described.push_back(arg);
      }
    }
    bool known = true;
    for (const std::string& d : described) {
      const std::optional<Arg> kind = ArgumentKind(d);
      known = known && kind.has_value();
      if (kind) m.args.push_back(*kind);
    }
    if (known && std::find_if(m.args.begin(), m.args.end(),
                              [](Arg a) { return a != Arg::kNumber; }) != m.args.end())
      out.push_back(m);
  }
  return out;
}

// --- Lenient servers ------------------------------------------------------------------------

// Reads lines cut at CR, LF or CR LF, as the strictest server would.
class LineReader {
 public:
  explicit LineReader(TestSocket& s) : socket_(s) {}
  bool Next(std::string* line) {
    for (;;) {
      const size_t end = pending_.find_first_of("\r\n");
      // A CR that ends what arrived so far may yet be followed by its LF.
      const bool open_cr = end != std::string::npos && pending_[end] == '\r' &&
                           end + 1 == pending_.size() && !closed_;
      if (end != std::string::npos && !open_cr) {
        *line = pending_.substr(0, end);
        const bool pair =
            pending_[end] == '\r' && end + 1 < pending_.size() && pending_[end + 1] == '\n';
        pending_.erase(0, end + (pair ? 2 : 1));
        return true;
      }
      if (!Fill()) {
        if (closed_ && open_cr) continue;
        return false;
      }
    }
  }
  // Exactly n bytes (an IMAP literal).
  bool Bytes(size_t n) {
    while (pending_.size() < n)
      if (!Fill()) return false;
    pending_.erase(0, n);
    return true;
  }

 private:
  bool Fill() {
    if (closed_) return false;
    char buffer[4096];
    const long n = socket_.Receive(buffer, sizeof buffer);
    if (n <= 0) {
      closed_ = true;
      return false;
    }
    pending_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  TestSocket& socket_;
  std::string pending_;
  bool closed_ = false;
};

std::string Verb(const std::string& line) {
  std::string verb = line.substr(0, line.find(' '));
  for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return verb;
}

// A server that answers every command as its protocol's success and records the lines it
// read as commands (not those it read as message data).
using Responder = std::function<void(TestSocket&, std::vector<std::string>& commands)>;

// SMTP and SNPP: DATA takes message lines up to ".".
Responder DataServer(std::string greeting, std::string data_reply, std::string ok,
                     std::string bye) {
  return [=](TestSocket& s, std::vector<std::string>& commands) {
    LineReader in(s);
    s.SendAll(greeting + "\r\n");
    std::string line;
    while (in.Next(&line)) {
      commands.push_back(line);
      const std::string verb = Verb(line);
      if (verb == "QUIT") {
        s.SendAll(bye + "\r\n");
        return;
      }
      if (verb != "DATA") {
        s.SendAll(ok + "\r\n");
        continue;
      }
      s.SendAll(data_reply + "\r\n");
      while (in.Next(&line) && line != ".") {
      }
      s.SendAll(ok + "\r\n");
    }
  };
}

Responder PopServer() {
  return [](TestSocket& s, std::vector<std::string>& commands) {
    LineReader in(s);
    s.SendAll("+OK ready <1.2@host>\r\n");
    std::string line;
    while (in.Next(&line)) {
      commands.push_back(line);
      const std::string verb = Verb(line);
      if (verb == "QUIT") {
        s.SendAll("+OK bye\r\n");
        return;
      }
      if (verb == "STAT") {
        s.SendAll("+OK 1 30\r\n");
      } else if (verb == "RETR" || verb == "TOP") {
        s.SendAll("+OK\r\nSubject: s\r\n\r\nbody\r\n.\r\n");
      } else if ((verb == "LIST" || verb == "UIDL") && line.find(' ') == std::string::npos) {
        s.SendAll("+OK\r\n1 30\r\n.\r\n");
      } else {
        s.SendAll(verb == "AUTH" ? "+ \r\n" : "+OK\r\n");
      }
    }
  };
}

Responder NntpServer() {
  return [](TestSocket& s, std::vector<std::string>& commands) {
    LineReader in(s);
    s.SendAll("200 ready\r\n");
    std::string line;
    while (in.Next(&line)) {
      commands.push_back(line);
      const std::string verb = Verb(line);
      if (verb == "QUIT") {
        s.SendAll("205 bye\r\n");
        return;
      }
      if (verb == "POST") {
        s.SendAll("340 send\r\n");
        while (in.Next(&line) && line != ".") {
        }
        s.SendAll("240 ok\r\n");
      } else if (verb == "GROUP") {
        s.SendAll("211 1 1 1 g\r\n");
      } else if (verb == "ARTICLE" || verb == "HEAD" || verb == "BODY") {
        s.SendAll(std::string(verb == "ARTICLE" ? "220"
                              : verb == "HEAD"  ? "221"
                                                : "222") +
                  " 1 <a@b>\r\nSubject: s\r\n\r\nbody\r\n.\r\n");
      } else if (verb == "LIST" || verb == "NEWGROUPS" || verb == "XOVER" || verb == "XPAT") {
        s.SendAll("215 list\r\n.\r\n");
      } else if (verb == "AUTHINFO") {
        s.SendAll(line.find("USER") != std::string::npos ? "381 more\r\n" : "281 ok\r\n");
      } else {
        s.SendAll("200 ok\r\n");
      }
    }
  };
}

Responder ImapServer() {
  return [](TestSocket& s, std::vector<std::string>& commands) {
    LineReader in(s);
    s.SendAll("* OK ready\r\n");
    std::string line;
    while (in.Next(&line)) {
      commands.push_back(line);
      const std::string tag = line.substr(0, line.find(' '));
      // A literal goes on the same command: it is data, then the rest of the line follows.
      while (line.size() > 2 && line.back() == '}' && line.rfind('{') != std::string::npos) {
        const size_t n = std::stoul(line.substr(line.rfind('{') + 1));
        s.SendAll("+ go\r\n");
        if (!in.Bytes(n) || !in.Next(&line)) return;
      }
      const std::string verb = Verb(line.substr(line.find(' ') + 1));
      if (verb == "LOGOUT") {
        s.SendAll("* BYE\r\n" + tag + " OK bye\r\n");
        return;
      }
      if (verb == "AUTHENTICATE") {
        s.SendAll(tag + " NO no\r\n");
        continue;
      }
      s.SendAll("* 1 EXISTS\r\n" + tag + " OK done\r\n");
    }
  };
}

// Every line of a request head is recorded, the request line and each header line, so that a
// value that breaks out of its header shows as a line of its own; bodies are skipped by their
// length or chunks. Every request gets an empty 200 on a kept connection.
Responder HttpServer() {
  return [](TestSocket& s, std::vector<std::string>& commands) {
    LineReader in(s);
    std::string line;
    while (in.Next(&line)) {
      if (line.empty()) continue;
      commands.push_back(line);
      size_t length = 0;
      bool chunked = false;
      while (in.Next(&line) && !line.empty()) {
        commands.push_back(line);
        const std::string lower = Lower(line);
        if (lower.starts_with("content-length:")) length = std::stoul(line.substr(15));
        if (lower.starts_with("transfer-encoding:") && lower.find("chunked") != std::string::npos)
          chunked = true;
      }
      if (chunked) {
        while (in.Next(&line)) {
          const size_t n = std::stoul(line, nullptr, 16);
          if (!in.Bytes(n) || !in.Next(&line) || n == 0) break;
        }
      } else if (length > 0 && !in.Bytes(length)) {
        return;
      }
      s.SendAll("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    }
  };
}

// FTP without data connections: every command succeeds, and those that would open one are
// refused, so that only the command lines are looked at.
Responder FtpServer() {
  return [](TestSocket& s, std::vector<std::string>& commands) {
    LineReader in(s);
    s.SendAll("220 ready\r\n");
    std::string line;
    while (in.Next(&line)) {
      commands.push_back(line);
      const std::string verb = Verb(line);
      if (verb == "QUIT") {
        s.SendAll("221 bye\r\n");
        return;
      }
      if (verb == "USER")
        s.SendAll("331 password\r\n");
      else if (verb == "RNFR")
        s.SendAll("350 go on\r\n");
      else if (verb == "PWD" || verb == "MKD")
        s.SendAll("257 \"/\"\r\n");
      else if (verb == "PASV" || verb == "EPSV" || verb == "PORT" || verb == "EPRT")
        s.SendAll("500 no data here\r\n");
      else
        s.SendAll(verb == "PASS" ? "230 in\r\n" : "250 ok\r\n");
    }
  };
}

// Whois: one query line, one answer, then the server closes.
Responder WhoisServer() {
  return [](TestSocket& s, std::vector<std::string>& commands) {
    LineReader in(s);
    std::string line;
    if (!in.Next(&line)) return;
    commands.push_back(line);
    s.SendAll("Domain: example.com\r\n");
  };
}

// --- The components -------------------------------------------------------------------------

struct Driver {
  const char* header;
  EntryPoints entry;
  // Points the component at the server (the properties it sets are not tried).
  std::vector<int> target;
  std::function<void(ComponentHarness&, int port)> aim;
  Responder serve;
  // Properties every run starts from, so that the calls below have something to send.
  std::function<void(ComponentHarness&)> baseline;
  // Calls after the value is set; the first connects (method text arguments come after it).
  // With `by_url` each takes the server's URL as its one argument.
  std::vector<int> calls;
  int disconnect;
  bool by_url = false;
  // How each call is made, when it takes arguments of its own.
  std::function<void(ComponentHarness&, int id)> invoke;
};

// A server named by host and port properties, with a short timeout.
Driver HostDriver(const char* header, EntryPoints entry, int server, int port, int timeout,
                  Responder serve, std::function<void(ComponentHarness&)> baseline,
                  std::vector<int> calls, int disconnect) {
  return {header,
          entry,
          {server, port},
          [=](ComponentHarness& c, int p) {
            c.SetText(server, "127.0.0.1");
            c.SetInt(port, p);
            c.SetInt(timeout, 3);
          },
          std::move(serve),
          std::move(baseline),
          std::move(calls),
          disconnect,
          false,
          {}};
}

std::string ServerUrl(int port) { return "http://127.0.0.1:" + std::to_string(port) + "/r"; }

// The HTTP family: requests go to a URL given to each call; Reset ends the run.
Driver UrlDriver(const char* header, EntryPoints entry, int timeout, std::vector<int> calls,
                 int reset, std::function<void(ComponentHarness&)> baseline = {}) {
  return {header,
          entry,
          {},
          [=](ComponentHarness& c, int) { c.SetInt(timeout, 3); },
          HttpServer(),
          baseline ? std::move(baseline) : [](ComponentHarness&) {},
          std::move(calls),
          reset,
          true,
          {}};
}

std::vector<Driver> Drivers() {
  const auto mailer = [](int from, int to, int subject, int text) {
    return [=](ComponentHarness& c) {
      c.SetText(from, "a@x.test");
      c.SetText(to, "b@x.test");
      c.SetText(subject, "s");
      c.SetText(text, "m");
    };
  };
  return {
      HostDriver(
          "smtp.h", ZK_TEST_ENTRY_POINTS(SMTP), ZK_SMTP_PROP_MAIL_SERVER, ZK_SMTP_PROP_MAIL_PORT,
          ZK_SMTP_PROP_TIMEOUT, DataServer("220 ready", "354 go", "250 ok", "221 bye"),
          mailer(ZK_SMTP_PROP_FROM, ZK_SMTP_PROP_TO, ZK_SMTP_PROP_SUBJECT,
                 ZK_SMTP_PROP_MESSAGE_TEXT),
          std::vector<int>{ZK_SMTP_METHOD_CONNECT, ZK_SMTP_METHOD_SEND}, ZK_SMTP_METHOD_DISCONNECT),
      HostDriver("filemailer.h", ZK_TEST_ENTRY_POINTS(FileMailer), ZK_FILEMAILER_PROP_MAIL_SERVER,
                 ZK_FILEMAILER_PROP_MAIL_PORT, ZK_FILEMAILER_PROP_TIMEOUT,
                 DataServer("220 ready", "354 go", "250 ok", "221 bye"),
                 mailer(ZK_FILEMAILER_PROP_FROM, ZK_FILEMAILER_PROP_TO, ZK_FILEMAILER_PROP_SUBJECT,
                        ZK_FILEMAILER_PROP_MESSAGE_TEXT),
                 std::vector<int>{ZK_FILEMAILER_METHOD_CONNECT, ZK_FILEMAILER_METHOD_SEND},
                 ZK_FILEMAILER_METHOD_DISCONNECT),
      HostDriver("htmlmailer.h", ZK_TEST_ENTRY_POINTS(HTMLMailer), ZK_HTMLMAILER_PROP_MAIL_SERVER,
                 ZK_HTMLMAILER_PROP_MAIL_PORT, ZK_HTMLMAILER_PROP_TIMEOUT,
                 DataServer("220 ready", "354 go", "250 ok", "221 bye"),
                 mailer(ZK_HTMLMAILER_PROP_FROM, ZK_HTMLMAILER_PROP_TO, ZK_HTMLMAILER_PROP_SUBJECT,
                        ZK_HTMLMAILER_PROP_HTML),
                 std::vector<int>{ZK_HTMLMAILER_METHOD_CONNECT, ZK_HTMLMAILER_METHOD_SEND},
                 ZK_HTMLMAILER_METHOD_DISCONNECT),
      HostDriver(
          "pop.h", ZK_TEST_ENTRY_POINTS(POP), ZK_POP_PROP_MAIL_SERVER, ZK_POP_PROP_MAIL_PORT,
          ZK_POP_PROP_TIMEOUT, PopServer(),
          [](ComponentHarness& c) {
            c.SetText(ZK_POP_PROP_USER, "u");
            c.SetText(ZK_POP_PROP_PASSWORD, "p");
          },
          std::vector<int>{ZK_POP_METHOD_CONNECT, ZK_POP_METHOD_RETRIEVE},
          ZK_POP_METHOD_DISCONNECT),
      HostDriver(
          "imap.h", ZK_TEST_ENTRY_POINTS(IMAP), ZK_IMAP_PROP_MAIL_SERVER, ZK_IMAP_PROP_MAIL_PORT,
          ZK_IMAP_PROP_TIMEOUT, ImapServer(),
          [](ComponentHarness& c) {
            c.SetText(ZK_IMAP_PROP_USER, "u");
            c.SetText(ZK_IMAP_PROP_PASSWORD, "p");
            c.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1");
            c.SetText(ZK_IMAP_PROP_MESSAGE_TEXT, "m");
          },
          std::vector<int>{ZK_IMAP_METHOD_CONNECT, ZK_IMAP_METHOD_SELECT_MAILBOX,
                           ZK_IMAP_METHOD_SET_MESSAGE_FLAGS, ZK_IMAP_METHOD_APPEND_TO_MAILBOX,
                           ZK_IMAP_METHOD_FETCH_MESSAGE_INFO},
          ZK_IMAP_METHOD_DISCONNECT),
      HostDriver(
          "nntp.h", ZK_TEST_ENTRY_POINTS(NNTP), ZK_NNTP_PROP_NEWS_SERVER, ZK_NNTP_PROP_NEWS_PORT,
          ZK_NNTP_PROP_TIMEOUT, NntpServer(),
          [](ComponentHarness& c) {
            c.SetText(ZK_NNTP_PROP_USER, "u");
            c.SetText(ZK_NNTP_PROP_PASSWORD, "p");
            c.SetText(ZK_NNTP_PROP_FROM, "a@x.test");
            c.SetText(ZK_NNTP_PROP_SUBJECT, "s");
            c.SetText(ZK_NNTP_PROP_NEWSGROUPS, "g");
            c.SetText(ZK_NNTP_PROP_ARTICLE_TEXT, "m");
            c.SetText(ZK_NNTP_PROP_ARTICLE_ID, "1");
          },
          std::vector<int>{ZK_NNTP_METHOD_CONNECT, ZK_NNTP_METHOD_FETCH_ARTICLE,
                           ZK_NNTP_METHOD_FETCH_GROUP_OVERVIEW, ZK_NNTP_METHOD_SEARCH_GROUP,
                           ZK_NNTP_METHOD_LIST_NEW_GROUPS, ZK_NNTP_METHOD_POST_ARTICLE},
          ZK_NNTP_METHOD_DISCONNECT),
      HostDriver(
          "snpp.h", ZK_TEST_ENTRY_POINTS(SNPP), ZK_SNPP_PROP_REMOTE_HOST, ZK_SNPP_PROP_REMOTE_PORT,
          ZK_SNPP_PROP_TIMEOUT, DataServer("220 ready", "354 go", "250 ok", "221 bye"),
          [](ComponentHarness& c) {
            c.SetText(ZK_SNPP_PROP_PAGER_ID, "7");
            c.SetText(ZK_SNPP_PROP_MESSAGE, "m");
            c.SetText(ZK_SNPP_PROP_CALLER_ID, "c");
          },
          std::vector<int>{ZK_SNPP_METHOD_CONNECT, ZK_SNPP_METHOD_SEND_PAGE},
          ZK_SNPP_METHOD_DISCONNECT),
      UrlDriver("http.h", ZK_TEST_ENTRY_POINTS(HTTP), ZK_HTTP_PROP_TIMEOUT,
                {ZK_HTTP_METHOD_GET, ZK_HTTP_METHOD_POST, ZK_HTTP_METHOD_PUT},
                ZK_HTTP_METHOD_RESET),
      UrlDriver("webform.h", ZK_TEST_ENTRY_POINTS(WebForm), ZK_WEBFORM_PROP_TIMEOUT,
                {ZK_WEBFORM_METHOD_SUBMIT_TO}, ZK_WEBFORM_METHOD_RESET,
                [](ComponentHarness& c) {
                  c.CallArgs(ZK_WEBFORM_METHOD_ADD_FORM_VAR,
                             {ComponentHarness::Arg("f"), ComponentHarness::Arg("v")});
                }),
      UrlDriver("webupload.h", ZK_TEST_ENTRY_POINTS(WebUpload), ZK_WEBUPLOAD_PROP_TIMEOUT,
                {ZK_WEBUPLOAD_METHOD_UPLOAD_TO}, ZK_WEBUPLOAD_METHOD_RESET,
                [](ComponentHarness& c) {
                  c.CallArgs(ZK_WEBUPLOAD_METHOD_ADD_FORM_VAR,
                             {ComponentHarness::Arg("f"), ComponentHarness::Arg("v")});
                }),
      UrlDriver("rest.h", ZK_TEST_ENTRY_POINTS(REST), ZK_REST_PROP_TIMEOUT,
                {ZK_REST_METHOD_GET, ZK_REST_METHOD_POST, ZK_REST_METHOD_DELETE},
                ZK_REST_METHOD_RESET),
      UrlDriver("json.h", ZK_TEST_ENTRY_POINTS(JSON), ZK_JSON_PROP_TIMEOUT,
                {ZK_JSON_METHOD_GET, ZK_JSON_METHOD_POST}, ZK_JSON_METHOD_RESET),
      {"soap.h",
       ZK_TEST_ENTRY_POINTS(SOAP),
       {ZK_SOAP_PROP_URL},
       [](ComponentHarness& c, int port) {
         c.SetText(ZK_SOAP_PROP_URL, ServerUrl(port));
         c.SetInt(ZK_SOAP_PROP_TIMEOUT, 3);
       },
       HttpServer(),
       [](ComponentHarness& c) {
         c.SetText(ZK_SOAP_PROP_METHOD, "m");
         c.SetText(ZK_SOAP_PROP_METHOD_URI, "urn:m");
       },
       {ZK_SOAP_METHOD_SEND_REQUEST},
       ZK_SOAP_METHOD_RESET,
       false,
       {}},
      UrlDriver("rss.h", ZK_TEST_ENTRY_POINTS(RSS), ZK_RSS_PROP_TIMEOUT,
                {ZK_RSS_METHOD_GET_FEED, ZK_RSS_METHOD_PUT_FEED}, ZK_RSS_METHOD_RESET),
      UrlDriver("atom.h", ZK_TEST_ENTRY_POINTS(Atom), ZK_ATOM_PROP_TIMEOUT,
                {ZK_ATOM_METHOD_GET_FEED, ZK_ATOM_METHOD_PUT, ZK_ATOM_METHOD_DELETE_RESOURCE},
                ZK_ATOM_METHOD_RESET),
      UrlDriver("webdav.h", ZK_TEST_ENTRY_POINTS(WebDAV), ZK_WEBDAV_PROP_TIMEOUT,
                {ZK_WEBDAV_METHOD_GET_RESOURCE, ZK_WEBDAV_METHOD_MAKE_DIRECTORY,
                 ZK_WEBDAV_METHOD_FIND_PROPERTIES},
                ZK_WEBDAV_METHOD_RESET),
      UrlDriver("caldav.h", ZK_TEST_ENTRY_POINTS(CalDAV), ZK_CALDAV_PROP_TIMEOUT,
                {ZK_CALDAV_METHOD_GET_CALENDAR_EVENT, ZK_CALDAV_METHOD_PUT_CALENDAR_EVENT,
                 ZK_CALDAV_METHOD_GET_CALENDAR_REPORT},
                ZK_CALDAV_METHOD_RESET),
      HostDriver(
          "ftp.h", ZK_TEST_ENTRY_POINTS(FTP), ZK_FTP_PROP_REMOTE_HOST, ZK_FTP_PROP_REMOTE_PORT,
          ZK_FTP_PROP_TIMEOUT, FtpServer(),
          [](ComponentHarness& c) {
            c.SetText(ZK_FTP_PROP_USER, "u");
            c.SetText(ZK_FTP_PROP_PASSWORD, "p");
            c.SetText(ZK_FTP_PROP_REMOTE_FILE, "f");
          },
          std::vector<int>{ZK_FTP_METHOD_LOGON, ZK_FTP_METHOD_DELETE_FILE}, ZK_FTP_METHOD_LOGOFF),
      {"whois.h",
       ZK_TEST_ENTRY_POINTS(Whois),
       {ZK_WHOIS_PROP_SERVER},
       [](ComponentHarness& c, int port) {
         c.SetText(ZK_WHOIS_PROP_SERVER, "127.0.0.1");
         c.Config("ServerPort=" + std::to_string(port));
         c.SetInt(ZK_WHOIS_PROP_TIMEOUT, 3);
       },
       WhoisServer(),
       [](ComponentHarness&) {},
       {ZK_WHOIS_METHOD_QUERY},
       ZK_WHOIS_METHOD_DO_EVENTS,
       false,
       [](ComponentHarness& c, int id) { c.CallText(id, "example.com"); }},
  };
}

bool NoTexts(int, int) { return false; }

// One run: the baseline, then `act` (which sets or passes the value), then the calls; the
// command lines the server read.
std::vector<std::string> Dialogue(const Driver& d,
                                  const std::function<void(ComponentHarness&, int port)>& act,
                                  bool act_after_connect) {
  std::vector<std::string> commands;
  ScriptedPeer peer;
  // A client may open a connection more than once (after a refused request, say).
  for (int i = 0; i < 4; ++i) {
    if (i > 0) peer.Accept();
    peer.Do([&](TestSocket& s) { d.serve(s, commands); });
  }
  peer.Start();
  {
    ComponentHarness c(d.entry, NoTexts);
    d.aim(c, peer.port());
    d.baseline(c);
    if (!act_after_connect) act(c, peer.port());
    const std::string url = ServerUrl(peer.port());
    for (size_t i = 0; i < d.calls.size(); ++i) {
      if (d.invoke)
        d.invoke(c, d.calls[i]);
      else if (d.by_url)
        c.CallArgs(d.calls[i], {ComponentHarness::Arg(url.c_str())});
      else
        c.Call(d.calls[i]);
      if (i == 0 && act_after_connect) act(c, peer.port());
    }
    if (d.calls.empty() && act_after_connect) act(c, peer.port());
    c.Call(d.disconnect);
  }
  // The connections the client did not open are made here and closed at once, so that the
  // server's waits for them end now rather than at their time-out.
  for (int i = 0; i < 4; ++i) TestSocket::Connect(peer.port()).Close();
  peer.Finish();
  return commands;
}

// Empty when no command line the server read begins with the injected name.
std::string Injected(const std::vector<std::string>& commands) {
  std::string out;
  for (const std::string& line : commands) {
    if (Verb(line) == kInjected || Verb(line.substr(line.find(' ') + 1)) == kInjected)
      out += "[" + line + "] ";
  }
  return out;
}

TEST(LineInjection, NoTextStartsACommandOfItsOwn) {
  for (const Driver& d : Drivers()) {
    const std::vector<Named> properties = TextProperties(d.header);
    const std::vector<TextMethod> methods = TextMethods(d.header);
    ASSERT_FALSE(properties.empty()) << d.header << ": no text property found";
    // The lenient server sees the ordinary dialogue: a check that it can see an injection.
    const std::vector<std::string> plain = Dialogue(
        d, [](ComponentHarness&, int) {}, false);
    EXPECT_GE(plain.size(), d.calls.size()) << d.header;
    for (const char* value : kHostile) {
      for (const Named& p : properties) {
        if (std::find(d.target.begin(), d.target.end(), p.id) != d.target.end()) continue;
        const auto set = [&](ComponentHarness& c, int) { c.SetText(p.id, value); };
        // A property that sends when it is set (a raw command, a group) is set once connected.
        const bool sends = Lower(p.comment).find("sends") != std::string::npos;
        EXPECT_EQ(Injected(Dialogue(d, set, sends)), "") << d.header << " " << p.name;
      }
      for (const TextMethod& m : methods) {
        const auto call = [&](ComponentHarness& c, int port) {
          std::vector<std::string> texts;
          for (const Arg kind : m.args)
            texts.push_back(kind == Arg::kUrl ? ServerUrl(port) + value : value);
          std::vector<int64_t> args;
          for (size_t i = 0; i < m.args.size(); ++i)
            args.push_back(m.args[i] == Arg::kNumber ? 0 : ComponentHarness::Arg(texts[i].c_str()));
          switch (args.size()) {
            case 1:
              c.CallArgs(m.row.id, {args[0]});
              break;
            case 2:
              c.CallArgs(m.row.id, {args[0], args[1]});
              break;
            default:
              c.CallArgs(m.row.id, {args[0], args[1], args[2]});
          }
        };
        EXPECT_EQ(Injected(Dialogue(d, call, true)), "") << d.header << " " << m.row.name;
      }
    }
  }
}

// --- Components framed by NUL bytes or by lengths ------------------------------------------

// A line break cannot start a request of its own where fields end in NUL bytes or are
// counted; what shows a fault there is a value that does not arrive whole in its own field.
// Short, so that it fits the shortest field (an SMPP password has eight bytes).
constexpr char kBroken[] = "a\r\nb\nc.";

// Exactly n bytes, or fewer when the connection ends first.
std::string ReadExactly(TestSocket& s, size_t n) {
  std::string out;
  char buffer[4096];
  while (out.size() < n) {
    const long got = s.Receive(buffer, std::min(sizeof buffer, n - out.size()));
    if (got <= 0) break;
    out.append(buffer, static_cast<size_t>(got));
  }
  return out;
}

// The fields of the first request, read by its framing; empty when none came.
using FieldReader = std::function<std::vector<std::string>(TestSocket&)>;

// rexec and rsh: four fields, each ended by a NUL byte.
std::vector<std::string> NulFields(TestSocket& s) {
  std::vector<std::string> fields(1);
  char c = 0;
  while (fields.size() <= 4 && s.Receive(&c, 1) == 1) {
    if (c == '\0')
      fields.emplace_back();
    else
      fields.back().push_back(c);
  }
  fields.pop_back();
  return fields;
}

uint32_t BigEndian(std::string_view bytes) {
  uint32_t v = 0;
  for (char c : bytes) v = (v << 8) | static_cast<uint8_t>(c);
  return v;
}

// SMPP: the bind PDU by its command_length; its first three C-octet strings.
std::vector<std::string> SmppBindFields(TestSocket& s) {
  const std::string head = ReadExactly(s, 16);
  if (head.size() < 16) return {};
  const uint32_t length = BigEndian(std::string_view(head).substr(0, 4));
  if (length < 16) return {"short PDU"};
  const std::string body = ReadExactly(s, length - 16);
  std::vector<std::string> fields;
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t nul = body.find('\0', at);
    if (nul == std::string::npos) return {"unterminated field"};
    fields.push_back(body.substr(at, nul - at));
    at = nul + 1;
  }
  return fields;
}

// One BER element of `bytes` (single-byte tag, definite length): its content, and the bytes
// after it; false when the length runs past the bytes.
bool TakeBer(std::string_view& bytes, std::string_view& content) {
  if (bytes.size() < 2) return false;
  size_t at = 2, length = static_cast<uint8_t>(bytes[1]);
  if (length > 0x80) {
    const size_t width = length - 0x80;
    if (bytes.size() < 2 + width) return false;
    length = BigEndian(bytes.substr(2, width));
    at += width;
  }
  if (bytes.size() - at < length) return false;
  content = bytes.substr(at, length);
  bytes.remove_prefix(at + length);
  return true;
}

// LDAP: the bind request by its BER lengths; its name and its simple password.
std::vector<std::string> LdapBindFields(TestSocket& s) {
  std::string message = ReadExactly(s, 2);
  if (message.size() < 2) return {};
  const uint8_t first = static_cast<uint8_t>(message[1]);
  const size_t width = first > 0x80 ? first - 0x80 : 0;
  message += ReadExactly(s, width);
  const size_t length = width > 0 ? BigEndian(std::string_view(message).substr(2)) : first;
  message += ReadExactly(s, length);
  std::string_view rest = message, sequence, id, bind, version, name, password;
  if (!TakeBer(rest, sequence) || !rest.empty() || !TakeBer(sequence, id) ||
      !TakeBer(sequence, bind) || !TakeBer(bind, version) || !TakeBer(bind, name) ||
      !TakeBer(bind, password) || !bind.empty())
    return {"unframed message"};
  return {std::string(name), std::string(password)};
}

// Rexec and Rshell: the two user fields (fields 1 and 2) are properties, the command (field 3)
// is Execute's argument. The ids: host, port, timeout, field 1, field 2, Execute.
using ShellIds = std::array<int, 6>;
constexpr ShellIds kRexecIds = {ZK_REXEC_PROP_REMOTE_HOST,     ZK_REXEC_PROP_REMOTE_PORT,
                                ZK_REXEC_PROP_TIMEOUT,         ZK_REXEC_PROP_REMOTE_USER,
                                ZK_REXEC_PROP_REMOTE_PASSWORD, ZK_REXEC_METHOD_EXECUTE};
constexpr ShellIds kRshellIds = {ZK_RSHELL_PROP_REMOTE_HOST, ZK_RSHELL_PROP_REMOTE_PORT,
                                 ZK_RSHELL_PROP_TIMEOUT,     ZK_RSHELL_PROP_LOCAL_USER,
                                 ZK_RSHELL_PROP_REMOTE_USER, ZK_RSHELL_METHOD_EXECUTE};
int RunShell(const ShellIds& ids, ComponentHarness& c, int port, const std::string& value,
             size_t field) {
  c.SetText(ids[0], "127.0.0.1");
  c.SetInt(ids[1], port);
  c.SetInt(ids[2], 3);
  c.SetText(ids[3], field == 1 ? value : "u");
  c.SetText(ids[4], field == 2 ? value : "p");
  return c.CallText(ids[5], field == 3 ? value : "ls");
}
int RunRexec(ComponentHarness& c, int port, const std::string& value, size_t field) {
  return RunShell(kRexecIds, c, port, value, field);
}
int RunRshell(ComponentHarness& c, int port, const std::string& value, size_t field) {
  return RunShell(kRshellIds, c, port, value, field);
}
int RunRcp(ComponentHarness& c, int port, const std::string& value, size_t field) {
  c.Config("EnableStderr=0");
  c.SetText(ZK_RCP_PROP_REMOTE_HOST, "127.0.0.1");
  c.SetInt(ZK_RCP_PROP_REMOTE_PORT, port);
  c.SetInt(ZK_RCP_PROP_TIMEOUT, 3);
  c.SetText(ZK_RCP_PROP_USER, field == 1 ? value : "u");
  c.SetText(ZK_RCP_PROP_PASSWORD, field == 2 ? value : "p");
  c.SetText(ZK_RCP_PROP_REMOTE_FILE, "f");
  c.SetText(ZK_RCP_PROP_LOCAL_FILE, ::testing::TempDir() + "line_injection_rcp.bin");
  return c.Call(ZK_RCP_METHOD_DOWNLOAD);
}
int RunSmpp(ComponentHarness& c, int port, const std::string& value, size_t field) {
  c.SetText(ZK_SMPP_PROP_REMOTE_HOST, "127.0.0.1");
  c.SetInt(ZK_SMPP_PROP_REMOTE_PORT, port);
  c.SetInt(ZK_SMPP_PROP_TIMEOUT, 3);
  c.SetText(ZK_SMPP_PROP_SYSTEM_TYPE, field == 2 ? value : "t");
  const std::string user = field == 0 ? value : "u", password = field == 1 ? value : "p";
  return c.CallArgs(ZK_SMPP_METHOD_CONNECT,
                    {ComponentHarness::Arg(user.c_str()), ComponentHarness::Arg(password.c_str())});
}
int RunLdap(ComponentHarness& c, int port, const std::string& value, size_t field) {
  c.SetText(ZK_LDAP_PROP_SERVER_NAME, "127.0.0.1");
  c.SetInt(ZK_LDAP_PROP_SERVER_PORT, port);
  c.SetInt(ZK_LDAP_PROP_TIMEOUT, 3);
  c.SetText(ZK_LDAP_PROP_DN, field == 0 ? value : "cn=a");
  c.SetText(ZK_LDAP_PROP_PASSWORD, field == 1 ? value : "p");
  return c.Call(ZK_LDAP_METHOD_BIND);
}

// A component, how its server reads the request, and the fields the value is tried in: `run`
// aims the component at the port, puts the value in one field and starts the request.
struct Framed {
  const char* name;
  EntryPoints entry;
  FieldReader read;
  int (*run)(ComponentHarness&, int port, const std::string& value, size_t field);
  std::vector<size_t> fields;
};

TEST(LineInjection, AFieldOfAFramedRequestKeepsItsLineBreaksInside) {
  const Framed components[] = {
      // A command is the shell's to run: its line breaks reach the shell as they are.
      {"Rexec", ZK_TEST_ENTRY_POINTS(Rexec), NulFields, RunRexec, {1, 2, 3}},
      {"Rshell", ZK_TEST_ENTRY_POINTS(Rshell), NulFields, RunRshell, {1, 2, 3}},
      {"RCP", ZK_TEST_ENTRY_POINTS(RCP), NulFields, RunRcp, {1, 2}},
      {"SMPP", ZK_TEST_ENTRY_POINTS(SMPP), SmppBindFields, RunSmpp, {0, 1, 2}},
      {"LDAP", ZK_TEST_ENTRY_POINTS(LDAP), LdapBindFields, RunLdap, {0, 1}},
  };
  for (const Framed& r : components)
    for (const size_t field : r.fields)
      for (const std::string value : {"plain", kBroken}) {
        std::vector<std::string> fields;
        ScriptedPeer peer;
        // The server reads the one request and hangs up: the call fails, which does not matter.
        peer.Do([&](TestSocket& s) { fields = r.read(s); });
        peer.Start();
        int code = 0;
        {
          ComponentHarness c(r.entry, NoTexts);
          code = r.run(c, peer.port(), value, field);
        }
        // Ends the server's wait at once when the client never connected.
        TestSocket::Connect(peer.port()).Close();
        peer.Finish();
        // Refusing a broken value before anything is sent keeps the framing too; a plain one
        // shows that the server reads the request.
        if (fields.empty() && code != 0 && value == kBroken) continue;
        ASSERT_GT(fields.size(), field) << r.name << " " << field << ": no whole request came";
        EXPECT_EQ(fields[field], value) << r.name << " " << field;
      }
}

// The check itself: a raw line sent around the components is seen.
TEST(LineInjection, TheServerSeesAnInjectedCommand) {
  std::vector<std::string> commands;
  ScriptedPeer peer;
  peer.Do(
      [&](TestSocket& s) { DataServer("220 ready", "354 go", "250 ok", "221 bye")(s, commands); });
  peer.Start();
  TestSocket client = TestSocket::Connect(peer.port());
  client.SendAll("NOOP zk\rZKINJECT 1\r\nQUIT\r\n");
  std::string reply;
  char buffer[256];
  while (reply.find("221") == std::string::npos) {
    const long n = client.Receive(buffer, sizeof buffer);
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
  }
  client.Close();
  peer.Finish();
  EXPECT_NE(Injected(commands), "");
}

}  // namespace
}  // namespace zentrik::test
