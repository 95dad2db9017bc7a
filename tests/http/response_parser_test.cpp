/*
 * Feeds written-out HTTP replies to a ResponseParser and checks the callbacks, the result codes
 * and the state it ends in. Reading ties a parser to a Recorder and resets it before use; its Feed
 * hands the reply over whole or in slices and stops at the first non-zero result. The Recorder
 * keeps status, headers and end marks in one log and the body bytes apart, so order and content
 * can be compared separately. Where the end of a reply matters, the test then calls OnClose, since
 * some replies are complete only there and some failures show only there.
 */
#include "http/response_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "http/compress_fixture.h"

namespace zentrik::http {
namespace {

using testing::Compress;
using testing::SampleText;
using testing::Wrapper;

// Writes every callback into a log, so a test compares whole sequences.
class Recorder : public ResponseListener {
 public:
  int OnStatus(const ResponseHead& head) override {
    log += "S" + std::to_string(head.status_code) + "|";
    return 0;
  }
  // A folded header line arrives as a call of its own with an empty name, so " two" after "X-A:
  // one" is logged as "H=two|".
  int OnHeader(std::string_view name, std::string_view value) override {
    log += "H" + std::string(name) + "=" + std::string(value) + "|";
    return 0;
  }
  int OnBodyStart() override {
    log += "B|";
    return 0;
  }
  // Adds nothing to log, because the number of calls depends on how the reply was split and the
  // log has to be equal for every split. The piece is stored before on_body runs, so that callback
  // may clear body and pieces again to keep memory low.
  int OnBody(std::string_view piece) override {
    body.append(piece);
    pieces.emplace_back(piece);
    if (on_body) on_body(piece);
    return 0;
  }
  void OnRedirectBody() override { log += "R|"; }
  void OnEnd() override { log += "E|"; }

  std::string log;
  std::string body;
  std::vector<std::string> pieces;
  // Optional and empty by default. It runs inside the parser's own body callback, while the piece
  // is still being delivered, which lets a test measure pieces or reset the parser at that moment.
  std::function<void(std::string_view)> on_body;
};

// recorder has to stay declared before parser: members are built in declaration order, and the
// parser is constructed with the recorder as its listener.
struct Reading {
  Recorder recorder;
  ResponseParser parser{recorder};
  explicit Reading(ResponseOptions options = {}) { parser.Reset(options); }

