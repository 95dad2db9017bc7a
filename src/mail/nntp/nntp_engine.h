#pragma once
// The news client: the command-and-reply step, the receive handler that routes each line by
// the transfer mode (replies, article headers, article bodies, listings), the actions that
// connect, list, fetch, search and post, and the article fields that posting writes.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/text/packed_string_list.h"
#include "mime/header_folding.h"
#include "transport/tcp_client.h"

namespace zentrik::mail {

enum NntpCode : int {
  kNntpProtocolError = 181,
  kNntpConnectionError = 182,
  kNntpNoSender = 184,
  kNntpNoSubject = 185,
  kNntpNoGroup = 186,
  kNntpBusy = 187,
};

class NntpEngine : public TcpClient {
 public:
  enum Event {
    kConnectionStatus = 1,
    kEndTransfer,
    kError,
    kGroupList,
    kGroupOverview,
    kGroupSearch,
    kHeader,
    kProtocolTrace,
    kStartTransfer,
    kTransfer
  };
  enum class Action : uint8_t {
    kInterrupt = 0,
    kConnect,
    kQuit,
    kListGroups,
    kListNewGroups,
    kOverview,
    kArticle,
    kHead,
    kBody,
    kPost,
    kResetArticle,
    kSearch,
    kCommand,
    kNone,
    kGroup
  };
  enum class Mode : uint8_t { kReplies = 0, kHeaders, kBody, kGroups, kOverview, kSearch };

  NntpEngine();

  int RunAction(int code);
  int RunAction(Action a) { return RunAction(static_cast<int>(a)); }
  int Config(ConfigRequest& request, ConfigAnswer& answer) override;
  int OnDataIn(std::string_view bytes, bool line_complete) override;
  void OnConnectedResult(int code) override;

  int FireConnected(int code, std::string_view text) override;
  int FireDisconnected(int code, std::string_view text) override;
  int FireError(int code, std::string_view text) override;
  int FireStatus(std::string_view text, int code, std::string_view description) override;

  // Properties the component reads and sets.
  const PackedStringList& parsed_headers() const { return parsed_headers_; }
  const PackedStringList& group_list() const { return group_list_; }
  const PackedStringList& overview_list() const { return overview_list_; }
  int GroupCount() const { return group_list_.Count() / 4; }
  int OverviewCount() const { return overview_list_.Count() / 9; }
  int CheckGroupListIndex(int index);
  int CheckGroupOverviewIndex(int index);
  int article_count() const { return count32_; }
  int first_article() const { return first32_; }
  int last_article() const { return last32_; }
  bool Idle() const { return current_action_ == 0; }
  int SetConnectedProperty(bool on);
  int SetArticleId(std::string_view text);
  int SetCurrentGroup(std::string_view text);
  std::string GetArticleHeaders();
  std::string GetArticleText();
  int SetArticleText(std::string_view text);
  int SetCommand(std::string_view text);
  int SetFrom(std::string_view text);
  int SetReplyTo(std::string_view text);
  int SetSubject(std::string_view text);
  int SetOrganization(std::string_view text);
  int SetReferences(std::string_view text);
  int SetNewsgroups(std::string_view text);
  int ResetArticle();
  int DoEvents();
  int LocalizeDateMethod(std::string_view date, std::string* answer);

  // Texts kept as the application set them, or as a fetched article filled them.
  std::string from, reply_to, organization, subject, newsgroups, references, article_date,
      article_message_id, other_headers, attached_file, article_id, current_group,
      new_groups_since = "000101 000000", overview_range = "-", search_range = "-", search_header,
      search_pattern, user, password;
  int max_lines = 0;

 private:
  int Trace(int direction, std::string_view text);
  int Command(std::string_view command, std::string_view argument = {},
              const char* trace = nullptr);
  int ConnectAndGreet();
  int WaitForTransfer();
  int StartTransfer(Mode mode);
  int Perform(Action action);
  // The Command property's line and its whole reply.
  int RawCommand();
  int Login();
  int Quit();
  int SelectGroup();
  int Fetch(Action action);
  // Lines by transfer mode.
  int OnHeaderLine(std::string_view line);
  int OnBodyPiece(std::string_view piece, bool complete);
  int OnListingLine(std::string_view line);
  int ParseGroupListLine(std::string_view line);
  int ParseOverviewLine(std::string_view line);
  int ParseSearchLine(std::string_view line);
  void StoreArticleField(std::string_view name, const std::string& value);
  // Posting.
  int PostArticle();
  // The header block as it goes out, stuffed; 181 when OtherHeaders holds a line that is
  // no header.
  int BuildHeaderBlock(std::string& out);
  int SendArticle(std::string_view headers);
  int SendAttachedFile(mime::DotStuffer& stuffer);

  PackedStringList parsed_headers_;
  uint8_t current_action_ = 0;
  bool jis_body_ = false;
  bool continued_decoding_ = false;
  Mode mode_ = Mode::kReplies;
  int64_t transfer_count_ = 0;
  std::string line_;  // pieces of an over-long header or listing line, joined
  bool at_line_start_ = true;
  bool body_started_ = false;
  int max_header_length_ = 80;
  int body_line_count_ = 0;
  std::string command_;
  int count32_ = 0, first32_ = 0, last32_ = 0;
  int64_t count64_ = 0, first64_ = 0, last64_ = 0;
  bool keep_headers_ = false;
  bool keep_body_ = false;
  int64_t list_first_ = 0, list_last_ = 0;
  int64_t overview_number_ = 0, overview_size_ = 0, overview_lines_ = 0;
  int64_t search_number_ = 0;
  PackedStringList group_list_;
  PackedStringList overview_list_;
  int group_info_limit_ = -1;
  int article_info_limit_ = -1;
  std::string header_text_;
  std::string body_text_;
  // A body set by the application is kept dot-stuffed; a fetched one is not.
  bool body_stuffed_ = true;
  bool logged_in_ = false;
  // The connection closed before the multi-line data ended.
  bool closed_midway_ = false;

 public:
  int max_header_length() const { return max_header_length_; }
};

// A 64-bit number as the lists and events carry it: -1 when negative or above 31 bits.
inline int32_t Narrow31(int64_t v) {
  return (v < 0 || v > 0x7fffffff) ? -1 : static_cast<int32_t>(v);
}

}  // namespace zentrik::mail
