#include "framework/engine_base.h"

#include <cstdio>

#include "framework/text/string_helpers.h"
#include "framework/wide_text.h"
#include "platform/codepage.h"

namespace zentrik {
namespace {

struct ErrorDescription {
  int code;
  const char* text;
};

// Windows Sockets and resolver codes. The texts are part of the interface, spelling included.
constexpr ErrorDescription kWinsockErrors[] = {
    {10004, "Interrupted system call"},
    {10009, "Bad file number"},
    {10013, "Access denied"},
    {10014, "Bad address"},
    {10022, "Invalid argument"},
    {10024, "Too many open files"},
    {10035, "Operation would block"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on non-socket"},
    {10039, "Destination address required"},
    {10040, "Message too long"},
    {10041, "Protocol wrong type for socket"},
    {10042, "Bad protocol option"},
    {10043, "Protocol not supported"},
    {10044, "Socket type not supported"},
    {10045, "Operation not supported on socket"},
    {10046, "Protocol family not supported"},
    {10047, "Address family not supported by protocol family"},
    {10048, "Address already in use"},
    {10049, "Can't assign requested address"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Net dropped connection or reset"},
    {10053, "Software caused connection abort"},
    {10054, "Connection reset by peer"},
    {10055, "No buffer space available"},
    {10056, "Socket is already connected"},
    {10057, "Socket is not connected"},
    {10058, "Can't send after socket shutdown"},
    {10059, "Too many references, can't splice"},
    {10060, "Connection timed out"},
    {10061, "Connection refused"},
    {10062, "Too many levels of symbolic links"},
    {10063, "File name too long"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {10066, "Directory not empt"},
    {10067, "Too many processes"},
    {10068, "Too many users"},
    {10069, "Disc Quota Exceeded"},
    {10070, "Stale NFS file handle"},
    {10071, "Too many levels of remote in path"},
    {10091, "Network subsystem is unavailable"},
    {10092, "WINSOCK DLL Version out of range"},
    {10093, "Winsock not loaded yet (WSANOTINITIALISED)"},
    {11001, "Host not found"},
    {11002, "Non-authoritative 'Host not found' (try again or check DNS setup)"},
    {11003, "Non-recoverable errors: FORMERR, REFUSED, NOTIMP"},
    {11004, "Valid name, no data record (check DNS setup)"},
};

}  // namespace

const char* WinsockErrorDescription(int code) {
  for (const auto& e : kWinsockErrors)
    if (e.code == code) return e.text;
  return nullptr;
}

EngineBase::EngineBase() = default;

int EngineBase::Reset() {
  ClearError();
  charset_mode_ = platform::AnsiCodePage() == 932 ? 1 : 0;
  return 1;
}

int EngineBase::SetErrorText(std::string_view a, std::string_view b, std::string_view c,
                             std::string_view d) {
  last_error_code_ = 0;
  std::string text;
  text.reserve(a.size() + b.size() + c.size() + d.size());
  text.append(a).append(b).append(c).append(d);
  last_error_text_ = std::move(text);
  return 0;
}

int EngineBase::AppendErrorNumber(std::string_view prefix, int number, std::string_view suffix) {
  last_error_text_.append(prefix).append(std::to_string(number)).append(suffix);
  return 0;
}

int EngineBase::SetErrorNumberText(std::string_view prefix, int number, std::string_view suffix) {
  ClearError();
  return AppendErrorNumber(prefix, number, suffix);
}

int EngineBase::SetErrorHexText(std::string_view prefix, unsigned number, std::string_view suffix) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%x", number);
  std::string text;
  text.append(prefix).append(hex).append(suffix);
  last_error_text_ = std::move(text);
  return 0;
}

int EngineBase::CheckOutOfMemory(int code) {
  if (code == kOutOfMemory) last_error_text_ = "Out of memory.";
  return code;
}

int EngineBase::SetErrorFromTable(int code) {
  const char* description = WinsockErrorDescription(code);
  last_error_text_ = "[" + std::to_string(code) + "] " +
                     (description ? description : "(no description available)");
  last_error_code_ = 0;
  return description ? 0 : 1;
}

int EngineBase::SetError(int code) {
  if (code == 0) return 0;
  if (code == kInterrupted) {
    last_error_text_ = "Interrupted.";
  } else if (code == kOutOfMemory) {
    last_error_text_ = "Out of memory.";
  } else if (last_error_text_.empty()) {
    SetErrorFromTable(code);
  }
  return code;
}

int EngineBase::FinishResult(int code) {
  if (code != 0 && last_error_text_.empty()) SetError(code);
  last_error_code_ = code;
  return code;
}

int EngineBase::Fail(int code, std::string_view text) {
  last_error_text_.assign(text);
  last_error_code_ = code;
  return code;
}

int EngineBase::Config(ConfigRequest& request, ConfigAnswer& answer) {
  if (request.Is("CodePage")) {
    if (request.is_query) return AnswerInt(answer, static_cast<int32_t>(code_page_));
    code_page_ = static_cast<unsigned>(ParseDecimal(request.value));
    return 0;
  }
  if (request.Is("CharsetMode")) {
    if (request.is_query) return AnswerInt(answer, charset_mode_);
    charset_mode_ = static_cast<uint8_t>(ParseDecimal(request.value));
    return 0;
  }
  answer.text = "";
  last_error_text_ = "Unknown config setting.";
  return kUnknownSetting;
}

int EngineBase::ConfigCommand(const char* text, ConfigAnswer& answer) {
  answer.text = "";
  ConfigRequest request = ConfigRequest::Parse(text);
  return Config(request, answer);
}

int EngineBase::AnswerInt(ConfigAnswer& answer, int64_t value) {
  last_error_text_ = std::to_string(value);
  answer.text = last_error_text_.c_str();
  return 0;
}

int EngineBase::AnswerText(ConfigAnswer& answer, std::string_view text) {
  last_error_text_.assign(text);
  answer.text = last_error_text_.c_str();
  return 0;
}

int EngineBase::AnswerUtf8(ConfigAnswer& answer, std::string_view utf8) {
  AnswerText(answer, NarrowFromUtf8(utf8, code_page()));
  answer.utf8.assign(utf8);
  answer.is_utf8 = true;
  return 0;
}

}  // namespace zentrik
