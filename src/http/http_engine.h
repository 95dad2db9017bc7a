#pragma once
// The HTTP/1.x client engine: a line client that aims requests by URL, sends them with bodies
// from memory or a file, reads the reply through the response parser, follows redirects,
// answers authentication challenges, keeps cookies and delivers the body into memory or a
// local file. The HTTP component uses it directly; the other web components derive from it.

#include <cstdint>
#include <string>
#include <string_view>

#include "http/cookie_jar.h"
#include "http/http_auth.h"
#include "http/response_parser.h"
#include "http/url.h"
#include "transport/dual_text.h"
#include "transport/tcp_client.h"

namespace zentrik {

// Result codes of the HTTP family.
enum HttpCode : int {
  kHttpBusy = 143,
  kHttpProtocolError = 151,
  kHttpNoServer = 152,
  kHttpBadScheme = 153,
  kHttpCookieIndex = 156,
  kHttpCannotOpenFile = 302,
  kHttpTooManyRedirects = 310,
};

// The action codes of RunAction.
enum HttpAction : int {
  kActionInterrupt = 0,
  kActionGet = 1,
  kActionPost = 2,
  kActionHead = 3,
  kActionReset = 4,
  kActionPut = 5,
  kActionDelete = 6,
};

class HttpEngine : public TcpClient {
 public:
  // Event meanings; each component of the family binds them to its own ids.
  enum Event {
    kConnected = 1,
    kConnectionStatus,
    kDisconnected,
    kEndTransfer,
    kError,
    kHeader,
    kRedirect,
    kSetCookie,
    kStartTransfer,
    kStatus,
    kTransfer,
  };

  HttpEngine();
  ~HttpEngine() override;

  // The defaults of every HTTP engine; 1, or 0 when the line client's failed.
  int SetDefaults();
  // The request settings back to empty (action 4); connection settings stay.
  int Reset();
  // The defaults that every component of the family sets after SetDefaults.
  void ApplyComponentDefaults(int64_t transferred_data_limit);

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  // URLs.
  int SetURL(std::string_view url, bool is_redirect);
  int SetURLServer(std::string_view host);
  int SetURLPort(int port);
  // A request sent again to the URL already set: a new redirect budget, and a handshake
  // scheme (Digest, NTLM, Negotiate) starts over, since its last value was spent.
  int PrepareRepeatRequest();

  // Actions: one request with its redirects and its authentication repeat.
  virtual int RunAction(int code);
  bool Idle() const { return current_action == 0; }

  // Authentication setters.
  int SetAuthScheme(int scheme);
  int SetProxyAuthScheme(int scheme);
  int SetUser(std::string_view text);
  int SetPassword(std::string_view text);
  int SetProxyUser(std::string_view text);
  int SetProxyPassword(std::string_view text);
  int BuildAuthorization();
  int BuildProxyAuthorization();
  void ResetDigest() { server_auth.digest.Reset(); }

  // System proxy.
  bool GetUseSystemProxy() const { return proxy_auto_detect; }
  int SetUseSystemProxy(bool on);

  // PostData; refused while its bytes are going out.
  int SetPostData(std::string_view bytes);
  const std::string& PostData() const { return post_data; }

  // The family's methods.
  int Get(std::string_view target) { return Request(target, kActionGet); }
  int Head(std::string_view target) { return Request(target, kActionHead); }
  int Post(std::string_view target) { return Request(target, kActionPost); }
  int Put(std::string_view target) { return Request(target, kActionPut); }
  int Delete(std::string_view target) { return Request(target, kActionDelete); }
  int InterruptAction() { return RunAction(kActionInterrupt); }
  int ResetAction() { return RunAction(kActionReset); }
  int DoEvents() {
    WaitStep();
    return 0;
  }
  int AddCookie(std::string_view name, std::string_view value) {
    cookies.AddFromApplication(name, value);
    return 0;
  }
  // A request method: the busy test comes before the URL is touched.
  int Request(std::string_view target, int action);

  // Cookies.
  int CheckCookieIndex(int index);
  void PruneCookies();

  // Event operations that derived engines may override to watch a transfer.
  virtual int OnStartTransfer(int direction);
  virtual int OnEndTransfer(int direction);
  virtual int OnTransfer(int direction, int64_t bytes, int percent, std::string_view data);
  // A hook that may add to or check the request head before it is sent.
  virtual int OnRequestHead(std::string& head) {
    (void)head;
    return 0;
  }

