#pragma once

#include <string>
#include <string_view>

namespace zentrik::mime {

// Sets `out` to the text folded at the first blank, tab or comma once `width` bytes of a
// line were read; continuation lines start with one blank. CR and LF never reach the
// output as a line break except as a fold, or, with width 0, as CR LF before a blank or tab.
int FoldText(std::string& out, std::string_view text, int width);
int FoldHeaderText(std::string& out, std::string_view text, int width);

// Address-like values (To, Cc, From): with `jis` set, Shift_JIS runs and quoted strings
// holding 8-bit bytes become ISO-2022-JP words; then the value is folded.
int JisEncodeHeaderValue(std::string& out, std::string_view text, int width, bool jis);
// Free-text values (Subject): with `jis` set, the text is cut into pieces, the pieces that
// hold 8-bit bytes become ISO-2022-JP words, and lines break between pieces.
int JisEncodeHeaderText(std::string& out, std::string_view text, int width, bool jis);

// The text without its folds (CR LF before a blank or TAB).
std::string Unfold(std::string_view text);

// Doubles every "." that starts a line of message data, over as many pieces as the data
// comes in. A bare CR starts a line here as CR LF and a bare LF do: a server that ends lines
// at any of them would otherwise take "\r.\r" as the end of the data and the rest as commands.
class DotStuffer {
 public:
  void Append(std::string& out, std::string_view bytes);
  // Notes bytes that went out stuffed already: what follows them starts a line only when
  // they ended one.
  void Continue(std::string_view sent);

 private:
  bool line_start_ = true;
};

// Sets `out` to the dot-stuffed bytes.
int DotStuffText(std::string& out, std::string_view bytes);

}  // namespace zentrik::mime
