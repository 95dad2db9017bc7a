// A careless caller, through the public entry points of every component: every list count set
// far beyond what a list can hold, every property set to NULL in each form, every method called
// without arguments and with NULL ones. Nothing may crash, hang or take more than a second, and
// a refused count leaves the list as it was. The ids come from the public headers themselves,
// so an id added to a header is swept without an edit here.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "library/component_table.h"

namespace zentrik::test {
namespace {

// The ids one public header names, by kind.
struct HeaderIds {
  std::string component;
  std::map<std::string, int> properties, counts, methods;
};

// What ZK_DECLARE_COMPONENT and the id definitions of each header say. A definition is either
// "#define ZK_X_PROP_NAME 12" or an enumerator "ZK_X_PROP_NAME = 12,".
std::vector<HeaderIds> ReadPublicHeaders() {
  std::vector<HeaderIds> out;
  const std::filesystem::path dir = EnvText("ZENTRIK_PUBLIC_HEADERS");
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".h") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  const std::regex declare(R"(\nZK_DECLARE_COMPONENT\((\w+)\))");
  const std::regex id(R"((?:#define\s+|^\s*)(ZK_[A-Z0-9]+_(PROP|METHOD)_\w+)\s*=?\s*(\d+))");
  for (const auto& file : files) {
    std::string text = ReadWholeFile(file.string());
    // Join continued definitions, so that the value stands behind its name.
    text = std::regex_replace(text, std::regex(R"(\\\s*\n\s*)"), " ");
    std::smatch m;
    if (!std::regex_search(text, m, declare)) continue;
    HeaderIds ids;
    ids.component = m[1];
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      if (!std::regex_search(line, m, id)) continue;
      const std::string name = m[1];
      const int value = std::stoi(m[3]);
      if (m[2] == "METHOD") {
        ids.methods[name] = value;
      } else {
        ids.properties[name] = value;
        if (name.ends_with("_COUNT")) ids.counts[name] = value;
      }
    }
    out.push_back(std::move(ids));
  }
  return out;
}

// Calls that act on the machine rather than on the object, which no test may make, and a call
// that waits for a person at a dialog.
bool ActsOnTheMachine(const std::string& method) {
  return method.ends_with("_SET_CLIENT_TIME") || method.ends_with("_DHCP") ||
         method.ends_with("_WITH_DIALOG");
}

int ZK_CALL IgnoreEvent(void*, int, int, int64_t*, int*) { return 0; }

constexpr auto kLongestCall = std::chrono::seconds(1);
constexpr int kForms[] = {0, ZK_WIDE, ZK_BYTES};

// A call that never returns would stop the whole program without a word; this names it.
class HangWatch {
 public:
  HangWatch() : thread_([this] { Watch(); }) {}
  ~HangWatch() {
    done_ = true;
    thread_.join();
  }
  void Begin(const std::string& what) {
    std::lock_guard lock(mutex_);
    what_ = what;
    start_ = std::chrono::steady_clock::now();
    running_ = true;
  }
  void End() { running_ = false; }

 private:
  void Watch() {
    while (!done_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      std::lock_guard lock(mutex_);
      if (running_ && std::chrono::steady_clock::now() - start_ > std::chrono::seconds(30)) {
        std::fprintf(stderr, "no answer after 30 s: %s\n", what_.c_str());
        std::fflush(stderr);
        std::_Exit(1);
      }
    }
  }
  std::mutex mutex_;
  std::string what_;
  std::chrono::steady_clock::time_point start_;
  std::atomic<bool> running_{false}, done_{false};
  std::thread thread_;
};

HangWatch& Watcher() {
  static HangWatch watch;
  return watch;
}

// Runs one call and fails the test when it takes longer than a second.
template <class F>
auto Timed(const std::string& what, F&& call) {
  Watcher().Begin(what);
  const auto start = std::chrono::steady_clock::now();
  auto result = call();
  const auto took = std::chrono::steady_clock::now() - start;
  Watcher().End();
  EXPECT_LT(took, kLongestCall)
      << what << " took " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
      << " ms";
  return result;
}

