#pragma once
// The line-mode client under every TCP protocol engine: a reply text filled from received
// lines, a busy flag that a complete line clears, blocking connect, disconnect, send and reply
// waits on the wait step, event slots that the components fill, send hooks, the LocalFile for
// downloads, and helpers that send files and buffers in blocks.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "transport/dual_text.h"
#include "transport/tcp_connection.h"

namespace zentrik {

// Status texts of the TCP layer.
inline constexpr char kRemoteConnected[] = "Remote host connection complete.";
inline constexpr char kRemoteDisconnected[] = "Remote host disconnected.";

// File-layer codes reported by the client helpers.
enum ClientFileCode : int {
  kErrorWritingLocalFile = 7,
  kCannotOpenLocalFile = 302,
};

class TcpClient : public TcpConnection {
 public:
  TcpClient();
  ~TcpClient() override;

  // The client's defaults after the connection's; 0 or 200.
  int Init();
  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  // Blocking helpers. Each returns 0, an error code, or 301 when a wait step ended the wait.
  int ConnectAndWait();
  int DisconnectAndWait();
  int WaitForDisconnect();
  int SendAll(std::string_view bytes, bool progress, bool hooks);
  int SendAndWait(std::string_view bytes);
  // The command, a blank and the argument (when not empty), then the terminator; an empty
  // command only waits. A CR or LF in the command or the argument fails the call with
  // `line_break_code` and sends nothing.
  int SendCommand(std::string_view command, std::string_view argument, std::string_view terminator,
                  int line_break_code = kInvalidArgument);
  int WaitForReply();
  // Waits for the next line of the reply that the last command started: a continuation line,
  // or the final reply after a preliminary one. The lines of one reply are bounded together
  // (kMaxPeerReplyLines, kMaxPeerReplyBytes): past the bound the connection closes and the
  // wait fails with the line bound's code, so that an endless reply cannot hold the call.
  int WaitForReplyContinuation();
  // Counts one more line of `bytes` bytes towards that bound, for a reply that continues
  // without a wait of its own (after an IMAP literal): 0, or past the bound the connection
  // closes and the bound's code comes back.
  int CountReplyLine(size_t bytes);

  // Bounds each reply line to kMaxPeerLineLength bytes: a longer one closes the connection
  // and fails the wait with `code`, so that a peer cannot make a line take all memory.
  void BoundReplyLines(int code) { line_bound_code_ = code; }
  // True when a line of `current` bytes may take `added` more. When it may not, the line is
  // refused: the connection closes and the running wait fails with the bound's code.
  bool LineFits(size_t current, size_t added);
  bool line_refused() const { return line_refused_; }
  // The failure of a refused line: the bound's code and its text.
  int LineRefusedError();

  // LocalFile.
  DualText& local_file_name() { return local_file_name_; }
  FileHandle& local_file() { return local_file_; }
  int OpenLocalFile();
  int WriteLocalFile(std::string_view bytes);
  int CloseLocalFile() {
    local_file_.Close();
    return 0;
  }

  void NotifyConnected(int code);
  void NotifyDisconnected(int code);

  // State that the protocol engines read and write.
  bool busy() const { return busy_; }
  void set_busy(bool v) { busy_ = v; }
  bool pause_after_reply() const { return pause_after_reply_; }
  void set_pause_after_reply(bool v) { pause_after_reply_ = v; }
  std::string& reply() { return reply_; }
  int connect_code() const { return connect_code_; }
  int use_extended_dst() const { return use_extended_dst_; }
  uint8_t transfer_state() const { return transfer_state_; }
  void set_transfer_state(uint8_t v) { transfer_state_ = v; }
  std::string& localized_date() { return localized_date_; }
  // A flag that the POP component uses as IncludeHeaders.
  bool include_headers() const { return include_headers_; }
  void set_include_headers(bool v) { include_headers_ = v; }

