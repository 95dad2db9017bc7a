#include "dav/ical/ical_xml.h"

#include <vector>

#include "framework/text/encoders.h"
#include "framework/text/text_ops.h"

namespace zentrik {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Cuts lines: at a CR (taking an LF after it along) while one remains, else at an LF.
class LineCutter {
 public:
  explicit LineCutter(std::string_view text) : text_(text), last_cr_(text.rfind('\r')) {}

  bool Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    size_t end = BreakAt(pos_);
    line = text_.substr(pos_, end - pos_);
    pos_ = end + BreakLength(end);
    return true;
  }
  // The first line break at or after from; the text's size when there is none.
  size_t BreakAt(size_t from) const {
    if (last_cr_ != std::string_view::npos && from <= last_cr_) return text_.find('\r', from);
    size_t lf = text_.find('\n', from);
    return lf == std::string_view::npos ? text_.size() : lf;
  }
  size_t BreakLength(size_t at) const {
    if (at >= text_.size()) return 0;
    if (text_[at] == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n') return 2;
    return 1;
  }

 private:
  std::string_view text_;
  size_t last_cr_;
  size_t pos_ = 0;
};

// Index of the first byte of `stops` outside double quotes, or npos.
size_t FindUnquoted(std::string_view text, std::string_view stops, size_t from = 0) {
  bool quoted = false;
  for (size_t i = from; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && stops.find(c) != std::string_view::npos) {
      return i;
    }
  }
  return std::string_view::npos;
}

bool IsParameterName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

// One parameter as an attribute: its value always quoted and escaped, so that no parameter
// text can become markup; a name that could not be an attribute's is left out.
void AppendParameter(std::string& out, std::string_view param,
                     std::vector<std::string_view>& seen) {
  size_t eq = param.find('=');
  std::string_view name = param.substr(0, eq);
  std::string_view value = eq == std::string_view::npos ? std::string_view() : param.substr(eq + 1);
  if (!IsParameterName(name)) return;
  for (std::string_view other : seen) {
    if (other == name) return;  // an element holds each attribute once
  }
  seen.push_back(name);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"' &&
      value.substr(1, value.size() - 2).find('"') == std::string_view::npos) {
    value = value.substr(1, value.size() - 2);
  }
  out.push_back(' ');
  out.append(name);
  out.append("=\"");
  XmlEscapeAppend(out, value);
  out.push_back('"');
}

void AppendProperty(std::string& out, std::string_view name_part, std::string_view value) {
  size_t semi = FindUnquoted(name_part, ";");
  std::string_view name = name_part.substr(0, semi);
  out.push_back('<');
  out.append(name);
  std::vector<std::string_view> seen;
  while (semi != std::string_view::npos) {
    size_t next = FindUnquoted(name_part, ";", semi + 1);
    std::string_view piece = name_part.substr(
        semi + 1, next == std::string_view::npos ? std::string_view::npos : next - semi - 1);
    if (piece.empty()) break;
    AppendParameter(out, piece, seen);
    semi = next;
  }
  out.push_back('>');
  XmlEscapeAppend(out, value);
  out.append("</");
  out.append(name);
  out.append(">\r\n");
}

}  // namespace

std::string UnfoldICalendar(std::string_view text) {
  LineCutter cutter(text);
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    size_t at = cutter.BreakAt(pos);
    size_t length = cutter.BreakLength(at);
    size_t next = at + length;
    out.append(text.substr(pos, at - pos));
    if (length == 0) break;
    if (next < text.size() && IsBlank(text[next])) {
      ++next;  // a folded line: the break and one blank go
    } else {
      out.append(text.substr(at, length));
    }
    pos = next;
  }
  return out;
}

namespace {

// Calls take(line, name part, value) for every non-empty line of the unfolded text.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  std::string unfolded = UnfoldICalendar(text);
  LineCutter cutter(unfolded);
  std::string_view raw;
  while (cutter.Next(raw)) {
    std::string_view line = TrimmedWhitespace(raw);
    if (line.empty()) continue;
    size_t colon = FindUnquoted(line, ":");
    std::string_view name_part = line.substr(0, colon);
    std::string_view value;
    if (colon != std::string_view::npos) {
      value = line.substr(colon + 1);
      while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
    }
    take(line, name_part, value);
  }
}

}  // namespace

ICalOutline OutlineICalendar(std::string_view text) {
  ICalOutline outline;
  int depth = 0;
  bool in_zone = false;
  ForEachLine(text, [&](std::string_view line, std::string_view name_part, std::string_view value) {
    const bool begin = name_part == "BEGIN";
    const bool end = name_part == "END";
    if (begin) ++depth;
    if (begin && depth == 2) {
      in_zone = value == "VTIMEZONE";
      if (!in_zone) outline.components.push_back({std::string(value), {}});
    }
    if (in_zone) outline.time_zones.append(line).append("\r\n");
    if (!begin && !end && depth == 2 && !in_zone && !outline.components.empty()) {
      const size_t semi = FindUnquoted(name_part, ";");
      ICalLine read;
      read.name = name_part.substr(0, semi);
      if (semi != std::string_view::npos) read.params = name_part.substr(semi + 1);
      read.value = value;
      outline.components.back().lines.push_back(std::move(read));
    }
    if (end) {
      if (depth == 2) in_zone = false;
      if (depth > 0) --depth;
    }
  });
  return outline;
}

void ICalendarToXml(std::string_view text, std::string& out) {
  std::vector<std::string> open;
  ForEachLine(text, [&](std::string_view, std::string_view name_part, std::string_view value) {
    if (name_part == "BEGIN") {
      out.append("<").append(value).append(">\r\n");
      open.emplace_back(value);
    } else if (name_part == "END") {
      out.append("</").append(value).append(">\r\n");
      if (!open.empty()) open.pop_back();
    } else {
      AppendProperty(out, name_part, value);
    }
  });
  // A calendar cut off after its last component still reads; one cut inside a component
  // stays unbalanced and fails.
  if (open.size() == 1 && open.front() == "VCALENDAR") out.append("</VCALENDAR>\r\n");
}

}  // namespace zentrik