  // Feeds the reply in pieces of the given size; returns the first non-zero result.
  int Feed(std::string_view reply, std::size_t piece = std::string_view::npos) {
    // With the default npos a single step takes everything: substr shortens the length to what is
    // left, and at becomes npos, which ends the loop. An empty reply makes no call to the parser.
    // piece must not be 0, or at would not advance.
    for (std::size_t at = 0; at < reply.size(); at += piece) {
      const int rc = parser.Feed(reply.substr(at, piece));
      if (rc != 0) return rc;
    }
    return 0;
  }
};

// data framed in chunks of the given size, and the last chunk.
std::string Chunked(std::string_view data, std::size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // size must be above 0 for the loop to advance. Empty data gives the last chunk alone.
  for (std::size_t at = 0; at < data.size(); at += size) {
    const std::string_view chunk = data.substr(at, size);
    std::string hex;
    // Builds the hexadecimal size from its lowest digit, putting each new digit in front: 20 gives
    // 4, then 1, so "14". The size is taken from the chunk itself, so a shorter final piece is
    // framed correctly.
    for (std::size_t n = chunk.size(); n > 0; n >>= 4) hex.insert(hex.begin(), kHex[n & 15]);
    out.append(hex).append("\r\n").append(chunk).append("\r\n");
  }
  return out + "0\r\n\r\n";
}

// log is the expected Recorder log: S status, H header, B body start, R body of a followed
// redirect, E end. The body is compared on its own, as the log holds none of it.
struct ReplyCase {
  const char* name;
  std::string reply;
  ResponseOptions options;
  const char* log;
  std::string body;
};

std::vector<ReplyCase> ReplyCases() {
  ResponseOptions head;
  head.no_body = true;
  ResponseOptions follow;
  follow.follow_redirects = true;
  // Replies without a body differ in their logs: with no_body set, and for a 204, the headers are
  // followed directly by E, while a 304 still logs B. A followed redirect ends in R with neither B
  // nor E, and its four body bytes are not delivered. The status and headers of an interim 100 are
  // not reported.
  return {
      {"length",
       "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
       {},
       "S200|HContent-Length=5|B|E|",
       "hello"},
      {"chunked with extension",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: CHUNKED\r\n\r\n5\r\nhello\r\n1a;name=x\r\n"
       "abcdefghijklmnopqrstuvwxyz\r\n0\r\n\r\n",
       {},
       "S200|HTransfer-Encoding=CHUNKED|B|E|",
       "helloabcdefghijklmnopqrstuvwxyz"},
      {"interim then final",
       "HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: "
       "2\r\n\r\nok",
       {},
       "S200|HContent-Length=2|B|E|",
       "ok"},
      {"head with length", "HTTP/1.1 200 OK\r\nContent-Length: 1234\r\n\r\n", head,
       "S200|HContent-Length=1234|E|", ""},
      {"no content",
       "HTTP/1.1 204 No Content\r\nContent-Length: 9\r\n\r\n",
       {},
       "S204|HContent-Length=9|E|",
       ""},
      {"not modified ends at the blank line",
       "HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n",
       {},
       "S304|HContent-Length=10|B|E|",
       ""},
      {"not modified ignores chunking too",
       "HTTP/1.1 304 Not Modified\r\nTransfer-Encoding: chunked\r\n\r\n",
       {},
       "S304|HTransfer-Encoding=chunked|B|E|",
       ""},
      {"chunked as the last coding frames the body, and the coding before it comes off",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n" +
           Chunked(Compress(SampleText(300), Wrapper::kGzip), 20),
       {},
       "S200|HTransfer-Encoding=gzip, chunked|B|E|",
       SampleText(300)},
      {"continuation line",
       "HTTP/1.0 200 OK\r\nX-A: one\r\n two\r\nContent-Length: 0\r\n\r\n",
       {},
       "S200|HX-A=one|H=two|HContent-Length=0|B|E|",
       ""},
      {"redirect followed",
       "HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Length: 4\r\n\r\nbody", follow,
       "S302|HLocation=/next|HContent-Length=4|R|", ""},
      {"redirect not followed",
       "HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Length: 4\r\n\r\nbody",
       {},
       "S302|HLocation=/next|HContent-Length=4|B|E|",
       "body"},
      {"bytes after the end are dropped",
       "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP/1.1 200 OK\r\n\r\nextra",
       {},
       "S200|HContent-Length=2|B|E|",
       "ok"},
      {"a trailer of several fields ends at its blank line",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\nX-T: 1\r\nX-U: 2\r\n"
       "\r\n",
       {},
       "S200|HTransfer-Encoding=chunked|B|E|",
       "ab"},
  };
}

TEST(ResponseParser, RepliesReadAlikeWhateverTheSplit) {
  for (const ReplyCase& c : ReplyCases()) {
    // One byte per feed puts a boundary inside each line end, header name and chunk size; seven
    // puts boundaries at other places and mixes the end of one element with the start of the next.
    for (const std::size_t piece : {std::string_view::npos, std::size_t{1}, std::size_t{7}}) {
      SCOPED_TRACE(std::string(c.name) + " / " + std::to_string(piece));
      Reading run(c.options);
      ASSERT_EQ(run.Feed(c.reply, piece), 0);
      EXPECT_EQ(run.recorder.log, c.log);
      EXPECT_EQ(run.recorder.body, c.body);
      EXPECT_TRUE(run.parser.Done());
      // Closing after a complete reply is no error, and this holds for the followed redirect too,
      // although its log has no E.
      EXPECT_EQ(run.parser.OnClose(), 0);
    }
  }
}

TEST(ResponseParser, HeadIsRecorded) {
  Reading run(ResponseOptions{.follow_redirects = true});
  ASSERT_EQ(run.Feed("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 301 Moved Permanently\r\n"
                     "Content-Type: text/html\r\nLocation: http://b.example/\r\nX-A: 1\r\n 2\r\n"
                     "Content-Length: 0\r\n\r\n"),
            0);
  // The 100 was read first, so these values also show that the final reply's head replaces the
  // interim one.
  const ResponseHead& head = run.parser.Head();
  EXPECT_EQ(head.status_line, "HTTP/1.1 301 Moved Permanently");
  EXPECT_EQ(head.version, "HTTP/1.1");
  EXPECT_EQ(head.status_code, 301);
  EXPECT_EQ(head.description, "Moved Permanently");
  EXPECT_EQ(head.content_type, "text/html");
  EXPECT_EQ(head.location, "http://b.example/");
  // headers keeps the lines as received, fold included, while fields holds joined values: "X-A: 1"
  // and " 2" become the single value "1\t2". That is why five header lines give four fields.
  EXPECT_EQ(head.headers,
            "Content-Type: text/html\r\nLocation: http://b.example/\r\nX-A: 1\r\n 2\r\n"
            "Content-Length: 0\r\n");
  ASSERT_EQ(head.fields.size(), 4u);
  EXPECT_EQ(head.fields[2].second, "1\t2");
}

TEST(ResponseParser, ALongHeaderLineStaysOneLine) {
  const std::string value(20000, 'v');
  // The X-Long line spans six feeds of up to 4000 bytes, so the parser has to carry the unfinished
  // line from one feed to the next and report it once.
  Reading run;
  ASSERT_EQ(run.Feed("HTTP/1.1 200 OK\r\nX-Long: " + value + "\r\nContent-Length: 0\r\n\r\n", 4000),
            0);
  EXPECT_EQ(run.recorder.log, "S200|HX-Long=" + value + "|HContent-Length=0|B|E|");
}

// When the first line is no status line, nothing tells where the body ends, so Done stays false
// and the close completes the reply. Neither S nor B is logged, and the bytes needed to decide,
// arriving as "<ht" and "ml>", are still delivered as body.
TEST(ResponseParser, WithoutStatusLineTheWholeReplyIsBodyUpToTheClose) {
  Reading run;
  ASSERT_EQ(run.Feed("<html>\nrest", 3), 0);
  EXPECT_FALSE(run.parser.Done());
  EXPECT_EQ(run.parser.OnClose(), 0);
  EXPECT_EQ(run.recorder.log, "E|");
  EXPECT_EQ(run.recorder.body, "<html>\nrest");
  EXPECT_EQ(run.parser.Head().status_code, 0);
}

TEST(ResponseParser, InvalidChunkSizesFail) {
  // The limit is the signed 64-bit range: 8000000000000000 is 2^63, one above the largest value,
  // and eighteen f digits do not fit into 64 bits at all. The others have a sign, a leading blank,
  // a stray letter or no digit.
  for (const char* size :
       {"zz", "-5", "", " 5", "5x", "+5", "8000000000000000", "ffffffffffffffffff"}) {
    SCOPED_TRACE(size);
    Reading run;
    const std::string reply =
        std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n") + size + "\r\n";
    EXPECT_EQ(run.Feed(reply), kErrHttpProtocol);
    EXPECT_EQ(run.parser.ErrorText(), "HTTP protocol error. Invalid chunk size.");
    // The failure is final: a well-formed last chunk fed afterwards gets the same error instead of
    // completing the reply.
    EXPECT_EQ(run.parser.Feed("0\r\n\r\n"), kErrHttpProtocol);
    EXPECT_EQ(run.recorder.log.find("E|"), std::string::npos);
  }
  // The size line is valid here, but after the three bytes "abc" a line end is due and "d" stands
  // there.
  Reading longer;
  EXPECT_EQ(longer.Feed("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcdef\r\n"),
            kErrHttpProtocol);
  // Blanks after the size, an extension and uppercase digits are accepted, and 7FFFFFFFFFFFFFFF is
  // 2^63 - 1, the largest size that passes. Only two bytes of that chunk follow, which is no error
  // while the connection stays open.
  Reading spaced;
  EXPECT_EQ(spaced.Feed("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                        "7FFFFFFFFFFFFFFF \t;x\r\nab"),
            0);
}

// A reply with a length or chunks, closed at any byte before its body ends, is never complete.
TEST(ResponseParser, CutAtAnyByteBeforeTheEndOfTheBodyFails) {
  const std::string gzip = Compress(SampleText(3000), Wrapper::kGzip);
  const std::string gzip_head = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n";
  constexpr std::size_t kGzipHeader = 10;  // must come whole in the first piece
  constexpr std::size_t kGzipTrailer = 8;  // not verified, so a cut inside it goes unnoticed
  struct Case {
    std::string reply;
    std::size_t first_cut = 0;
    std::size_t end_cut = 0;  // 0: the whole reply
  };
  // In the second case the four bytes of the first chunk are "ab" and a line break, so data that
  // looks like a line end stands right before the real one. In the third, a cut after the 100 must
  // not pass for a finished reply.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nab\r\n\r\n3\r\nxyz\r\n"
       "0\r\n\r\n"},
      {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 204 No Content\r\n\r\n"},
      // Delimited by the close alone: cut once compressed bytes came and before their end.
      {gzip_head + gzip, gzip_head.size() + kGzipHeader,
       gzip_head.size() + gzip.size() - kGzipTrailer},
  };
  for (const Case& c : cases) {
    const std::size_t end = c.end_cut ? c.end_cut : c.reply.size();
    // cut stays below end, so the complete reply is not tried here; the run named whole covers it
    // and must succeed.
    for (std::size_t cut = c.first_cut; cut < end; ++cut) {
      SCOPED_TRACE(c.reply.substr(0, 40) + " cut at " + std::to_string(cut));
      Reading run(ResponseOptions{.allow_compression = true});
      // Feeding a shortened reply succeeds, because more could still come; the loss shows only at
      // the close. A cut of 0 feeds nothing and has to fail there as well.
      ASSERT_EQ(run.Feed(c.reply.substr(0, cut)), 0);
      EXPECT_NE(run.parser.OnClose(), 0);
    }
    Reading whole(ResponseOptions{.allow_compression = true});
    ASSERT_EQ(whole.Feed(c.reply), 0);
    EXPECT_EQ(whole.parser.OnClose(), 0);
  }
}

TEST(ResponseParser, ClosedBeforeTheReplyGivesTheText) {
  Reading run;
  EXPECT_EQ(run.parser.OnClose(), kErrHttpProtocol);
  EXPECT_EQ(run.parser.ErrorText(),
            "HTTP protocol error. Connection closed before the reply was complete.");
  // OnEnd is called even though the reply failed, unlike after an invalid chunk size, which leaves
  // no E in the log.
  EXPECT_EQ(run.recorder.log, "E|");
}

TEST(ResponseParser, PiecesEndAtInnerLineBreaksAndAtTheLimit) {
  Reading chunked;
  ASSERT_EQ(chunked.Feed("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                         "7\r\nab\r\ncde\r\n0\r\n\r\n"),
            0);
  // The seven bytes of one chunk come as two pieces: a piece ends after a line break that has more
  // data behind it.
  EXPECT_EQ(chunked.recorder.pieces, (std::vector<std::string>{"ab\r\n", "cde"}));

  const std::string body(10000, 'b');
  // The whole reply goes in with one feed, so the split is the parser's own: 10000 bytes at a
  // limit of 4000 give 4000, 4000 and 2000.
  Reading plain(ResponseOptions{.max_piece = 4000});
  ASSERT_EQ(plain.Feed("HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + body), 0);
  ASSERT_EQ(plain.recorder.pieces.size(), 3u);
  EXPECT_EQ(plain.recorder.pieces[2].size(), 2000u);
  EXPECT_EQ(plain.recorder.body, body);
}

TEST(ResponseParser, ProgressCountsWireBytes) {
  Reading run;
  ASSERT_EQ(run.Feed("HTTP/1.1 200 OK\r\nContent-Length: 200\r\n\r\n"), 0);
  EXPECT_EQ(run.parser.Percent(), 0);
  ASSERT_EQ(run.Feed(std::string(100, 'x')), 0);
  EXPECT_EQ(run.parser.Percent(), 50);
  // The bytes of the head are not counted: 100 of the 200 body bytes give 100 here and 50 percent
  // above.
  EXPECT_EQ(run.parser.BytesTransferred(), 100);

  Reading open;
  ASSERT_EQ(open.Feed("HTTP/1.1 200 OK\r\n\r\nabc"), 0);
  // With neither a length nor chunks the total is unknown, and Percent answers -1 instead of 0.
  EXPECT_EQ(open.parser.Percent(), -1);
}

TEST(ResponseParser, CompressedBodiesAreDecodedOnlyWhenAllowed) {
  const std::string text = SampleText(100000);
  const std::string gzip = Compress(text, Wrapper::kGzip);
  const std::string reply = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                            std::to_string(gzip.size()) + "\r\n\r\n" + gzip;
  Reading allowed(ResponseOptions{.allow_compression = true});
  ASSERT_EQ(allowed.Feed(reply, 4000), 0);
  EXPECT_EQ(allowed.recorder.body, text);
  // Content-Length counts the compressed bytes, so the count and the end of the reply follow the
  // bytes as sent, not the decoded text.
  EXPECT_EQ(allowed.parser.BytesTransferred(), static_cast<int64_t>(gzip.size()));
  EXPECT_TRUE(allowed.parser.Done());

  // Decoding has to be asked for: with default options the listener gets the gzip bytes as they
  // came.
  Reading plain;
  ASSERT_EQ(plain.Feed(reply), 0);
  EXPECT_EQ(plain.recorder.body, gzip);
}

TEST(ResponseParser, CutCompressedStreamFailsAtTheClose) {
  const std::string gzip = Compress(SampleText(5000), Wrapper::kGzip);
  Reading run(ResponseOptions{.allow_compression = true});
  // The first half of a stream decodes without error, so Feed returns 0. No length is given
  // either, which leaves the close as the moment when the missing rest is noticed.
  ASSERT_EQ(run.Feed("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" +
                     gzip.substr(0, gzip.size() / 2)),
            0);
  EXPECT_EQ(run.parser.OnClose(), kErrHttpProtocol);
  EXPECT_EQ(run.parser.ErrorText(), "Could not decompress content.");
}

// The transfer coding comes off before the content coding, whether compression is allowed or
// not; a coded body that the close ends early is no success, whatever length was given.
TEST(ResponseParser, TransferCodingComesOffFirst) {
  const std::string text = SampleText(5000);
  const std::string inner = Compress(text, Wrapper::kGzip);
  const std::string outer = Compress(inner, Wrapper::kGzip);
  const std::string reply =
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\nContent-Encoding: gzip\r\n\r\n" +
      Chunked(outer, 1000);
  for (const bool allowed : {true, false}) {
    Reading run(ResponseOptions{.allow_compression = allowed});
    ASSERT_EQ(run.Feed(reply, 700), 0);
    // allow_compression governs the content coding alone. With it off, the chunks and the outer
    // gzip layer are still removed, and what remains is inner, which is gzip data itself.
    EXPECT_EQ(run.recorder.body, allowed ? text : inner);
    EXPECT_TRUE(run.parser.Done());
  }
  Reading deflate;
  ASSERT_EQ(deflate.Feed("HTTP/1.1 200 OK\r\nTransfer-Encoding: deflate, chunked\r\n\r\n" +
                             Chunked(Compress(text, Wrapper::kZlib), 300),
                         100),
            0);
  EXPECT_EQ(deflate.recorder.body, text);
  Reading cut;
  ASSERT_EQ(cut.Feed("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\nContent-Length: 5\r\n\r\n" +
                     outer.substr(0, outer.size() / 2)),
            0);
  // The transfer coding overrides Content-Length: more than five bytes have come, yet the reply is
  // still open and runs to the close, where the half stream fails.
  EXPECT_FALSE(cut.parser.Done());
  EXPECT_EQ(cut.parser.OnClose(), kErrHttpProtocol);
  EXPECT_EQ(cut.parser.ErrorText(), "Could not decompress content.");
}

// Gzip over gzip inflates a few hundred wire bytes to many megabytes: the body reaches the
// listener in bounded blocks, whole, and is never held in one piece.
TEST(ResponseParser, ADecompressionBombArrivesInBoundedBlocks) {
  const std::string zeros(16 << 20, '\0');
  const std::string outer = Compress(Compress(zeros, Wrapper::kGzip), Wrapper::kGzip);
  // Also makes sure that Chunked(outer, 4000) below puts all of it into one chunk.
  ASSERT_LT(outer.size(), 4000u);
  for (const std::string coding : {"Transfer-Encoding: gzip, chunked\r\n", ""}) {
    SCOPED_TRACE(coding);
    Reading run(ResponseOptions{.allow_compression = true});
    std::size_t largest = 0;
    std::size_t total = 0;
    bool all_zero = true;
    run.recorder.on_body = [&](std::string_view piece) {
      largest = std::max(largest, piece.size());
      total += piece.size();
      all_zero = all_zero && piece.find_first_not_of('\0') == std::string_view::npos;
      // The Recorder stored the piece before this callback ran, so clearing here keeps the test
      // from collecting all 16 MiB itself. Size and content are checked piece by piece instead.
      run.recorder.body.clear();
      run.recorder.pieces.clear();
    };
    // Without the transfer coding the body is coded once and ends with the close.
    const std::string body =
        coding.empty() ? Compress(zeros, Wrapper::kGzip) : Chunked(outer, 4000);
    ASSERT_EQ(
        run.Feed("HTTP/1.1 200 OK\r\n" + coding + "Content-Encoding: gzip\r\n\r\n" + body, 4000),
        0);
    EXPECT_EQ(run.parser.OnClose(), 0);
    EXPECT_EQ(total, zeros.size());
    EXPECT_TRUE(all_zero);
    // With at most 65536 bytes a piece, the 16777216 bytes need at least 256 callbacks.
    EXPECT_LE(largest, std::size_t{65536});
  }
}

TEST(ResponseParser, BadGzipHeaderStopsTheReply) {
  Reading run(ResponseOptions{.allow_compression = true});
  // A wrong header is found during the feed, so the error does not wait for the close as it does
  // for a cut stream, and none of the raw bytes reach the listener.
  EXPECT_EQ(run.Feed("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\nnot gzip at all"),
            kErrGzipHeader);
  EXPECT_EQ(run.parser.ErrorText(), "The GZIP header is invalid.");
  EXPECT_TRUE(run.recorder.pieces.empty());
}

// The listener may reset the parser from a body callback: the decoded piece it is reading
// stays valid until it returns, and the rest of that feed is dropped.
TEST(ResponseParser, ResetFromABodyCallbackKeepsThePiece) {
  const std::string text = SampleText(200000);
  const std::string gzip = Compress(text, Wrapper::kGzip);
  Reading run(ResponseOptions{.allow_compression = true});
  std::string seen;
  run.recorder.on_body = [&](std::string_view piece) {
    // Acts once, on the first piece that has bytes. Without this guard the parser would be reset
    // again by the "z" fed further down.
    if (piece.empty() || !seen.empty()) return;
    run.parser.Reset({});
    // The copy has to come after the reset, or the test would not show that the piece outlives it.
    seen.assign(piece);
  };
  // Feed answers 0 although the rest of the data is dropped. Those bytes are not taken for a new
  // reply: the parser waits for a status line and can read the next reply at once.
  EXPECT_EQ(run.Feed("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + gzip), 0);
  EXPECT_EQ(seen, text.substr(0, seen.size()));
  EXPECT_FALSE(seen.empty());
  EXPECT_EQ(run.parser.State(), ResponseState::kAwaitStatusLine);
  ASSERT_EQ(run.parser.Feed("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nz"), 0);
  EXPECT_TRUE(run.parser.Done());
}

TEST(ResponseParser, ListenerFailureStopsTheReply) {
  struct Refuser : Recorder {
    int OnBodyStart() override { return 302; }
  } refuser;
  ResponseParser parser(refuser);
  parser.Reset({});
  // The listener's own code comes back from Feed unchanged, and the body byte in the same feed is
  // not delivered.
  EXPECT_EQ(parser.Feed("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nz"), 302);
  EXPECT_EQ(parser.State(), ResponseState::kFailed);
  EXPECT_TRUE(refuser.body.empty());
}

}  // namespace
}  // namespace zentrik::http
