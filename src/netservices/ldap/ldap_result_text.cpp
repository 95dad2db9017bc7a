// The bracketed texts that stand for a result's empty diagnostic message.
#include <iterator>

#include "netservices/ldap/ldap_engine.h"

namespace zentrik::ldap {
namespace {

struct CodeText {
  int code;
  std::string_view text;
};

// Ordered by code, with gaps such as 9 to 15 and 70 to 79. Codes 5 and 6 are the two answers of a
// compare, so they carry a truth value rather than a failure.
constexpr CodeText kTexts[] = {
    {0, "[ok]"},
    {1, "[operations error]"},
    {2, "[protocol error]"},
    {3, "[time limit exceeded]"},
    {4, "[size limit exceeded]"},
    {5, "[FALSE]"},
    {6, "[TRUE]"},
    {7, "[auth method not supported]"},
    {8, "[strong auth required]"},
    {16, "[no such attribute]"},
    {17, "[undefined attribute type]"},
    {18, "[inappropriate matching]"},
    {19, "[constraint violation]"},
    {20, "[attribute or value exists]"},
    {21, "[invalid attribute syntax]"},
    {32, "[no such object]"},
    {33, "[alias problem]"},
    {34, "[invalid dn syntax]"},
    {35, "[is leaf]"},
    {36, "[alias dereferencing problem]"},
    {48, "[inappropriate authentication]"},
    {49, "[invalid credentials]"},
    {50, "[insufficient access rights]"},
    {51, "[busy]"},
    {52, "[unavailable]"},
    {53, "[unwilling to perform]"},
    {54, "[loop detect]"},
    {64, "[naming violation]"},
    {65, "[object class violation]"},
    {66, "[not allowed on non leaf]"},
    {67, "[not allowed on rdn]"},
    {68, "[entry already exists]"},
    {69, "[object class mods prohibited]"},
    {80, "[other]"},
};

}  // namespace

// Tries the entries in turn: 49 gives "[invalid credentials]", while 10 falls in a gap and matches
// nothing. The view points at a string literal, so it stays valid for the whole run.
std::string_view ResultCodeText(int code) {
  for (const CodeText& entry : kTexts) {
    if (entry.code == code) return entry.text;
  }
  // No entry has an empty text, so an empty view means the table does not know the code.
  return {};
}

}  // namespace zentrik::ldap
