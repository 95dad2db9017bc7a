#pragma once
// What a protocol trace shows of a command line. A login command carries a password, or an
// initial response that holds one: the trace keeps the command and the user name and shows
// the secret as a mask, whether the engine built the line or the application sent the login
// as its raw command. The answers to a login challenge are traced as the mask alone: the
// password can be guessed from them offline.

#include <string>
#include <string_view>

namespace zentrik {

inline constexpr char kTraceSecretMask[] = "********";

// The trace form of one command line, given without its tag and line end.
std::string TracedCommand(std::string_view line);

// True when a reply asks for the next step of a login: SMTP's 334, NNTP's 383, and the bare
// "+" continuation of POP and IMAP. A raw command that answers it is traced as the mask alone.
bool IsLoginChallenge(std::string_view reply);

}  // namespace zentrik