  // The Fire operations: raise the component's events.
  virtual int FireHeader(std::string_view name, std::string_view value);
  virtual int FireSetCookie(const http::Cookie& cookie);
  virtual int FireRedirect(std::string_view location, int* accept);
  virtual int FireHttpStatus(std::string_view version, int code, std::string_view description);
  virtual int FireStartTransfer(int direction);
  virtual int FireTransfer(int direction, int64_t bytes, int percent, std::string_view data);
  virtual int FireEndTransfer(int direction);

  // Reply side, read by the components.
  const http::ResponseHead& reply_head() const { return parser_.Head(); }
  int64_t bytes_transferred() const { return parser_.BytesTransferred(); }

  // ---- Request settings (the derived engines read and write them directly) ----
  std::string url;
  std::string url_scheme;
  std::string url_server;
  int url_port = http::kHttpPort;
  std::string url_path;
  int default_port = http::kHttpPort;
  std::string default_scheme = "http";

  std::string user;
  std::string password;
  std::string proxy_user;
  std::string proxy_password;
  uint8_t auth_scheme = 0;
  uint8_t proxy_auth_scheme = 0;
  http::AuthState server_auth;
  http::AuthState proxy_auth;
  int auth_round = 0;
  int proxy_auth_round = 0;

  std::string proxy_server;
  int proxy_port = http::kHttpPort;
  bool proxy_auto_detect = false;
  uint8_t proxy_tunnel_mode = 0;

  std::string accept;
  std::string accept_encoding;
  std::string from;
  std::string user_agent;
  std::string if_modified_since;
  std::string referer;
  std::string pragma;
  std::string range;
  std::string http_method;
  std::string http_version;
  std::string other_headers;
  std::string content_type;
  std::string post_data;
  std::string http_cookies;
  http::CookieJar cookies;

  DualText attached_file;

  bool keep_alive = false;
  bool allow_compression = false;
  bool debug_trace = false;
  bool keep_copies = false;  // TransferredRequest
  bool dont_clear_cookies = false;
  bool absolute_uri = false;
  bool encode_query = true;
  bool encode_url = false;
  bool encode_redirect_location = false;
  bool use_chunked_encoding = false;
  bool use_platform_http_client = false;
  bool get_on_302_redirect = false;
  uint8_t follow_redirects = 0;
  int max_redirect_attempts = 20;
  int redirects_left = 20;
  int64_t max_transferred_data = 32768;

  // ---- Reply and copies ----
  std::string transferred_data;
  std::string sent_headers;
  std::string transferred_request;
  std::string request_verb;
  uint8_t current_action = 0;
  bool transfer_done = false;
  int64_t request_body_length = 0;

 protected:
  void OnConnected(int code) override;
  void OnDisconnected(int code) override;
  int DispatchDataIn(std::string_view bytes, bool line_complete) override;
  int OnProgress(int64_t count) override;
  int BeforeSend(std::string_view data, bool progress) override;
  int AfterSend(std::string_view data) override;
  int TransferProgress(int64_t count, int code) override;

  // Sends one header line (name with its colon and blank, value, CR LF).
  int SendHeaderLine(std::string_view name, std::string_view value);
  // Reports request text through Transfer when DebugTrace is on, credentials masked.
  void TraceSent(std::string_view text, int percent);
  // For engines that read their replies as documents: what their reader reads (TransferredData
  // while it has no limit) is kept up to kMaxDocumentReplyBytes; a longer reply fails the
  // request with 213 and closes the connection.
  void ReadRepliesAsDocuments() { reads_documents_ = true; }
  // The same, and every later reply is also kept whole for WholeReply, since
  // TransferredDataLimit bounds only what TransferredData keeps for the application, never
  // what the engine's own reader sees.
  void KeepWholeReplies() { reads_documents_ = keep_whole_replies_ = true; }
  // The whole body of the last reply when KeepWholeReplies is on, else TransferredData.
  const std::string& WholeReply() const {
    return whole_reply_kept_ ? whole_reply_ : transferred_data;
  }

