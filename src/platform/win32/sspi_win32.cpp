#define SECURITY_WIN32
#include <windows.h>
// The security headers need windows.h first.
#include <security.h>
#include <sspi.h>

#include <vector>

#include "platform/sspi.h"

namespace zentrik::platform {
namespace {

SecurityFunctionTableA g_table{};

CredHandle ToCred(const SspiHandle& h) {
  CredHandle c;
  c.dwLower = h.lower;
  c.dwUpper = h.upper;
  return c;
}

SspiHandle FromCred(const CredHandle& c) { return {c.dwLower, c.dwUpper}; }

std::vector<SecBuffer> ToSecBuffers(SspiBuffer* buffers, uint32_t count) {
  std::vector<SecBuffer> out(count);
  for (uint32_t i = 0; i < count; ++i) {
    out[i].BufferType = buffers[i].type;
    out[i].cbBuffer = buffers[i].size;
    out[i].pvBuffer = buffers[i].data;
  }
  return out;
}

void CopyBack(const std::vector<SecBuffer>& from, SspiBuffer* buffers) {
  for (std::size_t i = 0; i < from.size(); ++i) {
    buffers[i].type = from[i].BufferType;
    buffers[i].size = from[i].cbBuffer;
    buffers[i].data = from[i].pvBuffer;
  }
}

int32_t Acquire(const char* package, const SspiIdentity* identity, SspiHandle* credentials) {
  std::string user, domain, password;
  SEC_WINNT_AUTH_IDENTITY_A auth{};
  if (identity != nullptr) {
    user.assign(identity->user);
    domain.assign(identity->domain);
    password.assign(identity->password);
    auto field = [](std::string& text) {
      return text.empty() ? nullptr : reinterpret_cast<unsigned char*>(text.data());
    };
    auth.User = field(user);
    auth.UserLength = static_cast<unsigned long>(user.size());
    auth.Domain = field(domain);
    auth.DomainLength = static_cast<unsigned long>(domain.size());
    auth.Password = field(password);
    auth.PasswordLength = static_cast<unsigned long>(password.size());
    auth.Flags = SEC_WINNT_AUTH_IDENTITY_ANSI;
  }
  CredHandle handle{};
  TimeStamp expiry;
  const SECURITY_STATUS status = g_table.AcquireCredentialsHandleA(
      nullptr, const_cast<char*>(package), SECPKG_CRED_OUTBOUND, nullptr,
      identity != nullptr ? &auth : nullptr, nullptr, nullptr, &handle, &expiry);
  if (status == SEC_E_OK) *credentials = FromCred(handle);
  return status;
}

void FreeCredentials(SspiHandle* credentials) {
  CredHandle handle = ToCred(*credentials);
  g_table.FreeCredentialsHandle(&handle);
}

int32_t Initialize(SspiHandle* credentials, SspiHandle* context, const char* target,
                   SspiBuffer* input, SspiBuffer* output, SspiHandle* new_context) {
  CredHandle cred = ToCred(*credentials);
  CtxtHandle old_context{};
  if (context != nullptr) old_context = ToCred(*context);
  CtxtHandle made = old_context;
  std::vector<SecBuffer> in_buffers = input ? ToSecBuffers(input, 1) : std::vector<SecBuffer>();
  std::vector<SecBuffer> out_buffers = ToSecBuffers(output, 1);
  SecBufferDesc in_desc{SECBUFFER_VERSION, 1, in_buffers.data()};
  SecBufferDesc out_desc{SECBUFFER_VERSION, 1, out_buffers.data()};
  ULONG attributes = 0;
  TimeStamp expiry;
  const SECURITY_STATUS status = g_table.InitializeSecurityContextA(
      &cred, context != nullptr ? &old_context : nullptr, const_cast<char*>(target), 0, 0,
      SECURITY_NATIVE_DREP, input != nullptr ? &in_desc : nullptr, 0, &made, &out_desc, &attributes,
      &expiry);
  CopyBack(out_buffers, output);
  *new_context = FromCred(made);
  return status;
}

void DeleteContext(SspiHandle* context) {
  CtxtHandle handle = ToCred(*context);
  g_table.DeleteSecurityContext(&handle);
}

int32_t Encrypt(SspiHandle* context, uint32_t qop, SspiBuffer* buffers, uint32_t count,
                uint32_t sequence) {
  CtxtHandle handle = ToCred(*context);
  std::vector<SecBuffer> sec = ToSecBuffers(buffers, count);
  SecBufferDesc desc{SECBUFFER_VERSION, count, sec.data()};
  const SECURITY_STATUS status = g_table.EncryptMessage(&handle, qop, &desc, sequence);
  CopyBack(sec, buffers);
  return status;
}

int32_t Decrypt(SspiHandle* context, SspiBuffer* buffers, uint32_t count, uint32_t sequence,
                uint32_t* qop) {
  CtxtHandle handle = ToCred(*context);
  std::vector<SecBuffer> sec = ToSecBuffers(buffers, count);
  SecBufferDesc desc{SECBUFFER_VERSION, count, sec.data()};
  ULONG quality = 0;
  const SECURITY_STATUS status = g_table.DecryptMessage(&handle, &desc, sequence, &quality);
  CopyBack(sec, buffers);
  *qop = quality;
  return status;
}

std::string StatusText(int32_t status) {
  char text[1024];
  const DWORD n =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(status), 0, text, sizeof text, nullptr);
  return std::string(text, n);
}

SspiFunctions Load() {
  SspiFunctions functions;
  HMODULE library = LoadLibraryExA("secur32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) return functions;
  auto init = reinterpret_cast<INIT_SECURITY_INTERFACE_A>(
      reinterpret_cast<void*>(GetProcAddress(library, "InitSecurityInterfaceA")));
  const PSecurityFunctionTableA table = init != nullptr ? init() : nullptr;
  if (table == nullptr) return functions;
  g_table = *table;
  if (g_table.AcquireCredentialsHandleA) functions.acquire_credentials = Acquire;
  if (g_table.FreeCredentialsHandle) functions.free_credentials = FreeCredentials;
  if (g_table.InitializeSecurityContextA) functions.initialize_context = Initialize;
  if (g_table.DeleteSecurityContext) functions.delete_context = DeleteContext;
  if (g_table.EncryptMessage) functions.encrypt_message = Encrypt;
  if (g_table.DecryptMessage) functions.decrypt_message = Decrypt;
  functions.status_text = StatusText;
  return functions;
}

}  // namespace

const SspiFunctions& SystemSspi() {
  // Loaded on first use rather than at DLL load, so that no library is loaded under the loader
  // lock; the library then stays for the life of the process.
  static const SspiFunctions functions = Load();
  return functions;
}

}  // namespace zentrik::platform
