// Posting an article: the header block, the body, an attached file and the final ".".
#include <algorithm>
#include <vector>

#include "framework/file_handle.h"
#include "framework/text/string_helpers.h"
#include "framework/text/text_ops.h"
#include "mail/common/mail_connection.h"
#include "mail/nntp/nntp_engine.h"
#include "mime/header_folding.h"
#include "mime/header_line_text.h"
#include "transport/dual_text.h"

namespace zentrik::mail {
namespace {

constexpr size_t kBlockSize = 16384;

// A header value on one line: a CR or LF that is not part of a fold (CR LF, then a blank or
// a TAB) would end the header or add one, so it goes out as a blank.
std::string OneHeaderValue(std::string_view value) {
  std::string out(value);
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] != '\r' && out[i] != '\n') continue;
    const bool fold = out[i] == '\r' && i + 2 < out.size() && out[i + 1] == '\n' &&
                      (out[i + 2] == ' ' || out[i + 2] == '\t');
    if (fold) {
      i += 1;
      continue;
    }
    out[i] = ' ';
  }
  return out;
}

}  // namespace

int NntpEngine::PostArticle() {
  ClearError();
  if (from.empty()) return Fail(kNntpNoSender, "Please specify a sender (From).");
  if (subject.empty()) return Fail(kNntpNoSubject, "Please specify a subject (Subject).");
  if (newsgroups.empty() && current_group.empty())
    return Fail(kNntpNoGroup,
                "Please specify at least a newsgroup to post to (CurrentGroup or Newsgroups).");
  // Built before POST, so that headers that cannot go out send nothing.
  std::string headers;
  if (const int c = BuildHeaderBlock(headers); c != 0) return c;
  if (const int c = Command("POST"); c != 0) return c;
  if (const int c = SendArticle(headers); c != 0) {
    // The server is still collecting: whatever followed would become article text.
    DropConnection(*this);
    return c;
  }
  return Command(".");
}

int NntpEngine::BuildHeaderBlock(std::string& out) {
  std::string block = "From: " + OneHeaderValue(from);
  block += "\r\nSubject: " + OneHeaderValue(subject);
  block += "\r\nNewsgroups: " + OneHeaderValue(newsgroups.empty() ? current_group : newsgroups);
  if (!reply_to.empty()) block += "\r\nReply-To: " + OneHeaderValue(reply_to);
  if (!references.empty()) block += "\r\nReferences: " + OneHeaderValue(references);
  if (!organization.empty()) block += "\r\nOrganization: " + OneHeaderValue(organization);
  block += "\r\n";
  if (!other_headers.empty()) {
    EndWithCRLF(other_headers);
    if (!mime::AppendHeaderLines(block, other_headers))
      return Fail(kNntpProtocolError,
                  "OtherHeaders may hold only header lines (Name: value), and no blank line.");
  }
  if (charset_mode() == 1 && other_headers.find("Content-Type:") == std::string::npos)
    block += "Content-Type: text/plain; charset=iso-2022-jp\r\n";
  block += "\r\n";
  // A header line is an article line like any other: one that starts with "." is stuffed.
  return mime::DotStuffText(out, block);
}

int NntpEngine::SendArticle(std::string_view headers) {
  if (const int c = SendAll(headers, false, true); c != 0) return c;
  // One stuffer for the body and the file: a body whose last line has no line break goes on
  // in the file, and a "." there is no line start.
  mime::DotStuffer stuffer;
  if (!body_text_.empty()) {
    Raise(kStartTransfer, {EventArg::Int(0)});
    std::string stuffed;
    // A fetched body is kept as read: its "." lines must be stuffed before they go out.
    if (body_stuffed_) {
      stuffer.Continue(body_text_);
    } else {
      stuffer.Append(stuffed, body_text_);
    }
    const std::string_view body = body_stuffed_ ? std::string_view(body_text_) : stuffed;
    if (const int c = SendBufferInBlocks(*this, body, static_cast<int>(kBlockSize), true); c != 0)
      return c;
    Raise(kEndTransfer, {EventArg::Int(0)});
  }
  if (!attached_file.empty()) {
    Raise(kStartTransfer, {EventArg::Int(0)});
    if (const int c = SendAttachedFile(stuffer); c != 0) return c;
    Raise(kEndTransfer, {EventArg::Int(0)});
  }
  return SendAll("\r\n", false, true);
}

int NntpEngine::SendAttachedFile(mime::DotStuffer& stuffer) {
  DualText name;
  name.SetNarrow(attached_file);
  FileHandle file;
  if (name.OpenForRead(file) != kFileOk)
    return Fail(kLocalFileError, "Can't open file for reading.");
  uint64_t size = 0;
  if (!file.Size(&size)) return Fail(kLocalFileError, "Can't open file for reading.");
  std::vector<char> block(kBlockSize);
  for (uint64_t done = 0; done < size;) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kBlockSize, size - done));
    if (file.Read({block.data(), n}) != kFileOk)
      return Fail(kLocalFileError, "Can't open file for reading.");
    std::string out;
    stuffer.Append(out, {block.data(), n});
    if (const int c = SendAll(out, false, true); c != 0) return c;
    done += n;
  }
  return 0;
}

}  // namespace zentrik::mail
