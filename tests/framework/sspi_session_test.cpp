/*
 * Tests the SSPI session and the exchange built on it against a fake security package. FakeTable
 * supplies plain functions in place of the system's; they record what they were given in g_fake
 * and answer with what a test stored there beforehand. A session acquires credentials in Begin,
 * creates its context with the first token, continues it with later tokens and can then wrap and
 * unwrap messages. The exchange adds base64 around the tokens and can use the built-in NTLM client
 * instead of the package.
 */
#include "framework/auth/sspi_session.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/auth/auth_exchange.h"
#include "framework/text/encoders.h"

namespace zentrik::auth {
namespace {

using platform::SspiBuffer;
using platform::SspiHandle;
using platform::SspiIdentity;

// What the fake package saw and what it answers next.
struct FakePackage {
  // Statuses follow the SSPI convention: 0 is success, and a value with the top bit set is a
  // failure.
  int32_t acquire_status = 0;
  int32_t init_status = platform::kSspiContinueNeeded;
  std::string next_token = "tok";
  // When not 0, this is reported as the token size in place of the real one, which lets a test
  // claim an oversized token without writing one.
  uint32_t token_size_override = 0;
  bool saw_identity = false;
  std::string user, domain, password, package, target, input;
  uint32_t qop = 0;
  uint32_t decrypt_qop = 0;
  int freed_credentials = 0, deleted_contexts = 0;
};
// Shared by the free functions below, which have no object of their own to keep state in. SetUp
// replaces it before each test, so counters and answers don't leak from one to the next.
FakePackage g_fake;

int32_t Acquire(const char* package, const SspiIdentity* identity, SspiHandle* credentials) {
  g_fake.package = package;
  // A null identity is a case of its own: it asks for the credentials of the logged-on user.
  g_fake.saw_identity = identity != nullptr;
  if (identity != nullptr) {
    g_fake.user = identity->user;
    g_fake.domain = identity->domain;
    g_fake.password = identity->password;
  }
  // The handle is filled only on success, so a failed call gives the session nothing to release.
  if (g_fake.acquire_status == 0) *credentials = {1, 2};
  return g_fake.acquire_status;
}
void FreeCredentials(SspiHandle*) { ++g_fake.freed_credentials; }
int32_t Initialize(SspiHandle*, SspiHandle* context, const char* target, SspiBuffer* input,
                   SspiBuffer* output, SspiHandle* new_context) {
  g_fake.target = target;
  // "(none)" separates a call without an input buffer from one with an empty token.
  g_fake.input = input ? std::string(static_cast<char*>(input->data), input->size) : "(none)";
  // A null context marks the first call, the one that creates the context; later calls pass the
  // existing one.
  if (context == nullptr) *new_context = {3, 4};
  std::memcpy(output->data, g_fake.next_token.data(), g_fake.next_token.size());
  output->size = g_fake.token_size_override ? g_fake.token_size_override
                                            : static_cast<uint32_t>(g_fake.next_token.size());
  return g_fake.init_status;
}
void DeleteContext(SspiHandle*) { ++g_fake.deleted_contexts; }
// Signs by writing "SIG" into the token, upper-cases the data in place and adds one pad byte.
int32_t Encrypt(SspiHandle*, uint32_t qop, SspiBuffer* buffers, uint32_t count, uint32_t) {
  g_fake.qop = qop;
  // The order is fixed: token, data, padding. The package sets the sizes of the first and last,
  // and the session has to join the parts by those sizes, not by the room it offered.
  EXPECT_EQ(count, 3u);
  std::memcpy(buffers[0].data, "SIG", 3);
  buffers[0].size = 3;
  auto* data = static_cast<char*>(buffers[1].data);
  for (uint32_t i = 0; i < buffers[1].size; ++i) data[i] = static_cast<char>(std::toupper(data[i]));
  static_cast<char*>(buffers[2].data)[0] = '#';
  buffers[2].size = 1;
  return 0;
}
// The plain data is the stream after a 3-byte header, as packages return it: inside the input.
int32_t Decrypt(SspiHandle*, SspiBuffer* buffers, uint32_t, uint32_t, uint32_t* qop) {
  if (buffers[0].size < 3) return static_cast<int32_t>(0x80090308);
  // The result points into the caller's input, so it has to be copied out before that input goes
  // away.
  buffers[1].data = static_cast<char*>(buffers[0].data) + 3;
  buffers[1].size = buffers[0].size - 3;
  *qop = g_fake.decrypt_qop;
  return 0;
}
// The line break at the end imitates system message texts, and the session is expected to strip
// it. An empty answer makes the session say "Unknown error."
std::string StatusText(int32_t status) {
  return status == static_cast<int32_t>(0x8009030e) ? "No credentials are available.\r\n" : "";
}

platform::SspiFunctions FakeTable() {
  platform::SspiFunctions f;
  f.acquire_credentials = Acquire;
  f.free_credentials = FreeCredentials;
  f.initialize_context = Initialize;
  f.delete_context = DeleteContext;
  f.encrypt_message = Encrypt;
  f.decrypt_message = Decrypt;
  f.status_text = StatusText;
  return f;
}

// The table belongs to the fixture and so outlives the sessions and exchanges declared in the test
// bodies.
class SspiSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { g_fake = FakePackage(); }
  const platform::SspiFunctions table = FakeTable();
};

TEST_F(SspiSessionTest, MissingLibraryGives270Everywhere) {
  // A default-constructed table stands for a library that did not load. Each call must return the
  // same code, and the text from Begin must still be there at the end.
  const platform::SspiFunctions absent;
  SspiSession session(absent);
  std::string out;
  bool plain = false;
  const std::string text = "The security library could not be loaded";
  EXPECT_EQ(session.Begin("NTLM", "u", "p"), kErrSspiNotAvailable);
  EXPECT_EQ(session.ErrorText(), text);
  EXPECT_EQ(session.FirstToken(out, "t"), kErrSspiNotAvailable);
  EXPECT_EQ(session.NextToken(out, "t", "x"), kErrSspiNotAvailable);
  EXPECT_EQ(session.Wrap(false, "x", 0, out), kErrSspiNotAvailable);
  EXPECT_EQ(session.Unwrap("x", 0, out, &plain), kErrSspiNotAvailable);
  EXPECT_EQ(session.ErrorText(), text);
}

TEST_F(SspiSessionTest, CredentialsAndIdentity) {
  SspiSession session(table);
  EXPECT_EQ(session.Begin("Kerberos", "", ""), 0);
  EXPECT_FALSE(g_fake.saw_identity);  // the logged-on user's own credentials
  EXPECT_EQ(g_fake.package, "Kerberos");
  // The second Begin releases the credentials of the first, hence the count of 1. The name is
  // split at the first backslash only.
  EXPECT_EQ(session.Begin("NTLM", "DOM\\user\\x", "pw"), 0);
  EXPECT_EQ(g_fake.freed_credentials, 1);
  EXPECT_TRUE(g_fake.saw_identity);
  EXPECT_EQ(g_fake.domain, "DOM");
  EXPECT_EQ(g_fake.user, "user\\x");
  EXPECT_EQ(g_fake.password, "pw");
  session.Begin("NTLM", "solo", "pw");
  // A name without a domain must not inherit "DOM" from the call before.
  EXPECT_EQ(g_fake.domain, "");
  g_fake.acquire_status = static_cast<int32_t>(0x8009030e);
  EXPECT_EQ(session.Begin("NTLM", "solo", "pw"), kErrSspiCredentials);
  EXPECT_EQ(session.ErrorText(),
            "Could not acquire security credentials (0x8009030e): No credentials are available.");
}

TEST_F(SspiSessionTest, TokenSteps) {
  SspiSession session(table);
  session.Begin("NTLM", "", "");
  std::string out = "old";
  EXPECT_EQ(session.FirstToken(out, "HTTP/host"), 0);
  EXPECT_EQ(out, "tok");
  EXPECT_EQ(g_fake.input, "(none)");
  g_fake.next_token = "";
  // An empty token means there is nothing to send, so the output keeps its old value while the
  // call succeeds.
  EXPECT_EQ(session.NextToken(out, "HTTP/host", "srv"), 0);
  EXPECT_EQ(out, "tok");  // no token to send: untouched
  EXPECT_EQ(g_fake.input, "srv");
  g_fake.next_token = "x";
  // One byte is written but 2049 are claimed, so the session has to refuse on the reported size
  // before copying.
  g_fake.token_size_override = 2049;
  EXPECT_EQ(session.NextToken(out, "t", "srv"), kErrSspiTokenTooLong);
  EXPECT_EQ(session.ErrorText(), "Error computing Authentication Token: buffer boundary exceeded.");
  // The oversized claim is still in force, yet the status error is what gets reported: the status
  // is checked before the size.
  g_fake.init_status = static_cast<int32_t>(0x80090308);
  EXPECT_EQ(session.NextToken(out, "t", "srv"), kErrSspiConsumeToken);
  EXPECT_EQ(session.ErrorText(), "Error consuming security token (0x80090308): Unknown error.");
  // The same status gives a different code and text here, because creating the context failed and
  // not consuming a token.
  EXPECT_EQ(session.FirstToken(out, "t"), kErrSspiInitContext);
  EXPECT_EQ(session.ErrorText().rfind("Could not initialize security context (0x80090308): ", 0),
            0u);
}

TEST_F(SspiSessionTest, WrapUnwrapAndRelease) {
  {
    // The inner block ends the session's life before the release counters are read.
    SspiSession session(table);
    session.Begin("Kerberos", "", "");
    std::string out;
    session.FirstToken(out, "imap/host");
    // "SIG", the upper-cased data and the pad byte are joined in that order. Passing true requests
    // signing without encryption, which shows up in the recorded qop.
    EXPECT_EQ(session.Wrap(true, "abc", 0, out), 0);
    EXPECT_EQ(out, "SIGABC#");
    EXPECT_EQ(g_fake.qop, platform::kSspiQopWrapNoEncrypt);
    bool not_encrypted = false;
    g_fake.decrypt_qop = platform::kSspiQopWrapNoEncrypt;
    // The fake strips the 3-byte "HDR", leaving "plain", and the returned qop sets the flag. A
    // one-byte stream is shorter than the header and fails.
    EXPECT_EQ(session.Unwrap("HDRplain", 0, out, &not_encrypted), 0);
    EXPECT_EQ(out, "plain");
    EXPECT_TRUE(not_encrypted);
    EXPECT_EQ(session.Unwrap("x", 0, out, &not_encrypted), kErrSspiDecrypt);
    EXPECT_EQ(session.ErrorText(), "Could not decrypt message data (0x80090308): Unknown error.");
  }
  EXPECT_EQ(g_fake.deleted_contexts, 1);
  EXPECT_EQ(g_fake.freed_credentials, 1);
}

std::string Decoded(std::string base64) {
  Base64DecodeInPlace(base64);
  return base64;
}

TEST_F(SspiSessionTest, ExchangeWithBuiltInClient) {
  AuthExchange exchange(table);
  // Has to be set before Begin, which starts the client that the later calls use.
  exchange.use_system_sspi = false;
  std::string error;
  ASSERT_EQ(exchange.Begin("Kerberos", "alice", "pw", error), 0);
  std::string out = "stale";
  ASSERT_EQ(exchange.MakeAuthToken(out, "Kerberos", "HTTP/host", "", error), 0);
  // The 40-byte negotiate message becomes 14 base64 groups of 4, or 56 characters. It is an NTLM
  // message even though Kerberos was asked for.
  EXPECT_EQ(out.size(), 56u);
  EXPECT_EQ(Decoded(out).substr(0, 9), std::string("NTLMSSP\0\x01", 9));

  std::string not_ntlm;
  Base64EncodeAppend(not_ntlm, "HTTP/1.1 401");
  EXPECT_EQ(exchange.AppendAuthToken(out, "NTLM", "", not_ntlm, error), kErrNtlmChallenge);
  EXPECT_EQ(error, "Could not process server's NTLM authentication token: invalid signature.");
  EXPECT_EQ(out.size(), 56u);  // unchanged

  // A challenge of the least accepted size: 24 bytes up to and including the flags, then the
  // 8-byte server challenge, 32 in all.
  std::string challenge("NTLMSSP\0\x02\0\0\0\0\0\0\0\0\0\0\0\x05\x82\x08\0", 24);
  challenge.append("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  std::string b64;
  Base64EncodeAppend(b64, challenge);
  out = "AUTH ";
  // The append form keeps what is already in the output, here a command prefix, whereas
  // MakeAuthToken replaced "stale" above.
  ASSERT_EQ(exchange.AppendAuthToken(out, "Negotiate", "", b64, error), 0);
  EXPECT_EQ(Decoded(out.substr(5)).substr(0, 9), std::string("NTLMSSP\0\x03", 9));

  // The built-in client has no message wrapping, so this reply works only with the system package.
  EXPECT_EQ(exchange.GssapiSecurityLayerReply(out, "", "", error), kErrNotAvailable);
  EXPECT_EQ(error, "This functionality is not currently available.");
}

TEST_F(SspiSessionTest, ExchangeWithSystemPackage) {
  AuthExchange exchange(table);
  std::string error;
  ASSERT_EQ(exchange.Begin("Kerberos", "", "", error), 0);
  std::string out = "x";
  g_fake.next_token = "";
  EXPECT_EQ(exchange.AppendAuthToken(out, "Kerberos", "imap/host", "", error), 0);
  EXPECT_EQ(out, "x");  // an empty token appends nothing
  g_fake.next_token = "tok";
  // The exchange decodes the server's token before passing it on ("c2Vydg==" is "serv") and
  // encodes the answer ("tok" is "dG9r").
  EXPECT_EQ(exchange.MakeAuthToken(out, "Kerberos", "imap/host", "c2Vydg==", error), 0);
  EXPECT_EQ(g_fake.input, "serv");
  EXPECT_EQ(out, "dG9r");
  std::string server_token;
  Base64EncodeAppend(server_token, "HDR\x07\0\0\x10");
  ASSERT_EQ(exchange.GssapiSecurityLayerReply(out, server_token, "", error), 0);
  // The reply holds four bytes, 1 for no security layer and three zeros for the buffer size,
  // followed by the authorization id if there is one. With signature and padding that makes 3 + 4
  // + 1 = 8 bytes, or 13 with "admin", which the fake turns into capitals.
  EXPECT_EQ(Decoded(out), std::string("SIG\x01\0\0\0#", 8));
  EXPECT_EQ(g_fake.qop, platform::kSspiQopWrapNoEncrypt);
  ASSERT_EQ(exchange.GssapiSecurityLayerReply(out, server_token, "admin", error), 0);
  EXPECT_EQ(Decoded(out), std::string("SIG\x01\0\0\0ADMIN#", 13));
  // An empty server token is shorter than the fake's header, so the reply fails at the unwrap step
  // with that step's error.
  EXPECT_EQ(exchange.GssapiSecurityLayerReply(out, "", "", error), kErrSspiDecrypt);
  EXPECT_EQ(error, "Could not decrypt message data (0x80090308): Unknown error.");
}

}  // namespace
}  // namespace zentrik::auth
