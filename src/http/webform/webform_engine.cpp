// The WebForm engine: composing the form in each encoding and handing it to the HTTP engine.
#include "http/webform/webform_engine.h"

#include "framework/text/encoders.h"
#include "framework/text/string_helpers.h"

namespace zentrik {
namespace {

constexpr char kBusyText[] = "Busy performing current action.";
constexpr char kBadIndexText[] = "Invalid form variable index (out of range).";
constexpr int64_t kTransferredDataLimit = 65536;

// "name=value" pairs joined by "&", each side URL-encoded up to its first NUL.
int AppendPairs(std::string& out, const http::PairLists& vars) {
  for (int i = 0; i < vars.Count(); ++i) {
    if (i > 0) out.push_back('&');
    if (const int rc = UrlEncodeAppend(out, UpToNul(vars.names.Get(i))); rc != 0) return rc;
    out.push_back('=');
    if (const int rc = UrlEncodeAppend(out, UpToNul(vars.values.Get(i))); rc != 0) return rc;
  }
  return 0;
}

}  // namespace

WebFormEngine::WebFormEngine() {
  ApplyComponentDefaults(kTransferredDataLimit);
  RunAction(kActionReset);
  vars.Clear();
  SetEncoding(0);
  form_mime_.Reset();
  app_url_.clear();
  ClearError();
}

int WebFormEngine::SetEncoding(int value) {
  encoding_ = static_cast<uint8_t>(value);
  switch (static_cast<FormEncoding>(encoding_)) {
    case FormEncoding::kUrlEncoded:
      content_type = "application/x-www-form-urlencoded";
      break;
    case FormEncoding::kMultipart:
      content_type = "multipart/form-data";
      break;
    case FormEncoding::kQueryString:
      content_type.clear();
      break;
  }
  return 0;
}

int WebFormEngine::CheckFormVarIndex(int index) {
  ClearError();
  return vars.Valid(index) ? 0 : Fail(kFormVarIndexError, kBadIndexText);
}

int WebFormEngine::SetFormURL(std::string_view text) {
  const int rc = SetURL(text, false);
  app_url_ = url;
  return rc;
}

int WebFormEngine::SubmitTo(std::string_view target) {
  // A running submit keeps its address: the redirect handling still reads it.
  if (active_action_ != 0) return Fail(kHttpBusy, kBusyText);
  if (const int rc = SetFormURL(target); rc != 0) return rc;
  return RunFormAction(kFormSubmit);
}

int WebFormEngine::ResetForm() {
  const int rc = RunAction(kActionReset);
  vars.Clear();
  SetEncoding(0);
  // A refused HTTP reset keeps the URL, and so the base of the next query string.
  if (rc == 0) app_url_.clear();
  return rc;
}

int WebFormEngine::RunFormAction(int action) {
  if (active_action_ != 0 && action != kFormInterrupt) return Fail(kHttpBusy, kBusyText);
  if (action == kFormInterrupt) {
    active_action_ = 0;
    return RunAction(kActionInterrupt);
  }
  if (action == kFormReset) return ResetForm();
  post_data.clear();
  active_action_ = static_cast<uint8_t>(action);
  struct Done {
    uint8_t& action;
    ~Done() { action = 0; }
  } done{active_action_};
  const int rc = SubmitNow();
  if (rc != 0 && last_error_text().empty()) mutable_error_text() = form_mime_.last_error_text();
  return rc;
}

int WebFormEngine::SubmitNow() {
  switch (static_cast<FormEncoding>(encoding_)) {
    case FormEncoding::kUrlEncoded: {
      if (const int rc = PrepareRepeatRequest(); rc != 0) return rc;
      if (const int rc = AppendPairs(post_data, vars); rc != 0) return rc;
      return RunAction(kActionPost);
    }
    case FormEncoding::kMultipart: {
      if (const int rc = PrepareRepeatRequest(); rc != 0) return rc;
      if (const int rc = ComposeMultipart(); rc != 0) return rc;
      return RunAction(kActionPost);
    }
    case FormEncoding::kQueryString: {
      std::string address;
      if (const int rc = ComposeQueryUrl(address); rc != 0) return rc;
      // SetURL starts the handshake and the redirect budget afresh.
      if (const int rc = SetURL(address, false); rc != 0) return rc;
      return RunAction(kActionGet);
    }
  }
  return 0;
}

int WebFormEngine::ComposeQueryUrl(std::string& out) const {
  // Composed from the application's address, so that a second submit replaces the pairs
  // instead of adding a second query; an existing query is continued with "&".
  out = app_url_;
  const size_t mark = out.find('?');
  if (mark == std::string::npos) {
    out.push_back('?');
  } else if (vars.Count() > 0 && mark + 1 != out.size() && !out.ends_with('&')) {
    out.push_back('&');
  }
  return AppendPairs(out, vars);
}

int WebFormEngine::MimeFailure(int code) { return Fail(code, form_mime_.last_error_text()); }

int WebFormEngine::ComposeMultipart() {
  form_mime_.Process(static_cast<int>(mime::MimeMode::kReset));
  if (const int rc = form_mime_.ResizeParts(vars.Count()); rc != 0) return MimeFailure(rc);
  for (int i = 0; i < vars.Count(); ++i) {
    if (const int rc = form_mime_.SetPartData(i, vars.values.Get(i)); rc != 0)
      return MimeFailure(rc);
    if (const int rc = form_mime_.SetPartEncoding(i, 0); rc != 0) return MimeFailure(rc);
    const std::string head = http::FormDataDisposition(UpToNul(vars.names.Get(i))) + "\r\n";
    if (const int rc = form_mime_.SetPartText(i, mime::MimeMessage::PartText::kHeaders, head);
        rc != 0)
      return MimeFailure(rc);
  }
  // A form of fewer than two parts would be built without boundaries.
  if (form_mime_.part_count() < 2) {
    if (const int rc = form_mime_.ResizeParts(2); rc != 0) return MimeFailure(rc);
  }
  if (const int rc = form_mime_.Process(static_cast<int>(mime::MimeMode::kBuildMemory)); rc != 0)
    return MimeFailure(rc);
  post_data = std::move(form_mime_.message);
  form_mime_.message.clear();
  content_type = "multipart/form-data; boundary=\"" + form_mime_.boundary() + "\"";
  return 0;
}

}  // namespace zentrik
