// Untagged replies turned into engine fields, list entries and events: mailbox status, LIST
// and LSUB, SEARCH and SORT, ACL, and FETCH summaries with envelopes and body structures.
#include <cstdio>

#include "framework/text/string_helpers.h"
#include "framework/text/text_ops.h"
#include "mail/imap/imap_engine.h"
#include "mime/encoded_words.h"

namespace zentrik::mail {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

// The position of the first value after the parts of a multipart body.
size_t AfterParts(const ImapValue& body) {
  size_t i = 0;
  while (i < body.items.size() && body.items[i].IsList()) ++i;
  return i;
}

bool IsMultipart(const ImapValue& body) {
  return body.IsList() && !body.items.empty() && body.items[0].IsList();
}

}  // namespace

void ImapEngine::ParseSelectReply() {
  ImapReplyReader reader(acc_);
  reader.Next();
  const ImapValue second = reader.Next();
  const std::string rest(reader.Rest());
  if (EqualsNoCase(second.Str(), "FLAGS")) {
    mailbox_flags = rest;
  } else if (EqualsNoCase(rest, "EXISTS")) {
    message_count = ParseInt(second.Str());
  } else if (EqualsNoCase(rest, "RECENT")) {
    recent_message_count = ParseInt(second.Str());
  } else if (EqualsNoCase(second.Str(), "OK")) {
    const size_t key = acc_.text.find("UIDVALIDITY");
    if (key == std::string::npos) return;
    const size_t close = acc_.text.find(']', key);
    if (close == std::string::npos) return;
    uid_validity = acc_.text.substr(key + 11, close - key - 11);
    TrimChar(uid_validity, ' ');
  }
}

int ImapEngine::ParseListReply() {
  ImapReplyReader reader(acc_);
  reader.Next();
  reader.Next();
  const ImapValue flags = reader.Next();
  const ImapValue separator = reader.Next();
  const ImapValue name = reader.Next();
  const std::string n(name.StrOrNil()), s(separator.StrOrNil()), f(flags.raw);
  mailbox_list.AddText(f);
  mailbox_list.AddText(n);
  mailbox_list.AddText(s);
  Raise(kMailboxList, {EventArg::Text(n), EventArg::Text(s), EventArg::Text(f)});
  return 0;
}

void ImapEngine::SetMessageSetFromReply(const ImapReply& reply) {
  ImapReplyReader reader(reply);
  reader.Next();
  reader.Next();
  message_set.clear();
  while (!reader.AtEnd()) {
    const ImapValue v = reader.Next();
    if (v.kind != ImapValue::Kind::kAtom || v.text.empty()) continue;
    if (!message_set.empty()) message_set.push_back(',');
    message_set.append(v.text);
  }
}

int ImapEngine::ParseAclReply() {
  ImapReplyReader reader(acc_);
  reader.Next();
  reader.Next();
  const std::string box(reader.Next().raw);
  while (!reader.AtEnd()) {
    const std::string id(reader.Next().raw);
    const std::string rights(reader.Next().raw);
    Raise(kMailboxAcl, {EventArg::Text(box), EventArg::Text(id), EventArg::Text(rights)});
  }
  return 0;
}

void ImapEngine::ClearMessageFields() {
  for (std::string* field :
       {&message_subject, &message_content_type, &message_content_encoding, &message_in_reply_to,
        &message_net_id, &message_flags, &message_from, &message_sender, &message_reply_to,
        &message_date, &message_internal_date, &message_text, &message_headers_text})
    field->clear();
  message_subject_is_utf8 = message_text_is_utf8 = false;
  message_size = 0;
  message_size_long = 0;
  recipients.Clear();
  recipients.fold_width = 72;
  recipients.charset_mode = 0;
}

int ImapEngine::ParseFetchReply() {
  message_part_list.Clear();
  part_files_utf8.clear();
  ImapReplyReader reader(acc_);
  reader.Next();
  const ImapValue number = reader.Next();
  reader.Next();
  const ImapValue items = reader.Next();
  message_id = number.Str();
  ClearMessageFields();
  for (size_t i = 0; i + 1 < items.items.size(); i += 2) {
    const std::string_view name = items.items[i].Str();
    const ImapValue& value = items.items[i + 1];
    if (EqualsNoCase(name, "UID")) {
      if (uid_mode || always_return_uids) message_id = value.Str();
    } else if (EqualsNoCase(name, "FLAGS")) {
      if (!value.IsNil()) message_flags = value.raw;
    } else if (EqualsNoCase(name, "INTERNALDATE")) {
      message_internal_date = value.Str();
    } else if (EqualsNoCase(name, "RFC822.SIZE")) {
      message_size_long = ParseInt64(value.Str());
      message_size =
          message_size_long < (int64_t{1} << 31) ? static_cast<int>(message_size_long) : 0;
    } else if (EqualsNoCase(name, "ENVELOPE")) {
      ParseEnvelope(value);
    } else if (EqualsNoCase(name, "BODY") || EqualsNoCase(name, "BODYSTRUCTURE")) {
      ParseBodyStructure(value);
    }
  }
  AddMessageInfo(message_id, message_subject, message_subject_is_utf8, message_date, message_from,
                 message_flags, message_size);
  return 0;
}

