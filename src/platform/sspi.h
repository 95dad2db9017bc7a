#pragma once

// The system security packages (NTLM, Kerberos, Negotiate) as a table of functions, so that the
// session logic runs against a stand-in in tests. Every entry is null when the system library or
// the entry point is missing.

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik::platform {

struct SspiHandle {
  uintptr_t lower = 0;
  uintptr_t upper = 0;
  bool IsSet() const { return lower != 0 || upper != 0; }
};

// Explicit credentials; an empty text is passed as absent.
struct SspiIdentity {
  std::string_view user;
  std::string_view domain;
  std::string_view password;
};

enum SspiBufferType : uint32_t {
  kSspiBufferData = 1,
  kSspiBufferToken = 2,
  kSspiBufferPadding = 9,
  kSspiBufferStream = 10,
};

struct SspiBuffer {
  uint32_t type = 0;
  uint32_t size = 0;
  void* data = nullptr;
};

inline constexpr int32_t kSspiOk = 0;
inline constexpr int32_t kSspiContinueNeeded = 0x00090312;
inline constexpr uint32_t kSspiQopWrapNoEncrypt = 0x80000001;

struct SspiFunctions {
  // Outbound credentials; a null identity means the logged-on user's own.
  int32_t (*acquire_credentials)(const char* package, const SspiIdentity* identity,
                                 SspiHandle* credentials) = nullptr;
  void (*free_credentials)(SspiHandle* credentials) = nullptr;
  // context is null for the first call; new_context receives the context handle. The output
  // buffer's size is updated to the token's length.
  int32_t (*initialize_context)(SspiHandle* credentials, SspiHandle* context, const char* target,
                                SspiBuffer* input, SspiBuffer* output,
                                SspiHandle* new_context) = nullptr;
  void (*delete_context)(SspiHandle* context) = nullptr;
  int32_t (*encrypt_message)(SspiHandle* context, uint32_t qop, SspiBuffer* buffers, uint32_t count,
                             uint32_t sequence) = nullptr;
  int32_t (*decrypt_message)(SspiHandle* context, SspiBuffer* buffers, uint32_t count,
                             uint32_t sequence, uint32_t* qop) = nullptr;
  // The system's message text for a status, empty when it has none.
  std::string (*status_text)(int32_t status) = nullptr;
};

// The process-wide table, loaded from the system folder on first use.
const SspiFunctions& SystemSspi();

}  // namespace zentrik::platform
