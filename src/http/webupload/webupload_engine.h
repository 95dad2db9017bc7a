#pragma once
// The HTTP client engine that uploads files the way a browser submits an HTML form with file
// fields: one multipart/form-data POST with the form variables first and then the files. The
// body is built into a temporary file, sent from there in blocks and deleted when the request
// returns, so no file is ever held in memory as a whole.

#include <cstdint>
#include <string>
#include <string_view>

#include "http/form_fields.h"
#include "http/http_engine.h"
#include "mime/mime_message.h"

namespace zentrik {

enum WebUploadCode : int {
  kUploadFileIndexError = 158,
  kUploadFormVarIndexError = 159,
  kUploadNoTempFile = 160,
};

// The last component of a path: what follows the last backslash or slash. In a double-byte
// code page the second byte of a character is never a separator.
std::string_view UploadBaseName(std::string_view path, unsigned code_page);

// The upload actions of RunUploadAction.
enum UploadAction : int { kUploadInterrupt = 0, kUploadSend = 1, kUploadReset = 2 };

class WebUploadEngine : public HttpEngine {
 public:
  // The event that reports the share of the request body sent, after the HTTP family's.
  enum UploadEvent { kUploadProgress = kTransfer + 1 };

  WebUploadEngine();

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  int CheckFileIndex(int index);
  int CheckFormVarIndex(int index);
  // 0 interrupts, 2 resets, any other value uploads.
  int RunUploadAction(int action);

  // The component's methods.
  int AddFileVar(std::string_view name, std::string_view path) { return files.Add(name, path); }
  int AddFormVar(std::string_view name, std::string_view value) { return vars.Add(name, value); }
  int Upload() { return RunUploadAction(kUploadSend); }
  int UploadTo(std::string_view url);
  int InterruptUpload() { return RunUploadAction(kUploadInterrupt); }
  int ResetUpload() { return RunUploadAction(kUploadReset); }

  bool Idle() const { return active_action_ == 0; }

  int OnStartTransfer(int direction) override;
  int OnEndTransfer(int direction) override;
  int OnTransfer(int direction, int64_t bytes, int percent, std::string_view data) override;
  int FireUploadProgress(int percent);

  http::PairLists vars;   // form variables: names and values
  http::PairLists files;  // files: form variable names and local paths
  std::string temp_file_path;

 private:
  int UploadNow();
  int AddVariableParts();
  int AddFileParts();
  int BuildBody(const std::string& temp_path);
  int MimeFailure(int code);

  uint8_t active_action_ = 0;
  mime::MimeMessage form_mime_;
};

}  // namespace zentrik