void ImapEngine::AddMessageInfo(const std::string& id, const std::string& subject,
                                bool subject_is_utf8, const std::string& date,
                                const std::string& from, const std::string& flags, int size) {
  message_info_list.AddText(date);
  message_info_list.AddText(flags);
  message_info_list.AddText(from);
  message_info_list.AddText(id);
  message_info_list.AddInt(size);
  message_info_list.AddText(subject);
  info_subjects_utf8.resize(static_cast<size_t>(message_info_list.Count() / 6), false);
  info_subjects_utf8.back() = subject_is_utf8;
  Raise(kMessageInfo,
        {EventArg::Text(id), subject_is_utf8 ? EventArg::Utf8(subject) : EventArg::Text(subject),
         EventArg::Text(date), EventArg::Text(from), EventArg::Text(flags), EventArg::Int(size)});
}

void ImapEngine::ParseEnvelope(const ImapValue& e) {
  message_date = e.At(0).Str();
  const std::string_view subject = e.At(1).Str();
  if (charset_mode() == 1) {
    message_subject.clear();
    mime::DecodeJisEncodedWords(message_subject, subject);
  } else {
    message_subject = subject;
    if (auto_decode_subject)
      message_subject_is_utf8 =
          mime::DecodeHeaderForReading(message_subject, static_cast<int>(code_page()));
  }
  FormatAddressList(e.At(2), message_from, -1);
  FormatAddressList(e.At(3), message_sender, -1);
  FormatAddressList(e.At(4), message_reply_to, -1);
  std::string unused;
  for (int type = 0; type < 3; ++type) {
    unused.clear();
    FormatAddressList(e.At(5 + static_cast<size_t>(type)), unused, type);
  }
  message_in_reply_to = e.At(8).Str();
  if (auto_decode_subject) mime::DecodeHeaderEncodedWords(message_in_reply_to, -1);
  message_net_id = e.At(9).Str();
}

void ImapEngine::FormatAddressList(const ImapValue& list, std::string& text, int type) {
  if (!list.IsList()) return;
  for (const ImapValue& a : list.items) {
    if (!text.empty()) text.append(", ");
    const ImapValue& name = a.At(0);
    std::string display;
    if (!name.IsNil()) {
      if (charset_mode() == 1) {
        std::string decoded;
        mime::DecodeJisEncodedWords(decoded, name.Str());
        if (!decoded.starts_with("\"")) text.push_back('"');
        text.append(decoded);
        if (!decoded.starts_with("\"")) text.push_back('"');
      } else if (name.kind == ImapValue::Kind::kQuoted) {
        text.append(name.raw);
      } else {
        text.append("\"").append(name.Str()).append("\"");
      }
      text.push_back(' ');
      display = name.Str();
      TrimChar(display, '\'');
    }
    const std::string address =
        std::string(a.At(2).StrOrNil()) + "@" + std::string(a.At(3).StrOrNil());
    text.append("<").append(address).append(">");
    if (auto_decode_subject) mime::DecodeHeaderEncodedWords(display, -1);
    if (type >= 0) recipients.Add(display, address, "", type);
  }
  if (auto_decode_subject) mime::DecodeHeaderEncodedWords(text, -1);
}

void ImapEngine::ParseBodyStructure(const ImapValue& body) {
  if (charset_mode() == 1) jis_text = true;
  if (!body.IsList()) return;
  if (!IsMultipart(body)) {
    message_content_type = Lower(body.At(0).Str()) + "/" + Lower(body.At(1).Str());
    message_charset = FindImapParameter(body.At(2), "CHARSET");
    message_content_encoding = Lower(body.At(5).Str());
    message_size_long = ParseInt64(body.At(6).Str());
    message_size = message_size_long < (int64_t{1} << 31) ? static_cast<int>(message_size_long) : 0;
    return;
  }
  const size_t after = AfterParts(body);
  const std::string subtype = Lower(body.At(after).Str());
  message_content_type = "multipart/" + subtype;
  for (size_t i = 0; i < after; ++i) ParseBodyPart(body.items[i], std::to_string(i + 1), subtype);
}

