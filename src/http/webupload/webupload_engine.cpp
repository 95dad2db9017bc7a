// The WebUpload engine: the multipart body in a temporary file, and the upload's progress.
#include "http/webupload/webupload_engine.h"

#include <algorithm>

#include "framework/text/string_helpers.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "transport/socket_engine.h"

namespace zentrik {
namespace {

constexpr char kBusyText[] = "Busy performing current action.";
constexpr char kNeedsBlockingText[] =
    "This operation cannot be performed in a non-blocking manner.";
constexpr char kNoTempFileText[] = "Can't create temp file.";
constexpr char kBoundaryPrefix[] = "---------------------------boundary";
constexpr char kOctetStream[] = "application/octet-stream";
constexpr int kBinaryEncoding = 4;
constexpr int64_t kTransferredDataLimit = 65536;

using PartText = mime::MimeMessage::PartText;

// Deletes the temporary body file on every way out of the upload.
struct TempFile {
  std::string path;
  ~TempFile() {
    if (!path.empty()) platform::DeleteFileNamed(path);
  }
};

}  // namespace

std::string_view UploadBaseName(std::string_view path, unsigned code_page) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (byte == '\\' || byte == '/') {
      start = i + 1;
    } else if (byte >= 0x80 && i + 1 < path.size() && platform::IsLeadByte(code_page, byte)) {
      ++i;
    }
  }
  return path.substr(start);
}

WebUploadEngine::WebUploadEngine() {
  ApplyComponentDefaults(kTransferredDataLimit);
  content_type.clear();
  form_mime_.Reset();
  ClearError();
}

int WebUploadEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  if (request.Is("TempFilePath")) {
    if (request.is_query) return AnswerText(answer, temp_file_path);
    temp_file_path = request.value;
    return 0;
  }
  return HttpEngine::Config(request, answer);
}

int WebUploadEngine::CheckFileIndex(int index) {
  ClearError();
  return files.Valid(index) ? 0 : Fail(kUploadFileIndexError, "Invalid file index (out of range).");
}

int WebUploadEngine::CheckFormVarIndex(int index) {
  ClearError();
  return vars.Valid(index)
             ? 0
             : Fail(kUploadFormVarIndexError, "Invalid form variable index (out of range).");
}

int WebUploadEngine::UploadTo(std::string_view target) {
  // A running upload keeps its address: the redirect handling still reads it.
  if (active_action_ != 0) return Fail(kHttpBusy, kBusyText);
  if (const int rc = SetURL(target, false); rc != 0) return rc;
  return RunUploadAction(kUploadSend);
}

int WebUploadEngine::RunUploadAction(int action) {
  if (active_action_ != 0 && action != kUploadInterrupt) return Fail(kHttpBusy, kBusyText);
  if (action == kUploadInterrupt) {
    active_action_ = 0;
    return RunAction(kActionInterrupt);
  }
  if (action == kUploadReset) {
    vars.Clear();
    files.Clear();
    return RunAction(kActionReset);
  }
  // Without blocking the request would return before the body went out, while the
  // temporary file it is sent from is deleted at once.
  if (GetTimeout() < 0) return Fail(kNeedsTimeout, kNeedsBlockingText);
  active_action_ = static_cast<uint8_t>(action);
  struct Done {
    uint8_t& action;
    ~Done() { action = 0; }
  } done{active_action_};
  return UploadNow();
}

int WebUploadEngine::MimeFailure(int code) { return Fail(code, form_mime_.last_error_text()); }

int WebUploadEngine::UploadNow() {
  if (const int rc = PrepareRepeatRequest(); rc != 0) return rc;
  form_mime_.Process(static_cast<int>(mime::MimeMode::kReset));
  if (const int rc = form_mime_.ResizeParts(vars.Count() + files.Count()); rc != 0) return rc;
  form_mime_.boundary_prefix = kBoundaryPrefix;
  if (const int rc = AddVariableParts(); rc != 0) return rc;
  if (const int rc = AddFileParts(); rc != 0) return rc;
  form_mime_.force_multipart = true;

  TempFile temp;
  if (platform::CreateTempFileName(temp.path, "wup", temp_file_path) != 0) {
    temp.path.clear();
    return Fail(kUploadNoTempFile, kNoTempFileText);
  }
  if (const int rc = BuildBody(temp.path); rc != 0) return rc;
  attached_file.SetNarrow(temp.path);
  content_type = "multipart/form-data; boundary=" + form_mime_.boundary();
  post_data.clear();
  return RunAction(kActionPost);
}

