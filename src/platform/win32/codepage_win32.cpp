#include <windows.h>

#include <climits>

#include "platform/codepage.h"

namespace zentrik::platform {

unsigned AnsiCodePage() { return GetACP(); }

bool IsLeadByte(unsigned code_page, unsigned char byte) {
  return IsDBCSLeadByteEx(code_page == 0 ? CP_ACP : code_page, byte) != 0;
}

std::u16string ToUtf16(std::string_view bytes, unsigned code_page, bool* ok) {
  if (ok) *ok = true;
  std::u16string out;
  if (bytes.empty()) return out;
  if (bytes.size() > INT_MAX) {
    if (ok) *ok = false;
    return out;
  }
  const int n =
      MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) {
    if (ok) *ok = false;
    return out;
  }
  out.resize(static_cast<size_t>(n));
  MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()),
                      reinterpret_cast<wchar_t*>(out.data()), n);
  return out;
}

std::string FromUtf16(std::u16string_view text, unsigned code_page, bool* ok) {
  if (ok) *ok = true;
  std::string out;
  if (text.empty()) return out;
  if (text.size() > INT_MAX) {
    if (ok) *ok = false;
    return out;
  }
  const auto* src = reinterpret_cast<const wchar_t*>(text.data());
  const int n = WideCharToMultiByte(code_page, 0, src, static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  if (n <= 0) {
    if (ok) *ok = false;
    return out;
  }
  out.resize(static_cast<size_t>(n));
  WideCharToMultiByte(code_page, 0, src, static_cast<int>(text.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

}  // namespace zentrik::platform