void ImapEngine::ParseBodyPart(const ImapValue& part, const std::string& id,
                               const std::string& subtype) {
  if (IsMultipart(part)) {
    const size_t after = AfterParts(part);
    const std::string own = Lower(part.At(after).Str());
    for (size_t i = 0; i < after; ++i)
      ParseBodyPart(part.items[i], id + "." + std::to_string(i + 1), own);
    return;
  }
  const std::string type = Lower(part.At(0).Str()) + "/" + Lower(part.At(1).Str());
  const ImapValue& parameters = part.At(2);
  const std::string charset(FindImapParameter(parameters, "CHARSET"));
  const std::string encoding = Lower(part.At(5).Str());
  const int size = ParseInt(part.At(6).Str());
  if (type == "message/rfc822") {
    NotePart(id, encoding, charset);
    AddMessagePart(id, size, type, "", false, encoding, parameters.raw, subtype);
    const ImapValue& inner = part.At(8);
    if (!inner.IsList()) return;
    if (!IsMultipart(inner)) {
      const std::string inner_type = Lower(inner.At(0).Str()) + "/" + Lower(inner.At(1).Str());
      AddMessagePart(id + ".1", ParseInt(inner.At(6).Str()), inner_type, "", false,
                     Lower(inner.At(5).Str()), "", subtype);
      return;
    }
    const size_t after = AfterParts(inner);
    const std::string own = Lower(inner.At(after).Str());
    for (size_t i = 0; i < after; ++i)
      ParseBodyPart(inner.items[i], id + "." + std::to_string(i + 1), own);
    return;
  }
  std::string file(FindImapParameter(parameters, "NAME"));
  if (file.empty()) {
    size_t next = 7;
    if (type.starts_with("text/")) ++next;  // the line count
    ++next;                                 // the MD5
    const ImapValue& disposition = part.At(next);
    for (const ImapValue& element : disposition.items) {
      if (!element.IsList()) continue;
      file = FindImapParameter(element, "FILENAME");
      if (!file.empty()) break;
    }
  }
  const bool file_is_utf8 =
      auto_decode_subject && mime::DecodeHeaderForReading(file, static_cast<int>(code_page()));
  NotePart(id, encoding, charset);
  AddMessagePart(id, size, type, file, file_is_utf8, encoding, parameters.raw, subtype);
}

void ImapEngine::NotePart(const std::string& id, const std::string& encoding,
                          const std::string& charset) {
  if (!EqualsNoCase(id, part_id)) return;
  if (EqualsNoCase(encoding, "base64")) part_encoding = 1;
  if (EqualsNoCase(encoding, "quoted-printable")) part_encoding = 2;
  part_charset = charset;
}

void ImapEngine::AddMessagePart(const std::string& id, int size, const std::string& type,
                                const std::string& file, bool file_is_utf8,
                                const std::string& encoding, std::string_view parameters,
                                const std::string& subtype) {
  const std::string params(parameters);
  message_part_list.AddText(encoding);
  message_part_list.AddText(type);
  message_part_list.AddText(file);
  message_part_list.AddText(id);
  message_part_list.AddText(subtype);
  message_part_list.AddText(params);
  message_part_list.AddInt(size);
  part_files_utf8.resize(static_cast<size_t>(message_part_list.Count() / 7), false);
  part_files_utf8.back() = file_is_utf8;
  Raise(kMessagePart, {EventArg::Text(id), EventArg::Int(size), EventArg::Text(type),
                       file_is_utf8 ? EventArg::Utf8(file) : EventArg::Text(file),
                       EventArg::Text(encoding), EventArg::Text(params), EventArg::Text(subtype)});
}

int ImapEngine::ParsePartMimeHeaders() {
  ImapReplyReader reader(acc_);
  reader.Next();
  reader.Next();
  reader.Next();
  const ImapValue items = reader.Next();
  part_mime_headers.clear();
  for (size_t i = 0; i + 1 < items.items.size(); i += 2) {
    if (!items.items[i].Str().starts_with("BODY[") && !items.items[i].Str().starts_with("body["))
      continue;
    const ImapValue& value = items.items[i + 1];
    if (value.kind != ImapValue::Kind::kLiteral && value.kind != ImapValue::Kind::kQuoted) continue;
    part_mime_headers = value.text;
    while (!part_mime_headers.empty() && static_cast<unsigned char>(part_mime_headers.back()) <= 32)
      part_mime_headers.pop_back();
    size_t lead = 0;
    while (lead < part_mime_headers.size() &&
           static_cast<unsigned char>(part_mime_headers[lead]) <= 32)
      ++lead;
    part_mime_headers.erase(0, lead);
    break;
  }
  return 0;
}

}  // namespace zentrik::mail
