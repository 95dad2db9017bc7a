// Every row of the dialogue table, replayed with the k-th allocation of its calls failing,
// for every k until the dialogue runs through: each call answers 0 or a failure code at once,
// never lets an exception out or crashes, and nothing is left allocated afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "dialogue.h"
#include "support/failing_new.h"
#include "zentrik/ftp.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#define ZK_LEAK_CHECK() __lsan_do_recoverable_leak_check()
#else
#define ZK_LEAK_CHECK() 0
#endif

namespace {
// Only the library's own allocations are counted: those made inside an entry point on the
// test's thread, outside the test's event handler. (The scripted server runs on another
// thread, and what the test itself allocates is not under test.)
long g_allocations_left = -1;  // -1: never fail
bool g_failed = false;
int g_library_depth = 0;
std::thread::id g_counted_thread;
}  // namespace

// Fails the allocation the countdown reaches, and only that one.
bool zentrik::test::FailThisAllocation(std::size_t) {
  if (g_allocations_left < 0 || g_library_depth <= 0 ||
      std::this_thread::get_id() != g_counted_thread)
    return false;
  if (g_allocations_left-- > 0) return false;
  g_failed = true;
#if defined(__SANITIZE_ADDRESS__)
  // Where the failing allocation is, when a single one is replayed (or with
  // ZENTRIK_DIALOGUE_STACKS, every one).
  if (std::getenv("ZENTRIK_DIALOGUE_ALLOCATION") || std::getenv("ZENTRIK_DIALOGUE_STACKS"))
    __sanitizer_print_stack_trace();
#endif
  return true;
}

namespace zentrik::test::dialogue {
namespace {

// The row's entry points, called through wrappers that keep g_library_depth.
EntryPoints g_real;
zk_event_callback g_application_callback = nullptr;

struct InLibrary {
  InLibrary() { ++g_library_depth; }
  ~InLibrary() { --g_library_depth; }
};
struct InApplication {
  InApplication() { --g_library_depth; }
  ~InApplication() { ++g_library_depth; }
};

int ZK_CALL Callback(void* context, int id, int count, int64_t* values, int* lengths) {
  InApplication application;
  return g_application_callback(context, id, count, values, lengths);
}
zk_object* ZK_CALL Create(zk_event_callback callback, void* context) {
  g_application_callback = callback;
  InLibrary library;
  return g_real.create(&Callback, context);
}
int ZK_CALL Destroy(zk_object* o) {
  InLibrary library;
  return g_real.destroy(o);
}
int64_t ZK_CALL Get(zk_object* o, int id, int index, int* length) {
  InLibrary library;
  return g_real.get(o, id, index, length);
}
int ZK_CALL Set(zk_object* o, int id, int index, int64_t value, int length) {
  InLibrary library;
  return g_real.set(o, id, index, value, length);
}
int ZK_CALL RunMethod(zk_object* o, int id, int count, int64_t* values, int* lengths) {
  InLibrary library;
  return g_real.run(o, id, count, values, lengths);
}
const char* ZK_CALL LastError(zk_object* o) {
  InLibrary library;
  return g_real.last_error(o);
}
int ZK_CALL LastErrorCode(zk_object* o) {
  InLibrary library;
  return g_real.last_error_code(o);
}

class DialogueAllocationTest : public ::testing::TestWithParam<Dialogue> {};

TEST_P(DialogueAllocationTest, FailEachAllocationInTurn) {
  Dialogue d = GetParam();
  ZK_DIALOGUE_SKIP_WITHOUT_RIGHTS(d);
  g_real = d.entry;
  d.entry = EntryPoints{&Create, &Destroy, &Get, &Set, &RunMethod, &LastError, &LastErrorCode};
  g_counted_thread = std::this_thread::get_id();
  std::string failures;
  // ZENTRIK_DIALOGUE_ALLOCATION=k replays only the failure of allocation k, with its events.
  const char* only = std::getenv("ZENTRIK_DIALOGUE_ALLOCATION");
  long k = only ? std::atol(only) : 0;
  for (;; ++k) {
    g_failed = false;
    const Outcome o = Replay(
        d, SIZE_MAX, {}, only != nullptr || std::getenv("ZENTRIK_DIALOGUE_STACKS") != nullptr,
        [k] { g_allocations_left = k; }, [] { g_allocations_left = -1; });
    if (!g_failed) {
      // Past the dialogue's last allocation: it must run through.
      EXPECT_EQ(o.code, 0) << "after " << k << " allocations: " << o.error;
      break;
    }
    if (o.events_after_destroy)
      failures += "\n allocation " + std::to_string(k) + ": events after destroy";
    // A failed allocation ends the dialogue at once: a call that waits out its time-out
    // waits for an answer that was lost with the allocation.
    if (o.milliseconds >= kTimeoutSeconds * 1000 - 500)
      failures += "\n allocation " + std::to_string(k) + ": waited out the time-out (code " +
                  std::to_string(o.code) + " at call " + std::to_string(o.failed_call) + ", " +
                  o.error + ")";
    if (std::getenv("ZENTRIK_DIALOGUE_STACKS"))
      std::fprintf(stderr, "== allocation %ld: code %d after %ld ms\n", k, o.code, o.milliseconds);
    if (only) break;
  }
  EXPECT_GT(k, 0);
  std::printf("%s: failed each of %ld allocations\n", d.name.c_str(), k);
  EXPECT_EQ(failures, "");
  EXPECT_EQ(ZK_LEAK_CHECK(), 0) << "leaks after failing allocations of " << d.name;
}

// An FTP action that an allocation failure ended (200) leaves the object free for the next
// one: the action frame is undone, and a command after it is not refused as busy.
TEST(FtpAllocationFailure, TheActionAfterOneThatFailedIsNotRefusedAsBusy) {
  g_real = ZK_TEST_ENTRY_POINTS(FTP);
  const EntryPoints counted{&Create, &Destroy, &Get, &Set, &RunMethod, &LastError, &LastErrorCode};
  g_counted_thread = std::this_thread::get_id();
  int failures_seen = 0;
  for (long k = 0;; ++k) {
    SCOPED_TRACE("allocation " + std::to_string(k));
    ScriptedPeer server;
    // Answers every command with 200, also on the connection a closed one is followed by.
    const auto serve = [](TestSocket& c) {
      c.SendAll("220 ready\r\n");
      std::string pending, line;
      while (c.ReadLine(pending, &line)) c.SendAll("200 ok\r\n");
    };
    server.Do(serve).Accept().Do(serve);
    server.Start();
    ComponentHarness ftp(counted, [](int, int) { return false; });
    ftp.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
    ftp.SetInt(ZK_FTP_PROP_REMOTE_PORT, server.port());
    ftp.SetInt(ZK_FTP_PROP_TIMEOUT, 5);
    g_failed = false;
    g_allocations_left = k;
    const int code = ftp.SetText(ZK_FTP_PROP_COMMAND, "NOOP");
    g_allocations_left = -1;
    const bool failed = g_failed;
    if (!failed) {
      EXPECT_EQ(code, 0);
    }
    if (failed && code == 200) {
      ++failures_seen;
      EXPECT_EQ(ftp.SetText(ZK_FTP_PROP_COMMAND, "NOOP"), 0) << ftp.LastError();
    }
    ftp.Destroy();
    // Ends the server's waits for connections the client did not make.
    for (int i = 0; i < 2; ++i) TestSocket::Connect(server.port());
    server.Finish();
    if (!failed) break;
  }
  EXPECT_GT(failures_seen, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, DialogueAllocationTest, ::testing::ValuesIn(AllDialogues()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zentrik::test::dialogue
