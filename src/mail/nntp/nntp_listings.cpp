// The three kinds of listing lines: group lists, overviews and header searches.
#include "framework/text/string_helpers.h"
#include "mail/nntp/nntp_engine.h"
#include "mime/encoded_words.h"

namespace zentrik::mail {
namespace {

// Cuts the text at the first separator; the text keeps what follows it.
std::string_view CutAt(std::string_view& text, char separator) {
  const size_t at = text.find(separator);
  const std::string_view token = text.substr(0, at);
  text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
  return token;
}

}  // namespace

int NntpEngine::ParseGroupListLine(std::string_view line) {
  std::string_view rest = line;
  const std::string group(CutAt(rest, ' '));
  list_last_ = ParseInt64(CutAt(rest, ' '));
  list_first_ = ParseInt64(CutAt(rest, ' '));
  const int can_post = (!rest.empty() && (rest[0] == 'y' || rest[0] == 'Y')) ? 1 : 0;
  const int first = Narrow31(list_first_);
  const int last = Narrow31(list_last_);
  if (group_info_limit_ == -1 || GroupCount() < group_info_limit_) {
    group_list_.AddInt(can_post);
    group_list_.AddInt(first);
    group_list_.AddText(group);
    group_list_.AddInt(last);
  }
  const int r = Raise(kGroupList, {EventArg::Text(group), EventArg::Int(first), EventArg::Int(last),
                                   EventArg::Int(can_post)});
  list_first_ = list_last_ = 0;
  return r;
}

int NntpEngine::ParseOverviewLine(std::string_view line) {
  std::string_view rest = line;
  overview_number_ = ParseInt64(CutAt(rest, '\t'));
  std::string subject(CutAt(rest, '\t'));
  std::string from_field(CutAt(rest, '\t'));
  const std::string date(CutAt(rest, '\t'));
  const std::string message_id(CutAt(rest, '\t'));
  const std::string refs(CutAt(rest, '\t'));
  overview_size_ = ParseInt64(CutAt(rest, '\t'));
  overview_lines_ = ParseInt64(CutAt(rest, '\t'));
  const std::string other(rest);
  if (charset_mode() == 1) {
    std::string decoded;
    mime::DecodeJisEncodedWords(decoded, subject);
    subject.swap(decoded);
    decoded.clear();
    mime::DecodeJisEncodedWords(decoded, from_field);
    from_field.swap(decoded);
  }
  const int number = Narrow31(overview_number_);
  const int size = Narrow31(overview_size_);
  const int lines = Narrow31(overview_lines_);
  if (article_info_limit_ == -1 || OverviewCount() < article_info_limit_) {
    overview_list_.AddInt(lines);
    overview_list_.AddInt(number);
    overview_list_.AddInt(size);
    for (std::string_view text :
         {std::string_view(date), std::string_view(from_field), std::string_view(message_id),
          std::string_view(other), std::string_view(refs), std::string_view(subject)})
      overview_list_.AddText(text);
  }
  const int r = Raise(kGroupOverview,
                      {EventArg::Int(number), EventArg::Text(subject), EventArg::Text(from_field),
                       EventArg::Text(date), EventArg::Text(message_id), EventArg::Text(refs),
                       EventArg::Int(size), EventArg::Int(lines), EventArg::Text(other)});
  overview_number_ = overview_size_ = overview_lines_ = 0;
  return r;
}

int NntpEngine::ParseSearchLine(std::string_view line) {
  std::string_view rest = line;
  search_number_ = ParseInt64(CutAt(rest, ' '));
  const std::string text(rest);
  const int r =
      Raise(kGroupSearch, {EventArg::Int(Narrow31(search_number_)), EventArg::Text(text)});
  search_number_ = 0;
  return r;
}

int NntpEngine::CheckGroupListIndex(int index) {
  ClearError();
  if (index >= 0 && index < GroupCount()) return 0;
  SetErrorText("Invalid index (GroupListIndex).");
  return kIndexOutOfRange;
}

int NntpEngine::CheckGroupOverviewIndex(int index) {
  ClearError();
  if (index >= 0 && index < OverviewCount()) return 0;
  SetErrorText("Invalid index (GroupOverviewIndex).");
  return kIndexOutOfRange;
}

}  // namespace zentrik::mail
