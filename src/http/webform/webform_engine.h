#pragma once
// The HTTP client engine that submits a list of form variables the way a browser submits an
// HTML form: as a url-encoded POST body, a multipart/form-data POST body, or a query string
// sent with GET. Everything after the body or the address is composed is the HTTP engine's.

#include <cstdint>
#include <string>
#include <string_view>

#include "http/form_fields.h"
#include "http/http_engine.h"
#include "mime/mime_message.h"

namespace zentrik {

inline constexpr int kFormVarIndexError = 159;

// How Submit sends the variables.
enum class FormEncoding : uint8_t { kUrlEncoded = 0, kMultipart = 1, kQueryString = 2 };

// The form actions of RunFormAction.
enum FormAction : int { kFormInterrupt = 0, kFormSubmit = 1, kFormReset = 2 };

class WebFormEngine : public HttpEngine {
 public:
  WebFormEngine();

  // Any value is kept (8 bits); 0 to 2 also set ContentType to their media type.
  int SetEncoding(int encoding);
  int encoding() const { return encoding_; }
  int CheckFormVarIndex(int index);
  // 0 interrupts, 2 resets, any other value submits.
  int RunFormAction(int action);

  // The component's methods.
  int AddFormVar(std::string_view name, std::string_view value) { return vars.Add(name, value); }
  int Submit() { return RunFormAction(kFormSubmit); }
  int SubmitTo(std::string_view url);
  int InterruptForm() { return RunFormAction(kFormInterrupt); }
  // Reset empties the variables even while a submit runs (the HTTP reset then says 143).
  int ResetForm();
  // The URL property: what the application sets is the base of every query-string submit.
  int SetFormURL(std::string_view text);

  bool Idle() const { return active_action_ == 0; }

  http::PairLists vars;

 private:
  int SubmitNow();
  int ComposeMultipart();
  int ComposeQueryUrl(std::string& out) const;
  int MimeFailure(int code);

  uint8_t active_action_ = 0;
  uint8_t encoding_ = 0;
  mime::MimeMessage form_mime_;
  std::string app_url_;  // the URL as the application last set it
};

}  // namespace zentrik
