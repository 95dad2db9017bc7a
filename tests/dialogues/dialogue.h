#pragma once
// One main dialogue of a protocol, as a row of a table: the scripted server's side (what it
// reads, what it sends) and the client calls that drive it. The passes replay a row with the
// server cutting the connection after N of its bytes, failing an allocation, or acting from
// inside one of the events, and read what the calls returned.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/component_harness.h"
#include "support/scripted_peer.h"
#include "support/test_socket.h"

namespace zentrik::test::dialogue {

// What a script and the calls may need: the peer's ports and a scratch file.
struct Context {
  uint16_t port = 0;       // the scripted server
  uint16_t data_port = 0;  // a second listener, for a data connection the client opens
  uint16_t back_port = 0;  // a free port, for a connection back to a listening client
  std::string file;        // a local file name the row may write or read
};

// One step of the server's side.
struct Step {
  enum class Kind {
    kSend,         // one write; counts towards the cut
    kFlood,        // as kSend, for more than the client reads: it may close or reset the
                   // connection before the write is through, which ends the write only
    kExpect,       // exactly these bytes
    kLine,         // one line ending in LF, whatever it holds
    kUntil,        // everything up to and including these bytes
    kRequest,      // an HTTP request: its head and the body its Content-Length gives
    kData,         // accepts on the data listener, sends these bytes (counted), closes it
    kBack,         // connects to back_port, sends these bytes (counted), closes
    kDataReset,    // as kData, but ends the data connection with a reset
    kConnectBack,  // connects to the port of the PORT line last read by kLine, and holds
                   // the connection for kBackSend
    kBackSend,     // sends these bytes (counted) on the held connection, closes it
    kExpectClose,  // reads until the client closes
    kClose,        // the server's own orderly close (then reads until the client closes)
    kHold,         // keeps the connection and reads until the client closes it or resets it
                   // (the end of a server that sent more than the client will read)
    kDone,         // the work is complete once the client has what was sent before this
  };
  Kind kind;
  std::string bytes;
};

inline Step Send(std::string b) { return {Step::Kind::kSend, std::move(b)}; }
inline Step Flood(std::string b) { return {Step::Kind::kFlood, std::move(b)}; }
inline Step Expect(std::string b) { return {Step::Kind::kExpect, std::move(b)}; }
inline Step Line() { return {Step::Kind::kLine, {}}; }
inline Step Until(std::string b) { return {Step::Kind::kUntil, std::move(b)}; }
inline Step Request() { return {Step::Kind::kRequest, {}}; }
inline Step Data(std::string b) { return {Step::Kind::kData, std::move(b)}; }
inline Step Back(std::string b) { return {Step::Kind::kBack, std::move(b)}; }
inline Step DataReset(std::string b) { return {Step::Kind::kDataReset, std::move(b)}; }
inline Step ConnectBack() { return {Step::Kind::kConnectBack, {}}; }
inline Step BackSend(std::string b) { return {Step::Kind::kBackSend, std::move(b)}; }
inline Step ExpectClose() { return {Step::Kind::kExpectClose, {}}; }
inline Step Close() { return {Step::Kind::kClose, {}}; }
inline Step Hold() { return {Step::Kind::kHold, {}}; }
inline Step Done() { return {Step::Kind::kDone, {}}; }

// What a call that checks the result gives when the library answered 0 but the result is
// wrong (a cut-short reported as success shows this way).
constexpr int kWrongResult = -9999;
// What a call gives that finds the object destroyed from one of its events (a getter, which
// has no code of its own to return).
constexpr int kObjectGone = -9998;

using Call = std::function<int(ComponentHarness&, const Context&)>;

struct Dialogue {
  std::string name;
  EntryPoints entry;
  ComponentHarness::TextArgs text_args;
  int interrupt_method = 0;  // 0: the component has none
  // The server's side, built once the listeners exist.
  std::function<std::vector<Step>(const Context&)> script;
  // Properties set before the calls (server address, port, time-out, names).
  std::function<void(ComponentHarness&, const Context&)> setup;
  // A datagram row: instead of a script, the server answers the client's first request with
  // the datagrams this gives for it (a cut shortens them, in order). The server is a plain
  // datagram socket on a thread of its own; it is called on that thread.
  std::function<std::vector<std::string>(const std::string& request)> datagram_answer;
  // Shorter answers are dropped unread, as if lost (only the time-out ends the wait), so the
  // cuts start here; from `datagram_complete_from` bytes on, a shortened answer is taken as
  // the whole answer.
  size_t datagram_ignored_below = 1;
  size_t datagram_complete_from = SIZE_MAX;
  // A datagram the cut would shorten is lost instead, and the server answers nothing more:
  // the cuts fall only between whole datagrams (for a protocol where a short datagram is a
  // valid last one, so that only the silence is a cut).
  bool datagram_cut_is_loss = false;
  // An ICMP row: it needs the right to open a raw socket, and its passes skip where the run
  // has none. The server is then a raw socket that answers the first ICMP message of
  // `icmp_request_type` (given to datagram_answer without its IP header) with whole ICMP
  // messages. A row without a datagram_answer is answered by the system itself, as an echo
  // to the loopback address is: it has nothing to cut.
  bool raw_icmp = false;
  int icmp_request_type = -1;
  // What the application does in each event (before any pass acts), if anything.
  std::function<void(ComponentHarness&, const Event&)> on_event;
  // The calls, in order; the first that fails ends the dialogue.
  std::vector<Call> calls;
  // After the work: the calls from this index on (a disconnect), and the event from which on
  // what is left is the goodbye. Interrupting or destroying the object there, or cutting the
  // connection after the script's Done step, may leave the dialogue a success.
  size_t goodbye_call = SIZE_MAX;
  std::function<bool(const Event&)> work_done;
};

// Text arguments for rows that read no event texts.
inline bool NumbersOnly(int, int) { return false; }

inline Dialogue Row(std::string name, const EntryPoints& entry,
                    ComponentHarness::TextArgs text_args, int interrupt_method) {
  Dialogue d;
  d.name = std::move(name);
  d.entry = entry;
  d.text_args = std::move(text_args);
  d.interrupt_method = interrupt_method;
  return d;
}

// A whole file, for the checks of rows that write one.
std::string ReadFile(const std::string& name);

// Pumps DoEvents (method `do_events`) until event `id` has been raised: 0, or kWrongResult
// when it never comes, kObjectGone when an event destroyed the object.
int PumpUntilEvent(ComponentHarness& h, int do_events, int id);

// Pumps DoEvents for up to two seconds until event `id` has been raised, for a datagram
// that may be lost: 0, or 1 when nothing came, kObjectGone when an event destroyed the object.
int WaitForDatagram(ComponentHarness& h, int do_events, int id);

// Pumps DoEvents for up to two seconds until an event for which `wanted` holds has been
// raised; as WaitForDatagram otherwise.
int WaitForDatagram(ComponentHarness& h, int do_events,
                    const std::function<bool(const Event&)>& wanted);

// An ICMP message: its type, code and checksum in front of the data.
std::string IcmpMessage(int type, int code, const std::string& data);

// False where the run has no right to open a raw socket, which the ICMP rows need.
bool RawIcmpAllowed();

// For the passes: skips a row the run has no right to replay.
#define ZK_DIALOGUE_SKIP_WITHOUT_RIGHTS(d)                          \
  if ((d).raw_icmp && !::zentrik::test::dialogue::RawIcmpAllowed()) \
  GTEST_SKIP() << (d).name << ": no right to open a raw socket here"

// Names a row in the test output.
inline void PrintTo(const Dialogue& d, std::ostream* os) { *os << d.name; }

// What one replay gave.
struct Outcome {
  int code = 0;                     // the first non-zero code of the calls, else 0
  size_t failed_call = 0;           // its index, or the number of calls when all gave 0
  std::string error;                // the last-error text after that call
  int events = 0;                   // events raised
  std::vector<size_t> event_calls;  // for each event, the index of the call that raised it
  int events_after_destroy = 0;
  long milliseconds = 0;
  std::string peer;  // the server script's failures
};

// Called from inside every event with its index (0 for the first), and whether the work was
// done by then.
using EventHook = std::function<void(ComponentHarness&, const Event&, int index, bool after_work)>;

// The server's bytes of a row (what a cut counts), and how many of them come before its Done
// step (all of them when it has none).
size_t ServerLength(const Dialogue& d);
size_t CompleteFrom(const Dialogue& d);
// Where the cut pass cuts: every byte, or for a row whose cut is a loss, after each whole
// datagram but the last.
std::vector<size_t> CutPoints(const Dialogue& d, size_t stride);

// Replays a row; the server sends at most `budget` bytes, then ends the connection with an
// orderly close. `trace` prints the events. Around the calls `arm` and `disarm` run (the
// allocation pass).
Outcome Replay(const Dialogue& d, size_t budget, const EventHook& hook = {}, bool trace = false,
               const std::function<void()>& arm = {}, const std::function<void()>& disarm = {});

// Every row of the table.
std::vector<Dialogue> AllDialogues();

// The families' rows.
std::vector<Dialogue> TransportDialogues();
std::vector<Dialogue> MailDialogues();
std::vector<Dialogue> TransferDialogues();
std::vector<Dialogue> MessagingDialogues();
std::vector<Dialogue> NetServiceDialogues();
std::vector<Dialogue> WebDialogues();

// Time-out given to every component, in seconds: a cut must be seen well before it.
constexpr int kTimeoutSeconds = 5;

}  // namespace zentrik::test::dialogue
