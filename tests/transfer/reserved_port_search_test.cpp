// The remote shells' search for a reserved local port, against a stand-in for what the system
// answers at each port: which answers send the search on to the next port, and which end it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transfer/rcmd/rexec_engine.h"

namespace zentrik {
namespace {

class AnsweredSearch : public RexecEngine {
 public:
  using RemoteCommandEngine::PortAttempt;
  using RemoteCommandEngine::SearchReservedPort;

  // Answers the attempts in turn; past the list, each port gives `rest`.
  PortAttempt ConnectFromPort(int port) override {
    tried.push_back(port);
    return tried.size() <= answers.size() ? answers[tried.size() - 1] : rest;
  }

  std::vector<PortAttempt> answers;
  PortAttempt rest;
  std::vector<int> tried;
};

using Attempt = AnsweredSearch::PortAttempt;

constexpr Attempt Bind(int code) { return {code, true}; }
constexpr Attempt Connect(int code) { return {code, false}; }

TEST(ReservedPortSearch, GoesOnOnlyPastPortsThatCannotBeUsedNow) {
  struct Case {
    const char* what;
    std::vector<Attempt> answers;
    Attempt rest;
    int code;
    int tries;  // -1: every port from the first one tried up to 999
  };
  const Case cases[] = {
      {"each kind of unusable port, then one that connects",
       {Bind(10048), Bind(10049), Bind(10013), Connect(10048), Connect(10049)},
       {},
       0,
       6},
      {"a refused connect", {Connect(10061)}, {}, 10061, 1},
      {"a connect time-out", {Connect(10060)}, {}, 10060, 1},
      {"a connect refused for access, which no other port changes", {Connect(10013)}, {}, 10013, 1},
      {"another bind error", {Bind(10048), Bind(10022)}, {}, 10022, 2},
      {"every port unusable: the last answer", {}, Bind(10049), 10049, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnsweredSearch engine;
    engine.answers = c.answers;
    engine.rest = c.rest;
    EXPECT_EQ(engine.SearchReservedPort(0), c.code);
    ASSERT_FALSE(engine.tried.empty());
    const int first = engine.tried.front();
    EXPECT_GE(first, 525);
    EXPECT_LE(first, 999);
    EXPECT_EQ(static_cast<int>(engine.tried.size()), c.tries < 0 ? 999 - first + 1 : c.tries);
    for (size_t i = 0; i < engine.tried.size(); ++i) EXPECT_EQ(engine.tried[i], first + int(i));
  }
}

}  // namespace
}  // namespace zentrik
