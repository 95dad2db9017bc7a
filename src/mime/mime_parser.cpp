/*
 * Parses a message from memory or a file and records where each body lies, without decoding or
 * copying it. Parse gathers header lines into message_headers, raises an event for each field and
 * then applies it, which may yield a boundary. With a boundary, WalkMultipart splits the rest at
 * delimiter lines and handles each part's headers in the same way; without one, the rest becomes a
 * single part. Everything is read forward from one stream whose processed() count supplies the
 * body offsets, so the order of reads matters.
 */
#include "framework/text/string_helpers.h"
#include "framework/text/text_ops.h"
#include "mime/codec_error.h"
#include "mime/codec_file_stream.h"
#include "mime/codec_memory_stream.h"
#include "mime/header_field.h"
#include "mime/mime_message.h"
#include "mime/mime_tables.h"
#include "mime/parameter_value.h"

namespace zentrik::mime {
namespace {

constexpr size_t kHeaderRead = 2046;
constexpr size_t kBodyRead = 2047;
// Only the start of a body line is compared with the delimiter, so the rest of a long line need
// not be held in memory.
constexpr size_t kKeepOfBodyLine = 512;
constexpr int kProgressStep = 1;
constexpr std::string_view kNoBoundaryText = "No MIME-boundary found";
constexpr std::string_view kNoFinalBoundaryText = "Could not find final boundary.";

// One source line, read in pieces and joined, so that only real line starts count.
struct SourceLine {
  std::string text;     // the line, or its first bytes when it is long
  uint64_t length = 0;  // all its bytes
  int line_end = 0;     // how many of its last two bytes are CR or LF
};

// Returns false only when the source has no bytes left; a last line without a line end still
// counts. Text stops growing at keep, but length covers the whole line.
bool ReadSourceLine(CodecStream& source, SourceLine& line, size_t keep, size_t piece_size) {
  line.text.clear();
  line.length = 0;
  std::string piece;
  char last[2] = {0, 0};
  while (source.ReadLine(piece, piece_size) != 0) {
    line.length += piece.size();
    if (line.text.size() < keep) line.text.append(piece, 0, keep - line.text.size());
    // The last two bytes are carried across pieces, so a CR that ends one piece and an LF that
    // starts the next are both counted.
    for (char c : piece) {
      last[0] = last[1];
      last[1] = c;
    }
    if (piece.back() == '\n') break;
  }
  auto is_end = [](char c) { return c == '\r' || c == '\n'; };
  // "ab\r\n" gives length 4 and line_end 2; a lone "\n" gives 1 and 1.
  line.line_end = line.length == 0 ? 0 : is_end(last[1]) + (line.length > 1 && is_end(last[0]));
  return line.length > 0;
}

bool IsEmptyLine(std::string_view line) { return line == "\n" || line == "\r\n"; }

// Appends a header line so that it ends in exactly one CR LF.
void AppendHeaderLine(std::string& out, std::string_view line) {
  std::string copy(line);
  EndWithCRLF(copy);
  out.append(copy);
}

// The result is an estimate, not the decoded size. For base64, 1000 bytes give 750 + 10 = 760; for
// quoted-printable, 1500 give 1600, while 300 would give 320 and is raised to 1023.
uint64_t SizeEstimate(int encoding, uint64_t n) {
  if (encoding == kEncodingQuotedPrintable) return std::max<uint64_t>(n * 16 / 15, 1023);
  if (encoding == kEncodingBase64) return n * 3 / 4 + 10;
  return n;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Takes the parameter value at `at` the way the header text is cut in place: afterwards the
// work text ends where the value ended, so later searches do not see what followed it.
ParameterText TakeValue(std::string& work, size_t at, unsigned code_page) {
  // The value must be copied out before work is cut. For the text filename="a.txt"; name=b with at
  // = 9 and the value a.txt, work becomes filename="a.txt and the later name is no longer found.
  std::string value = ExtractParameterValue(std::string_view(work).substr(at));
  bool quoted = at < work.size() && work[at] == '"';
  work.resize(at);
  if (quoted) work.push_back('"');
  work.append(value);
  return DecodedParameterWords(value, code_page);
}

void Store(std::string& text, std::string& utf8, ParameterText value) {
  text = std::move(value.text);
  utf8 = std::move(value.utf8);
}

// Takes the value of the first "name=" from `from` on that is not preceded by a letter
// (any "name=" with `any_prefix`); returns where it was found, or npos.
size_t FindNameParameter(std::string& work, size_t from, ParameterText& name, bool any_prefix,
                         unsigned code_page) {
  while (from < work.size()) {
    size_t at = FindSubstringNoCase(std::string_view(work).substr(from), "name=");
    if (at == std::string::npos) break;
    // The search ran on a substring, so its result is moved back to a position in work.
    at += from;
    // The letter test keeps the end of "filename=" from passing as "name=". In "filename=a;
    // name=b" the match at 4 follows an "e" and is refused; the search goes on from 5 and accepts
    // 12.
    if (any_prefix || at == 0 || !IsAsciiLetter(work[at - 1])) {
      name = TakeValue(work, at + 5, code_page);
      return at;
    }
    from = at + 1;
  }
  return std::string::npos;
}

// The "name" parameter of a parameter text; without a plain one, its extended form (which
// senders use for names that are not ASCII or too long for one line).
void ReadNameParameter(std::string_view params, MimePart& part, bool any_prefix,
                       unsigned code_page) {
  std::string work(params);
  ParameterText name;
  if (FindNameParameter(work, 0, name, any_prefix, code_page) != std::string::npos) {
    Store(part.name, part.name_utf8, std::move(name));
  } else if (auto extended = ExtendedParameterValue(params, "name", code_page)) {
    Store(part.name, part.name_utf8, std::move(*extended));
  }
}

void ReadDispositionParameters(MimePart& part, std::string_view params, unsigned code_page) {
  // The filename is taken first, and that cuts work, so the search for a name below sees only what
  // stood before the end of the filename.
  std::string work(params);
  size_t at = FindSubstringNoCase(work, "filename=");
  if (at != std::string::npos) {
    Store(part.filename, part.filename_utf8, TakeValue(work, at + 9, code_page));
  } else if (auto extended = ExtendedParameterValue(params, "filename", code_page)) {
    Store(part.filename, part.filename_utf8, std::move(*extended));
  }
  // Every qualifying "name=" sets the name; the last one wins.
  ParameterText name;
  bool found = false;
  for (size_t at = FindNameParameter(work, 0, name, false, code_page); at != std::string::npos;
       at = FindNameParameter(work, at + 1, name, false, code_page)) {
    Store(part.name, part.name_utf8, std::move(name));
    found = true;
  }
  // The extended form is looked up in params, not in work, because work may have been shortened by
  // then.
  if (!found) {
    if (auto extended = ExtendedParameterValue(params, "name", code_page))
      Store(part.name, part.name_utf8, std::move(*extended));
  }
}

}  // namespace

int MimeMessage::Parse(int mode) {
  running_mode_ = mode;
  // Sets the mode back to 0 on every return path. Until then busy() is true, so handlers of the
  // events raised below cannot replace the message or the part list through the component.
  struct Idle {
    int& mode;
    ~Idle() { mode = 0; }
  } idle{running_mode_};
  auto progress = ProgressCallback();
  std::unique_ptr<CodecStream> source;
  if (mode == static_cast<int>(MimeMode::kParseFile)) {
    source =
        std::make_unique<CodecFileStream>(nullptr, 0, false, code_page(), progress, kProgressStep);
  } else {
    source = std::make_unique<CodecMemoryStream>(message, progress, kProgressStep);
  }
  if (int rc = source->Open(message, CodecAccess::kRead, true, 0); rc != 0) {
    return Fail(rc, CodecErrorText(rc));
  }
  // Reached only after a successful open, so a failed one leaves the former parts and boundary in
  // place.
  parse_source_ = mode == static_cast<int>(MimeMode::kParseFile) ? 1 : mode;
  parts_.clear();
  boundary_.clear();
  // Headers already present are used as they are, and the source is then taken to begin with the
  // body. To have them read from the source, message_headers must be empty before the call.
  if (message_headers.empty()) ReadMessageHeaders(*source);
  // The loop walks a copy because a header event handler may assign message_headers while the
  // fields are still in use.
  const std::string headers = message_headers;
  for (auto f = NextHeaderField(headers); f; f = NextHeaderField(headers, f->next)) {
    FireHeader(f->name, f->JoinedValue());
    if (int rc = ApplyMessageField(f->name, f->value, f->parameters); rc != 0) return rc;
  }
  source->SetSucceeded(true);
  if (!boundary_.empty()) return WalkMultipart(*source);
  // A part exists already if a transfer encoding or disposition field was applied; otherwise it is
  // made here from the message's media type.
  if (parts_.empty()) {
    parts_.resize(1);
    parts_[0].content_type = content_type;
    parts_[0].content_type_attr = content_type_attr;
    ReadNameParameter(content_type_attr, parts_[0], false, code_page());
  }
  if (parts_.size() != 1) return Fail(kMimeNoBoundary, kNoBoundaryText);
  MimePart& part = parts_[0];
  // The blank line has been consumed, so processed() points at the first body byte. With 500 bytes
  // in total and 120 processed, the body is 380 bytes long.
  part.body_offset = source->processed();
  part.body_length = source->total() - source->processed();
  part.size = SizeEstimate(part.encoding, part.body_length);
  return 0;
}

// Stops after the empty line or at the end of the source. Lines are kept whole, however long they
// are.
int MimeMessage::ReadMessageHeaders(CodecStream& source) {
  SourceLine line;
  while (ReadSourceLine(source, line, std::string::npos, kHeaderRead) && !IsEmptyLine(line.text)) {
    AppendHeaderLine(message_headers, line.text);
  }
  return 0;
}

int MimeMessage::ApplyMessageField(std::string_view name, std::string_view value,
                                   std::string_view params) {
  if (EqualsNoCase(name, "MIME-Version")) {
    if (require_version_header && StripComments(value) != "1.0")
      return Fail(kMimeUnknownVersion, "Unknown MIME type");
  } else if (EqualsNoCase(name, "Content-Type")) {
    // The transfer encoding or disposition may come before the content type. The part then exists
    // and takes the type here; in the opposite order it copies the type when it is created below.
    if (parts_.size() == 1) {
      parts_[0].content_type = value;
      parts_[0].content_type_attr = params;
    }
    content_type = value;
    content_type_attr = params;
    size_t at = FindSubstringNoCase(params, "boundary=");
    size_t skip = 9;
    // The form with a space before the equals sign is one byte longer, hence the skip of 10.
    // Spaces after the sign are then stepped over so that the value starts at its first character.
    if (at == std::string::npos && space_around_boundary) {
      at = FindSubstringNoCase(params, "boundary =");
      skip = 10;
    }
    if (at != std::string::npos) {
      at += skip;
      if (space_around_boundary) {
        while (at < params.size() && params[at] == ' ') ++at;
      }
      // A boundary that is not empty is what makes Parse walk the source as multipart.
      boundary_ = ExtractParameterValue(params.substr(at));
    }
  } else if (EqualsNoCase(name, "Content-Transfer-Encoding") ||
             EqualsNoCase(name, "Content-Disposition")) {
    // If the part exists, resize(1) keeps it, so an encoding and a disposition can both be set, in
    // either order.
    parts_.resize(1);
    MimePart& part = parts_[0];
    part.content_type = content_type;
    part.content_type_attr = content_type_attr;
    if (EqualsNoCase(name, "Content-Disposition")) {
      part.content_disposition = value;
      part.content_disposition_attr = params;
      ReadDispositionParameters(part, params, code_page());
    } else {
      ReadNameParameter(content_type_attr, part, false, code_page());
      part.encoding = EncodingFromName(value);
    }
  }
  return 0;
}

void MimeMessage::ApplyPartField(MimePart& part, std::string_view name, std::string_view value,
                                 std::string_view params) {
  if (EqualsNoCase(name, "Content-Type")) {
    part.content_type = value;
    part.content_type_attr = params;
    // Here a "name=" counts even after a letter, unlike in the message's own fields.
    ReadNameParameter(params, part, true, code_page());
  } else if (EqualsNoCase(name, "Content-Transfer-Encoding")) {
    part.encoding = EncodingFromName(value);
  } else if (EqualsNoCase(name, "Content-Id")) {
    part.content_id = value;
  } else if (EqualsNoCase(name, "Content-Disposition")) {
    part.content_disposition = value;
    part.content_disposition_attr = params;
    ReadDispositionParameters(part, params, code_page());
  }
}

// Moves from preamble to headers to body, and back to headers at each further delimiter. A part's
// length is known only when the next delimiter arrives, so that line completes the part before it.
int MimeMessage::WalkMultipart(CodecStream& source) {
  enum class State { kPreamble, kHeaders, kBody } state = State::kPreamble;
  // The message's own fields describe the whole, never the first part.
  parts_.clear();
  parts_.resize(1);
  size_t index = 0;
  uint64_t body_bytes = 0, body_start = 0;
  int line_end = 0;
  const std::string delimiter = "--" + boundary_;
  SourceLine line;
  while (ReadSourceLine(
      source, line, state == State::kHeaders ? std::string::npos : kKeepOfBodyLine, kBodyRead)) {
    if (line.text.starts_with(delimiter)) {
      if (state != State::kPreamble) {
        MimePart& part = parts_[index];
        // The line end before a delimiter belongs to the delimiter, not to the body: lines of 4
        // and 4 bytes ending in CR LF give 8 - 2 = 6. The comparison keeps the unsigned result
        // from wrapping when no body line was read, where line_end may still be that of an earlier
        // part.
        part.body_length = body_bytes > static_cast<uint64_t>(line_end) ? body_bytes - line_end : 0;
        part.body_offset = body_start;
        part.size = SizeEstimate(part.encoding, body_bytes);
      }
      // The closing delimiter ends the walk, and whatever follows it is not read.
      if (std::string_view(line.text).substr(delimiter.size()).starts_with("--")) return 0;
      // The first delimiter opens part 0, which already exists; later ones add a part.
      if (state != State::kPreamble) ++index;
      parts_.resize(index + 1);
      state = State::kHeaders;
      body_bytes = 0;
    } else if (state == State::kHeaders) {
      if (!IsEmptyLine(line.text)) {
        AppendHeaderLine(parts_[index].headers, line.text);
        continue;
      }
      // Taken right after the empty line was read, so it is the offset of the first body byte.
      body_start = source.processed();
      state = State::kBody;
      // A copy again, since a handler may set this part's header text during the loop.
      const std::string headers = parts_[index].headers;
      for (auto f = NextHeaderField(headers); f; f = NextHeaderField(headers, f->next)) {
        FireHeader(f->name, f->JoinedValue());
        ApplyPartField(parts_[index], f->name, f->value, f->parameters);
      }
    } else if (state == State::kBody) {
      // Counts the full length, including bytes beyond the 512 that were kept.
      body_bytes += line.length;
      line_end = line.line_end;
    }
  }
  // The source ended without a closing delimiter. Parts found so far stay in the list, but the
  // last one has no recorded length.
  return Fail(kMimeNoBoundary, kNoFinalBoundaryText);
}

}  // namespace zentrik::mime