const ComponentApi* Find(const std::vector<ComponentApi>& table, const std::string& name) {
  auto it = std::find_if(table.begin(), table.end(),
                         [&](const ComponentApi& c) { return c.name == name; });
  return it == table.end() || !Complete(*it) ? nullptr : &*it;
}

class CallerSweep : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    headers_ = new std::vector<HeaderIds>(ReadPublicHeaders());
    table_ = new std::vector<ComponentApi>(LoadComponentTable());
  }
  static void TearDownTestSuite() {
    delete headers_;
    delete table_;
  }
  static std::vector<HeaderIds>* headers_;
  static std::vector<ComponentApi>* table_;
};
std::vector<HeaderIds>* CallerSweep::headers_ = nullptr;
std::vector<ComponentApi>* CallerSweep::table_ = nullptr;

TEST_F(CallerSweep, HeadersNameEveryComponent) {
  ASSERT_EQ(headers_->size(), 44u) << "headers in " << EnvText("ZENTRIK_PUBLIC_HEADERS");
  for (const HeaderIds& h : *headers_) {
    EXPECT_NE(Find(*table_, h.component), nullptr) << h.component;
    EXPECT_FALSE(h.methods.empty()) << h.component;
    EXPECT_FALSE(h.properties.empty()) << h.component;
  }
}

// A count that no list can hold is refused at once, and the list keeps its length.
TEST_F(CallerSweep, CountsBeyondAnyListAreRefusedAtOnce) {
  for (const HeaderIds& h : *headers_) {
    const ComponentApi* c = Find(*table_, h.component);
    if (!c) continue;
    for (const auto& [name, id] : h.counts) {
      zk_object* o = c->create(&IgnoreEvent, nullptr);
      ASSERT_NE(o, nullptr) << h.component;
      // Two entries first where the list takes them, so that a partial change shows.
      c->set(o, id, 0, 2, 0);
      const int64_t before = c->get(o, id, 0, nullptr);
      for (int64_t count : {int64_t{1} << 30, int64_t{INT_MAX}}) {
        const std::string what = name + " = " + std::to_string(count);
        const int rc = Timed(what, [&] { return c->set(o, id, 0, count, 0); });
        EXPECT_NE(rc, 0) << what << " was taken";
        EXPECT_EQ(c->get(o, id, 0, nullptr), before) << what;
      }
      c->destroy(o);
    }
  }
}

// Every property set to NULL in each form, with no length and with one; every method called
// with no arguments, with NULL ones, and with a count but no arrays, in both forms.
TEST_F(CallerSweep, NullTextsAndMissingArguments) {
  for (const HeaderIds& h : *headers_) {
    const ComponentApi* c = Find(*table_, h.component);
    if (!c) continue;
    zk_object* o = c->create(&IgnoreEvent, nullptr);
    ASSERT_NE(o, nullptr) << h.component;
    for (const auto& [name, id] : h.properties) {
      for (int form : kForms) {
        for (int length : {0, 8}) {
          Timed(name + " := NULL", [&] { return c->set(o, id + form, 0, 0, length); });
        }
        int length = 0;
        Timed(name + " read", [&] { return c->get(o, id + form, 0, &length); });
      }
    }
    for (const auto& [name, id] : h.methods) {
      if (ActsOnTheMachine(name)) continue;
      for (int form : {0, ZK_WIDE}) {
        int64_t values[8] = {};
        int lengths[8] = {};
        Timed(name + "()", [&] { return c->run(o, id + form, 0, nullptr, nullptr); });
        Timed(name + "(NULL...)", [&] { return c->run(o, id + form, 8, values, lengths); });
        Timed(name + "(8, no arrays)", [&] { return c->run(o, id + form, 8, nullptr, nullptr); });
      }
    }
    Timed(h.component + " destroy", [&] { return c->destroy(o); });
  }
}

}  // namespace
}  // namespace zentrik::test
