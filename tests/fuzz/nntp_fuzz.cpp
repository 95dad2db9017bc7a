// A hostile news server: every action of the engine against the fuzzer's replies.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hostile_server.h"
#include "mail/nntp/nntp_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zentrik::mail::NntpEngine;
  zentrik::fuzz::HostileServer server(std::string(reinterpret_cast<const char*>(data), size));
  NntpEngine news;
  news.SetRemoteHost("127.0.0.1");
  news.SetRemotePort(server.port());
  news.SetTimeout(5);
  news.user = "u";
  news.password = "p";
  news.article_id = "1";
  news.RunAction(NntpEngine::Action::kConnect);
  news.SetCurrentGroup("g");
  for (NntpEngine::Action a :
       {NntpEngine::Action::kListGroups, NntpEngine::Action::kOverview, NntpEngine::Action::kSearch,
        NntpEngine::Action::kArticle, NntpEngine::Action::kHead, NntpEngine::Action::kBody})
    news.RunAction(a);
  news.GetArticleHeaders();
  news.GetArticleText();
  news.SetFrom("a@b");
  news.SetSubject("s");
  news.RunAction(NntpEngine::Action::kPost);
  // After a time-out the action stays marked until an interrupt.
  news.RunAction(NntpEngine::Action::kInterrupt);
  news.RunAction(NntpEngine::Action::kQuit);
  return 0;
}