int WebUploadEngine::AddVariableParts() {
  for (int i = 0; i < vars.Count(); ++i) {
    if (const int rc = form_mime_.SetPartData(i, vars.values.Get(i)); rc != 0)
      return MimeFailure(rc);
    if (const int rc = form_mime_.SetPartEncoding(i, 0); rc != 0) return MimeFailure(rc);
    const std::string head = http::FormDataDisposition(UpToNul(vars.names.Get(i))) + "\r\n";
    if (const int rc = form_mime_.SetPartText(i, PartText::kHeaders, head); rc != 0)
      return MimeFailure(rc);
  }
  return 0;
}

int WebUploadEngine::AddFileParts() {
  for (int j = 0; j < files.Count(); ++j) {
    const int p = vars.Count() + j;
    const std::string_view path = UpToNul(files.values.Get(j));
    // The paths are in the component's code page.
    form_mime_.set_code_page(code_page());
    if (const int rc = form_mime_.SetPartFile(p, path); rc != 0) return MimeFailure(rc);
    if (const int rc = form_mime_.SetPartText(p, PartText::kContentDisposition, "form-data");
        rc != 0)
      return MimeFailure(rc);
    if (const int rc = form_mime_.SetPartText(p, PartText::kContentType, kOctetStream); rc != 0)
      return MimeFailure(rc);
    if (const int rc = form_mime_.SetPartEncoding(p, kBinaryEncoding); rc != 0)
      return MimeFailure(rc);
    std::string head = http::FormDataDisposition(UpToNul(files.names.Get(j)));
    http::AppendDispositionParam(head, "filename", UploadBaseName(path, code_page()));
    head.append("\r\nContent-Type: ");
    if (const mime::MimePart* part = form_mime_.Part(p)) head.append(part->content_type);
    head.append("\r\n");
    if (const int rc = form_mime_.SetPartText(p, PartText::kHeaders, head); rc != 0)
      return MimeFailure(rc);
  }
  return 0;
}

int WebUploadEngine::BuildBody(const std::string& temp_path) {
  // The system names the temporary file in its ANSI code page; the build opens it in the
  // component's.
  std::string path = temp_path;
  if (const unsigned cp = code_page(); cp != 0 && cp != platform::AnsiCodePage()) {
    bool ok = false;
    const std::u16string wide = platform::ToUtf16(temp_path, 0, &ok);
    if (ok) path = platform::FromUtf16(wide, cp, &ok);
    if (!ok) return Fail(kUploadNoTempFile, kNoTempFileText);
  }
  // Also for a form without files, whose parts set no code page.
  form_mime_.set_code_page(code_page());
  form_mime_.message = path;
  const int rc = form_mime_.Process(static_cast<int>(mime::MimeMode::kBuildFile));
  form_mime_.message.clear();
  return rc != 0 ? MimeFailure(rc) : 0;
}

int WebUploadEngine::FireUploadProgress(int percent) {
  return Raise(kUploadProgress, {EventArg::Int(percent)});
}

int WebUploadEngine::OnStartTransfer(int direction) {
  if (direction == 0) FireUploadProgress(0);
  return FireStartTransfer(direction);
}

int WebUploadEngine::OnEndTransfer(int direction) {
  if (direction == 0) FireUploadProgress(100);
  return FireEndTransfer(direction);
}

int WebUploadEngine::OnTransfer(int direction, int64_t bytes, int percent, std::string_view data) {
  if (direction == 0) {
    const double total = static_cast<double>(std::max(request_body_length, bytes));
    const double share = static_cast<double>(bytes) / (total / 100.0 + 1.0);
    const int p = share >= 100.0 ? 99 : static_cast<int>(share);
    FireUploadProgress(p);
    if (percent == 0 || percent == -1) percent = p;
  }
  return FireTransfer(direction, bytes, percent, data);
}

}  // namespace zentrik
