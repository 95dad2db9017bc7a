#pragma once
// Small helpers of the mail and news component tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_name_forms.h"
#include "support/test_socket.h"
#include "zentrik/zentrik.h"

namespace zentrik::test {

// Reads one line up to and including LF from the peer's side of the connection.
inline std::string ReadPeerLine(TestSocket& socket) {
  std::string line;
  char c = 0;
  while (socket.Receive(&c, 1) == 1) {
    line.push_back(c);
    if (c == '\n') break;
  }
  return line;
}

inline std::string Base64(std::string_view bytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

// Runs a method of one text argument in its UTF-16 form and returns its UTF-16 answer, or
// "<failed>".
template <class Do>
std::u16string WideAnswer(Do run, zk_object* object, int method, const std::u16string& text) {
  int64_t args[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(text.c_str())), 0};
  int lengths[2] = {0, 0};
  const int code = run(object, ZK_WIDE + method, 2, args, lengths);
  if (code != 0 || args[1] == 0) return u"<failed>";
  return reinterpret_cast<const char16_t*>(static_cast<intptr_t>(args[1]));
}

// A text in a charset that code page 1252 cannot hold whole, sent as a message body and as an
// encoded word, with what the narrow and the UTF-16 forms read of it.
struct ConvertedTextCase {
  const char* charset;
  std::string body, encoded_word;
  std::string narrow;  // in code page 1252
  std::u16string wide;
};
inline std::vector<ConvertedTextCase> ConvertedTextCases() {
  return {
      {"utf-8", "\xC3\xA9\xE5\x90\x8D\xE2\x82\xAC", "=?utf-8?B?w6nlkI3igqw=?=", "\xE9?\x80",
       u"\u00E9\u540D\u20AC"},
      {"shift_jis", "\x96\xBC", "=?shift_jis?B?lrw=?=", "?", u"\u540D"},
  };
}

}  // namespace zentrik::test
