#include "framework/auth/sspi_session.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/auth/credentials.h"
#include "framework/text/text_ops.h"

namespace zentrik::auth {
namespace {

constexpr std::string_view kNotLoadedText = "The security library could not be loaded";

}  // namespace

SspiSession::SspiSession(const platform::SspiFunctions& functions) : functions_(functions) {}

SspiSession::~SspiSession() { Release(); }

void SspiSession::Release() {
  if (context_.IsSet() && functions_.delete_context != nullptr) {
    functions_.delete_context(&context_);
  }
  if (credentials_.IsSet() && functions_.free_credentials != nullptr) {
    functions_.free_credentials(&credentials_);
  }
  context_ = {};
  credentials_ = {};
}

int SspiSession::FailWithStatus(int code, std::string_view prefix, int32_t status) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(status));
  error_text_.assign(prefix).append(" (").append(hex).append("): ");
  const std::string system_text =
      functions_.status_text != nullptr ? functions_.status_text(status) : std::string();
  if (system_text.empty()) {
    error_text_.append("Unknown error.");
  } else {
    error_text_.append(system_text);
    TrimWhitespace(error_text_);
  }
  return code;
}

int SspiSession::Begin(std::string_view package, std::string_view user, std::string_view password) {
  package_.assign(package);
  password_.assign(password);
  DomainUser split = SplitDomainUser(user);
  domain_ = std::move(split.domain);
  user_ = std::move(split.user);
  Release();
  return AcquireCredentials();
}

int SspiSession::AcquireCredentials() {
  if (credentials_.IsSet() && functions_.free_credentials != nullptr) {
    functions_.free_credentials(&credentials_);
  }
  credentials_ = {};
  error_text_.clear();
  if (functions_.acquire_credentials == nullptr) {
    error_text_ = kNotLoadedText;
    return kErrSspiNotAvailable;
  }
  const platform::SspiIdentity identity{user_, domain_, password_};
  const bool own_logon = user_.empty() && password_.empty();
  const int32_t status = functions_.acquire_credentials(
      package_.c_str(), own_logon ? nullptr : &identity, &credentials_);
  if (status != platform::kSspiOk) {
    credentials_ = {};
    return FailWithStatus(kErrSspiCredentials, "Could not acquire security credentials", status);
  }
  return 0;
}

int SspiSession::FinishToken(int32_t status, const platform::SspiBuffer& output, std::string& out) {
  if ((status == platform::kSspiOk || status == platform::kSspiContinueNeeded) && output.size > 0) {
    if (output.size > kSspiTokenCapacity) {
      error_text_ = "Error computing Authentication Token: buffer boundary exceeded.";
      return kErrSspiTokenTooLong;
    }
    out.assign(static_cast<const char*>(output.data), output.size);
  }
  return 0;
}

int SspiSession::FirstToken(std::string& out, std::string_view target) {
  if (functions_.initialize_context == nullptr) {
    error_text_ = kNotLoadedText;
    return kErrSspiNotAvailable;
  }
  std::vector<char> token(kSspiTokenCapacity);
  platform::SspiBuffer output{platform::kSspiBufferToken, kSspiTokenCapacity, token.data()};
  const std::string target_text(target);
  const int32_t status = functions_.initialize_context(&credentials_, nullptr, target_text.c_str(),
                                                       nullptr, &output, &context_);
  if (status < 0) {
    return FailWithStatus(kErrSspiInitContext, "Could not initialize security context", status);
  }
  return FinishToken(status, output, out);
}

int SspiSession::NextToken(std::string& out, std::string_view target,
                           std::string_view server_token) {
  if (functions_.initialize_context == nullptr) {
    error_text_ = kNotLoadedText;
    return kErrSspiNotAvailable;
  }
  std::string input_bytes(server_token);
  platform::SspiBuffer input{platform::kSspiBufferToken, static_cast<uint32_t>(input_bytes.size()),
                             input_bytes.data()};
  std::vector<char> token(kSspiTokenCapacity);
  platform::SspiBuffer output{platform::kSspiBufferToken, kSspiTokenCapacity, token.data()};
  const std::string target_text(target);
  const int32_t status = functions_.initialize_context(
      &credentials_, &context_, target_text.c_str(), &input, &output, &context_);
  if (status < 0) {
    return FailWithStatus(kErrSspiConsumeToken, "Error consuming security token", status);
  }
  return FinishToken(status, output, out);
}

int SspiSession::Wrap(bool sign_only, std::string_view data, uint32_t sequence, std::string& out) {
  error_text_.clear();
  if (functions_.encrypt_message == nullptr) {
    error_text_ = kNotLoadedText;
    return kErrSspiNotAvailable;
  }
  std::vector<char> token(kSspiTokenCapacity);
  std::string body(data);
  std::vector<char> padding(data.size() + 1);  // never empty, so its address is always valid
  platform::SspiBuffer buffers[3] = {
      {platform::kSspiBufferToken, kSspiTokenCapacity, token.data()},
      {platform::kSspiBufferData, static_cast<uint32_t>(body.size()), body.data()},
      {platform::kSspiBufferPadding, static_cast<uint32_t>(data.size()), padding.data()},
  };
  const uint32_t qop = sign_only ? platform::kSspiQopWrapNoEncrypt : 0;
  const int32_t status = functions_.encrypt_message(&context_, qop, buffers, 3, sequence);
  if (status != platform::kSspiOk) {
    return FailWithStatus(kErrSspiEncrypt, "Could not encrypt data", status);
  }
  std::string wrapped;
  const std::size_t limits[3] = {token.size(), body.size(), data.size()};
  for (int i = 0; i < 3; ++i) {
    const std::size_t size = std::min<std::size_t>(buffers[i].size, limits[i]);
    wrapped.append(static_cast<const char*>(buffers[i].data), size);
  }
  out = std::move(wrapped);
  return 0;
}

int SspiSession::Unwrap(std::string_view data, uint32_t sequence, std::string& out,
                        bool* not_encrypted) {
  error_text_.clear();
  if (functions_.decrypt_message == nullptr) {
    error_text_ = kNotLoadedText;
    return kErrSspiNotAvailable;
  }
  // The package decrypts in place and points the data buffer into this copy of the input: the
  // bytes are copied out and the buffer is never handed back to the package to free.
  std::string stream(data);
  platform::SspiBuffer buffers[2] = {
      {platform::kSspiBufferStream, static_cast<uint32_t>(stream.size()), stream.data()},
      {platform::kSspiBufferData, 0, nullptr},
  };
  uint32_t qop = 0;
  const int32_t status = functions_.decrypt_message(&context_, buffers, 2, sequence, &qop);
  if (status != platform::kSspiOk) {
    return FailWithStatus(kErrSspiDecrypt, "Could not decrypt message data", status);
  }
  if (not_encrypted != nullptr) *not_encrypted = (qop & platform::kSspiQopWrapNoEncrypt) != 0;
  const auto* begin = static_cast<const char*>(buffers[1].data);
  std::size_t size = begin == nullptr ? 0 : buffers[1].size;
  if (begin >= stream.data() && begin <= stream.data() + stream.size()) {
    size = std::min<std::size_t>(size,
                                 static_cast<std::size_t>(stream.data() + stream.size() - begin));
  }
  out.assign(begin == nullptr ? "" : begin, size);
  return 0;
}

}  // namespace zentrik::auth
