// A hostile IMAP server: the login and every kind of reply the engine reads, against the
// fuzzer's bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hostile_server.h"
#include "mail/imap/imap_engine.h"

// The input has two uses: its first two bytes choose the settings, and all of it, those bytes
// included, is the server's reply. Results are ignored, so each action runs whatever became of the
// one before, even on a connection that has already ended.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zentrik::mail::ImapEngine;
  zentrik::fuzz::HostileServer server(std::string(reinterpret_cast<const char*>(data), size));
  ImapEngine imap;
  imap.SetRemoteHost("127.0.0.1");
  imap.SetRemotePort(server.port());
  imap.SetTimeout(5);
  imap.user = "u";
  imap.password = "p";
  // A first byte of 10 gives mechanism 2; an empty input gives 0.
  imap.auth_mechanism = size > 0 ? data[0] % 8 : 0;
  imap.auto_decode_parts = size > 1 && (data[1] & 1);
  imap.uid_mode = size > 1 && (data[1] & 2);
  imap.peek_mode = size > 1 && (data[1] & 4);
  imap.always_return_uids = size > 1 && (data[1] & 8);
  if (size > 1 && (data[1] & 16)) imap.sort_criteria = "DATE";
  imap.message_set = "1:*";
  imap.RunAction(ImapEngine::kConnect);
  imap.RunAction(ImapEngine::kSelect);
  // Set by hand, so the later actions see a selected mailbox even when the reply made the select
  // fail.
  imap.mailbox_selected = true;
  imap.RunAction(ImapEngine::kList);
  imap.SearchMailbox("ALL");
  imap.message_set = "1";
  imap.FetchMessageInfo();
  imap.RunAction(ImapEngine::kFetchHeaders);
  imap.RunAction(ImapEngine::kFetchText);
  imap.FetchMessagePart("1.2");
  imap.RunAction(ImapEngine::kFetchPartHeaders, "1");
  imap.RunAction(ImapEngine::kGetAcl);
  imap.message_text = "x";
  imap.RunAction(ImapEngine::kAppend);
  imap.BuildHeadersText();
  imap.RunAction(ImapEngine::kDisconnect);
  return 0;
}