  // The slots the components and protocol engines fill. Except OnDataIn they do nothing.
  virtual void OnConnectedResult(int code);
  virtual int DispatchDataIn(std::string_view bytes, bool line_complete) {
    return OnDataIn(bytes, line_complete);
  }
  virtual void OnDisconnectedResult(int code);
  // The four connection events raise the meanings given to RaiseConnectionEvents, if any.
  virtual int FireConnected(int code, std::string_view text);
  // The default data handling: collects the reply.
  virtual int OnDataIn(std::string_view bytes, bool line_complete);
  virtual int FireDisconnected(int code, std::string_view text);
  virtual int FireError(int code, std::string_view text);
  virtual int FireReadyToSend() { return 0; }
  virtual int FireStatus(std::string_view text, int code, std::string_view description);
  virtual int OnProgress(int64_t) { return 0; }
  virtual int BeforeSend(std::string_view, bool) { return 0; }
  virtual int AfterSend(std::string_view) { return 0; }
  // True while the lines that arrive are data (an IMAP literal) rather than reply lines:
  // they are not held to the line bound.
  virtual bool ReceivingLineData() const { return false; }
  // Runs in every pass of a reply wait; nonzero ends the wait with that code.
  virtual int CheckReply() { return 0; }
  // True while CheckReply has more to do at once (an upload whose socket still takes data):
  // the next wait step then does not sleep.
  virtual bool HasWorkPending() const { return false; }
  // File senders report each block; the plain form passes the code on.
  virtual int TransferProgress(int64_t, int code) { return code; }
  // For engines that report send progress as transfer progress.
  int ForwardProgress(int64_t count) { return TransferProgress(count, 0); }

 protected:
  // TcpConnection's six operations.
  void OnConnected(int code) override;
  void OnDisconnected(int code) override;
  int OnData(std::string_view bytes, bool line_complete) override {
    return DispatchDataIn(bytes, line_complete);
  }
  void OnError(int code, std::string_view text) override { FireError(code, text); }
  void OnReadyToSend() override { FireReadyToSend(); }
  void OnStatus(std::string_view text, int code) override;

  // Marks a running blocking action. The outermost one clears a pending interrupt when it
  // starts; a helper that runs inside another action keeps an interrupt given meanwhile, so
  // that it is never lost.
  class ActionScope {
   public:
    explicit ActionScope(TcpClient& client) : client_(client) {
      if (client_.action_depth_++ == 0) client_.ClearInterrupt();
    }
    ~ActionScope() { --client_.action_depth_; }
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

   private:
    TcpClient& client_;
  };
  bool in_action() const { return action_depth_ > 0; }
  // The meanings under which an engine raises the connection events as they come: Connected
  // and Disconnected (code, text), Error (code, text) and ConnectionStatus (text, code,
  // description). An engine that shapes one of them itself overrides its Fire function.
  struct ConnectionEvents {
    int connected;
    int disconnected;
    int error;
    int status;
  };
  void RaiseConnectionEvents(const ConnectionEvents& meanings) { connection_events_ = meanings; }
  // A description for an event: "OK" for 0, else the error text (the code's text when none).
  std::string DescribeCode(int code, bool keep_own_text);
  // Starts the count of a reply's lines for WaitForReplyContinuation. Sending a command starts
  // it; an engine whose replies come without a command of their own (IMAP's untagged ones)
  // starts it for each.
  void StartReply() { reply_lines_ = reply_bytes_ = 0; }

 private:
  // Drops a reply that cannot be read in step with its command: what is buffered, and the
  // connection with the rest.
  void DropUnreadableReply();

  bool busy_ = false;
  // A reply line that could not be kept: the wait for it ends with 200, not with what is left.
  bool reply_lost_ = false;
  int line_bound_code_ = 0;
  bool line_refused_ = false;
  // The lines and bytes of the reply read so far, since its command was sent.
  size_t reply_lines_ = 0;
  size_t reply_bytes_ = 0;
  bool pause_after_reply_ = true;
  int connect_code_ = 0;
  int disconnect_code_ = 0;
  std::string connect_text_;
  DualText local_file_name_;
  FileHandle local_file_;
  std::string reply_;
  int use_extended_dst_ = 1;
  uint8_t transfer_state_ = 0;
  std::string localized_date_;
  bool include_headers_ = false;
  int action_depth_ = 0;
  std::optional<ConnectionEvents> connection_events_;
};

// Sends a file in blocks of 16384 bytes, reporting each block through TransferProgress.
int SendFileInBlocks(TcpClient& client, const DualText& name, bool hooks);
// Sends a buffer in pieces of at most block_size bytes, reporting through OnProgress.
int SendBufferInBlocks(TcpClient& client, std::string_view bytes, int block_size, bool hooks);

}  // namespace zentrik
