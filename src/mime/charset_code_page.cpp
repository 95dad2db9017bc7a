#include "mime/charset_code_page.h"

#include "framework/text/string_helpers.h"

namespace zentrik::mime {
namespace {

struct CharsetName {
  std::string_view name;
  int code_page;
};

// The charsets that mail headers name in practice.
constexpr CharsetName kCharsets[] = {
    {"shift_jis", 932},    {"gb2312", 936},        {"ks_c_5601-1987", 949}, {"big5", 950},
    {"utf-16", 1200},      {"windows-1250", 1250}, {"windows-1251", 1251},  {"windows-1252", 1252},
    {"us-ascii", 20127},   {"koi8-r", 20866},      {"EUC-JP", 20932},       {"koi8-u", 21866},
    {"iso-8859-1", 28591}, {"iso-8859-2", 28592},  {"iso-8859-5", 28595},   {"iso-8859-7", 28597},
    {"iso-8859-9", 28599}, {"iso-8859-15", 28605}, {"iso-2022-jp", 50220},  {"euc-kr", 51949},
    {"GB18030", 54936},    {"utf-7", 65000},       {"utf-8", 65001},
};

}  // namespace

int CharsetCodePage(std::string_view name, int fallback) {
  for (const auto& entry : kCharsets) {
    if (EqualsNoCase(entry.name, name)) return entry.code_page;
  }
  return fallback;
}

}  // namespace zentrik::mime
