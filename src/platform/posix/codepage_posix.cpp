// The stand-in converts through iconv. Code page 0 is taken as Windows-1252, the usual ANSI
// code page, so that tests behave as on an English system. Like the system's byte-to-UTF-16
// functions, it refuses the UTF-16 code pages 1200 and 1201.
#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/codepage.h"

namespace zentrik::platform {
namespace {

const char* IconvName(unsigned code_page) {
  switch (code_page) {
    case 0:
      return AnsiCodePage() == 932 ? "CP932" : "CP1252";
    case 65001:
      return "UTF-8";
    case 20127:
      return "ASCII";
    case 28591:
      return "ISO-8859-1";
    case 28592:
      return "ISO-8859-2";
    case 28595:
      return "ISO-8859-5";
    case 28597:
      return "ISO-8859-7";
    case 28605:
      return "ISO-8859-15";
    case 932:
      return "CP932";
    case 936:
      return "GBK";
    case 949:
      return "CP949";
    case 950:
      return "BIG5";
    case 866:
      return "CP866";
    case 874:
      return "CP874";
    case 1250:
      return "CP1250";
    case 1251:
      return "CP1251";
    case 1252:
      return "CP1252";
    case 1253:
      return "CP1253";
    case 1254:
      return "CP1254";
    case 1255:
      return "CP1255";
    case 1256:
      return "CP1256";
    case 1257:
      return "CP1257";
    case 1258:
      return "CP1258";
    case 20866:
      return "KOI8-R";
    case 21866:
      return "KOI8-U";
    case 20932:
      return "EUC-JP";
    case 51932:
      return nullptr;
    case 50220:
      return nullptr;
    case 51949:
      return "EUC-KR";
    case 52936:
      return nullptr;
    case 54936:
      return "GB18030";
    default:
      return nullptr;
  }
}

// Runs one iconv conversion over the whole input; false when iconv refuses any of it. With a
// `default_char`, a UTF-16 unit that the target cannot hold becomes that text instead, as the
// system's conversion from UTF-16 writes its default character.
bool Convert(const char* to, const char* from, const char* in, size_t in_len, std::string& out,
             std::string_view default_char = {}) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  struct Closer {
    iconv_t cd;
    ~Closer() { iconv_close(cd); }
  } closer{cd};
  out.assign(in_len * 4 + 8, '\0');
  char* src = const_cast<char*>(in);
  size_t src_left = in_len;
  char* dst = out.data();
  size_t dst_left = out.size();
  bool ok = true;
  while (src_left > 0) {
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) {
      if (errno == E2BIG) {
        const size_t used = out.size() - dst_left;
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dst_left = out.size() - used;
        continue;
      }
      if (!default_char.empty() && src_left >= 2) {
        if (dst_left < default_char.size()) {
          const size_t used = out.size() - dst_left;
          out.resize(out.size() * 2 + default_char.size());
          dst = out.data() + used;
          dst_left = out.size() - used;
        }
        std::memcpy(dst, default_char.data(), default_char.size());
        dst += default_char.size();
        dst_left -= default_char.size();
        src += 2;
        src_left -= 2;
        continue;
      }
      ok = false;
      break;
    }
  }
  out.resize(out.size() - dst_left);
  return ok;
}

}  // namespace

unsigned AnsiCodePage() {
  // Tests pin the ANSI code page the way a Windows locale would.
  const char* pinned = std::getenv("ZENTRIK_ANSI_CODE_PAGE");
  return pinned ? static_cast<unsigned>(std::strtoul(pinned, nullptr, 10)) : 1252u;
}

bool IsLeadByte(unsigned code_page, unsigned char byte) {
  if (code_page == 0) code_page = AnsiCodePage();
  switch (code_page) {
    case 932:
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
      return byte >= 0x81 && byte <= 0xFE;
    default:
      return false;
  }
}

std::u16string ToUtf16(std::string_view bytes, unsigned code_page, bool* ok) {
  if (ok) *ok = true;
  std::u16string result;
  if (bytes.empty()) return result;
  const char* name = IconvName(code_page);
  std::string raw;
  if (!name || !Convert("UTF-16LE", name, bytes.data(), bytes.size(), raw) || raw.empty()) {
    if (ok) *ok = false;
    return result;
  }
  result.resize(raw.size() / 2);
  std::memcpy(result.data(), raw.data(), result.size() * 2);
  return result;
}

std::string FromUtf16(std::u16string_view text, unsigned code_page, bool* ok) {
  if (ok) *ok = true;
  std::string result;
  if (text.empty()) return result;
  const char* name = IconvName(code_page);
  if (!name ||
      !Convert(name, "UTF-16LE", reinterpret_cast<const char*>(text.data()), text.size() * 2,
               result, code_page == 65001 ? "\xEF\xBF\xBD" : "?") ||
      result.empty()) {
    if (ok) *ok = false;
    result.clear();
  }
  return result;
}

}  // namespace zentrik::platform