 private:
  // Request side.
  int StartAction(int code);
  int SendRequestWithoutBody(std::string_view verb);
  int SendRequestWithBody(std::string_view verb);
  // One sending of a request: its code, and whether it was a wait for the reply (which the
  // reply decision judges) rather than a failure to send.
  struct Attempt {
    int code = 0;
    bool waited = false;
  };
  Attempt TransmitWithoutBody(std::string_view verb);
  Attempt TransmitWithBody(std::string_view verb);
  // Whether a failed attempt goes once more on a new connection (and prepares for it).
  bool ResendOnNewConnection(const Attempt& attempt);
  int SendBody(bool chunked);
  int BuildAndSendRequest(std::string_view verb, bool terminate);
  int CheckTarget(bool via_proxy);
  int Connect(bool via_proxy);
  int SetConnectHost(std::string_view host);
  void BuildHead(std::string& head, std::string_view verb, bool via_proxy);
  bool RequestHasLineBreak(std::string_view verb) const;
  bool MaySendAuthorization() const;
  // Turns AcceptData on for the reply.
  void AcceptReply();
  int WaitForResponse();
  void PrepareReply(std::string_view verb);
  void AbandonRequest();
  bool UsesProxy() const { return !proxy_server.empty() && proxy_tunnel_mode != 3; }
  bool Blocking() const { return GetTimeout() >= 0; }
  bool FinalErrorArrived() const;

  // Reply side (http_engine_reply.cpp): what the parser reports.
  class ReplyListener : public http::ResponseListener {
   public:
    explicit ReplyListener(HttpEngine& engine) : engine_(engine) {}
    int OnStatus(const http::ResponseHead& head) override { return engine_.OnReplyStatus(head); }
    int OnHeader(std::string_view name, std::string_view value) override {
      return engine_.OnReplyHeader(name, value);
    }
    int OnBodyStart() override { return engine_.OnReplyBodyStart(); }
    int OnBody(std::string_view piece) override { return engine_.OnReplyBody(piece); }
    void OnRedirectBody() override { engine_.OnRedirectBody(); }
    void OnEnd() override { engine_.OnReplyEnd(); }

   private:
    HttpEngine& engine_;
  };
  int OnReplyStatus(const http::ResponseHead& head);
  int OnReplyHeader(std::string_view name, std::string_view value);
  int OnReplyBodyStart();
  int OnReplyBody(std::string_view piece);
  void OnRedirectBody();
  void OnReplyEnd();
  int WriteBodyToFile(std::string_view piece);
  int KeepBody(std::string_view piece);
  int FailBody(int code, std::string_view text);
  void FinishTransfer();
  int AfterResponse(int wait_result);
  int RepeatForAuth(int action, bool proxy);
  int FollowRedirect(int action);
  // A POST that a 303 (or a 302 with GetOn302Redirect) turns into a GET.
  bool BecomesGet(int action, int code) const;

  // Closes the connection without losing the error code and text.
  void CloseKeepingError();

  ReplyListener listener_{*this};
  http::ResponseParser parser_{listener_};
  bool awaiting_reply_ = false;  // a request went out and its reply is not complete
  bool body_started_ = false;
  bool file_opened_ = false;   // LocalFile was opened for this reply
  bool started_only_ = false;  // a non-blocking request waits for its connection
  bool in_disconnect_ = false;
  int last_close_code_ = 0;
  int body_failure_ = 0;  // first failure while delivering the body
  std::string body_failure_text_;
  bool keep_whole_replies_ = false;
  bool reads_documents_ = false;
  bool whole_reply_kept_ = false;  // this reply is kept in whole_reply_ as well
  std::string whole_reply_;
  int close_result_ = 0;  // the parser's verdict on a close inside the reply
  bool sending_body_ = false;
  bool stop_sending_ = false;
  bool reused_connection_ = false;  // the request went on a connection kept from before
  bool reply_seen_ = false;         // a byte of the reply has arrived
  bool ipv6_from_url_ = false;      // UseIPv6 was turned on by an IPv6 literal in a URL
  int pending_action_ = 0;          // the action a non-blocking start leaves to OnConnected
  std::string connect_host_;        // the host the open connection was made to
  int connect_port_ = 0;
  std::string app_host_;          // the host the application aimed at
  std::string credentials_host_;  // a redirect target the credentials were given for
  bool in_redirect_event_ = false;
  std::string chunk_head_;
};

// The mask that stands for credentials in traced request text.
inline constexpr char kTraceMask[] = "********";
// The default User-Agent.
extern const char kDefaultUserAgent[];

}  // namespace zentrik
