// MIME and ZudIzav against real peers: Python's email package, the uuencode and yEnc tools. The
// peers' files and their verdicts on ours lie in ZENTRIK_INTEROP_MIME_DIR (scripts/interop).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "zentrik/mime.h"
#include "zentrik/zudizav.h"

namespace {

#ifdef _WIN32
constexpr const char* kBuild = "windows";
#else
// Part of the names of the files written here and of the verdicts read back, so the peers' side
// has to use the same word.
constexpr const char* kBuild = "sanitize";
#endif

// Carries only the address through the integer parameter. The string behind it must live at least
// until the call that receives it returns, which is why the tests keep their paths in named
// variables.
int64_t Arg(const void* p) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(p)); }
// The way back from Arg: a zero value becomes a null pointer, so a caller that is not sure of a
// result checks it before building a string.
const char* Text(int64_t value) {
  return reinterpret_cast<const char*>(static_cast<intptr_t>(value));
}

// The exchange folder; under Wine the root of the host's files is drive Z:.
std::string Folder() {
  const char* dir = std::getenv("ZENTRIK_INTEROP_MIME_DIR");
  // Unset and empty both give "", which SetUp turns into a failure. This also guarantees that
  // path.front() below has a character to look at.
  if (!dir || !*dir) return {};
  std::string path = dir;
#ifdef _WIN32
  // For example, /tmp/mime becomes Z:/tmp/mime/ on Windows and /tmp/mime/ elsewhere. A path that
  // does not start with a slash keeps its drive.
  if (path.front() == '/') path = "Z:" + path;
#endif
  return path + "/";
}

// A file that is missing or cannot be opened reads as "", without an error. Callers rely on that:
// an absent verdict then simply differs from "ok\n".
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Ours(".eml") is ours-windows.eml in one build and ours-sanitize.eml in the other, so both can
// share the folder.
std::string Ours(const std::string& suffix) { return std::string("ours-") + kBuild + suffix; }

// Takes the component's Do function as a parameter. The setting may be a temporary, since it lives
// until the whole call expression has ended.
int Config(zk_object* o, int (*do_fn)(zk_object*, int, int, int64_t*, int*), int id,
           const std::string& setting) {
  int64_t values[2] = {Arg(setting.c_str()), 0};
  int lengths[3] = {};
  return do_fn(o, id, 2, values, lengths);
}

// The length travels with the address, so the bytes may include NULs. The index picks the part for
// properties that exist per part and stays 0 for the others.
int SetBytes(int (*set_fn)(zk_object*, int, int, int64_t, int), zk_object* o, int id,
             const std::string& bytes, int index = 0) {
  return set_fn(o, id, index, Arg(bytes.data()), static_cast<int>(bytes.size()));
}

// A failed assertion in SetUp keeps the test body from running, so each test can count on a folder
// ending in a slash and on a non-empty attachment. With an empty one, a decoder that returned
// nothing would pass the comparisons.
class Peer : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = Folder();
    ASSERT_FALSE(dir_.empty()) << "run through scripts/interop";
    attachment_ = ReadAll(dir_ + "attachment.bin");
    ASSERT_FALSE(attachment_.empty());
  }
  std::string Verdict(const std::string& peer) {
    return ReadAll(dir_ + "verdict-" + kBuild + "-" + peer + ".txt");
  }
  std::string dir_;
  std::string attachment_;
};

// ---- Written first; the peers read these before the tests below run.

using MimeWrite = Peer;
// The alias gives the writing tests a suite name of their own, so a filter can run them before the
// peers and the reading tests after them.
TEST_F(MimeWrite, MessageWithAnAttachment) {
  zk_object* m = MIME_Create(nullptr, nullptr);
  ASSERT_EQ(Config(m, MIME_Do, ZK_MIME_METHOD_CONFIG, "IncludeHeaders=true"), 0);
  // The count comes first because the calls below address parts 0 (the text) and 1 (the
  // attachment).
  ASSERT_EQ(MIME_Set(m, ZK_MIME_PROP_PART_COUNT, 0, 2, 0), 0);
  ASSERT_EQ(SetBytes(MIME_Set, m, ZK_MIME_PROP_PART_DECODED_STRING, "Hello from Zentrik.\r\n"), 0);
  const std::string file = dir_ + "attachment.bin";
  ASSERT_EQ(MIME_Set(m, ZK_MIME_PROP_PART_DECODED_FILE, 1, Arg(file.c_str()), 0), 0);
  // Here the message property names the file to write; in ReadsWhatPythonBuilt the same property
  // names the file to read.
  ASSERT_EQ(SetBytes(MIME_Set, m, ZK_MIME_PROP_MESSAGE, dir_ + Ours(".eml")), 0);
  EXPECT_EQ(MIME_Do(m, ZK_MIME_METHOD_ENCODE_TO_FILE, 0, nullptr, nullptr), 0)
      << MIME_GetLastError(m);
  MIME_Destroy(m);
}

using ZudIzavWrite = Peer;
// Only the return code is checked here. The content is judged by the peer, whose verdict
// UudecodeReadsWhatWeWrote reads.
TEST_F(ZudIzavWrite, Uuencoded) {
  zk_object* z = ZudIzav_Create(nullptr, nullptr);
  const std::string in = dir_ + "attachment.bin", out = dir_ + Ours(".uue");
  ZudIzav_Set(z, ZK_ZUDIZAV_PROP_DECODED_FILE, 0, Arg(in.c_str()), 0);
  ZudIzav_Set(z, ZK_ZUDIZAV_PROP_ENCODED_FILE, 0, Arg(out.c_str()), 0);
  ZudIzav_Set(z, ZK_ZUDIZAV_PROP_MODE, 0, Arg("644"), 0);
  // Lets a repeated run replace the output that an earlier one left in the folder.
  ZudIzav_Set(z, ZK_ZUDIZAV_PROP_OVERWRITE, 0, 1, 0);
  EXPECT_EQ(ZudIzav_Do(z, ZK_ZUDIZAV_METHOD_ENCODE, 0, nullptr, nullptr), 0)
      << ZudIzav_GetLastError(z);
  ZudIzav_Destroy(z);
}

TEST_F(ZudIzavWrite, Yencoded) {
  zk_object* z = ZudIzav_Create(nullptr, nullptr);
  const std::string in = dir_ + "attachment.bin", out = dir_ + Ours(".yenc");
  // The uuencode tests leave the format unset; yEnc has to be chosen explicitly, for decoding as
  // well.
  ZudIzav_Set(z, ZK_ZUDIZAV_PROP_FORMAT, 0, ZK_ZUDIZAV_FORMAT_YENC, 0);
  ZudIzav_Set(z, ZK_ZUDIZAV_PROP_DECODED_FILE, 0, Arg(in.c_str()), 0);
  ZudIzav_Set(z, ZK_ZUDIZAV_PROP_ENCODED_FILE, 0, Arg(out.c_str()), 0);
  ZudIzav_Set(z, ZK_ZUDIZAV_PROP_OVERWRITE, 0, 1, 0);
  EXPECT_EQ(ZudIzav_Do(z, ZK_ZUDIZAV_METHOD_ENCODE, 0, nullptr, nullptr), 0)
      << ZudIzav_GetLastError(z);
  ZudIzav_Destroy(z);
}

// ---- The exchange.

using MimeInterop = Peer;
TEST_F(MimeInterop, ReadsWhatPythonBuilt) {
  zk_object* m = MIME_Create(nullptr, nullptr);
  // The decoded attachment is written as a file, which this places in the exchange folder; the
  // test removes it after comparing.
  ASSERT_EQ(Config(m, MIME_Do, ZK_MIME_METHOD_CONFIG, "TempFilePath=" + dir_), 0);
  ASSERT_EQ(SetBytes(MIME_Set, m, ZK_MIME_PROP_MESSAGE, dir_ + "peer.eml"), 0);
  ASSERT_EQ(MIME_Do(m, ZK_MIME_METHOD_DECODE_FROM_FILE, 0, nullptr, nullptr), 0)
      << MIME_GetLastError(m);
  const int parts = static_cast<int>(MIME_Get(m, ZK_MIME_PROP_PART_COUNT, 0, nullptr));
  ASSERT_EQ(parts, 2);
  int length = 0;
  const char* body = Text(MIME_Get(m, ZK_MIME_PROP_PART_DECODED_STRING, 0, &length));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(std::string(body, static_cast<size_t>(length)), "Hello from Python.\r\n");
  EXPECT_STREQ(Text(MIME_Get(m, ZK_MIME_PROP_PART_FILENAME, 1, nullptr)), "attachment.bin");
  const std::string decoded = Text(MIME_Get(m, ZK_MIME_PROP_PART_DECODED_FILE, 1, nullptr));
  ASSERT_FALSE(decoded.empty()) << MIME_GetLastError(m);
  // Compared inside EXPECT_TRUE, so a mismatch prints the short message and not two binary
  // buffers.
  EXPECT_TRUE(ReadAll(decoded) == attachment_) << "the attachment differs";
  std::remove(decoded.c_str());
  MIME_Destroy(m);
}

// Passes only if the peer has run after MimeWrite and left its verdict, for example
// verdict-windows-email.txt.
TEST_F(MimeInterop, PythonReadsWhatWeBuilt) { EXPECT_EQ(Verdict("email"), "ok\n"); }

using ZudIzavInterop = Peer;
TEST_F(ZudIzavInterop, DecodesWhatUuencodeWrote) {
  zk_object* z = ZudIzav_Create(nullptr, nullptr);
  const std::string in = dir_ + "peer.uue";
  ZudIzav_Set(z, ZK_ZUDIZAV_PROP_ENCODED_FILE, 0, Arg(in.c_str()), 0);
  // No output file is set, so the result is taken from memory through the decoded data property
  // below.
  ASSERT_EQ(ZudIzav_Do(z, ZK_ZUDIZAV_METHOD_DECODE, 0, nullptr, nullptr), 0)
      << ZudIzav_GetLastError(z);
  int length = 0;
  const char* data = Text(ZudIzav_Get(z, ZK_ZUDIZAV_PROP_DECODED_DATA, 0, &length));
  EXPECT_TRUE(std::string(data, static_cast<size_t>(length)) == attachment_);
  EXPECT_STREQ(Text(ZudIzav_Get(z, ZK_ZUDIZAV_PROP_FILE_NAME, 0, nullptr)), "attachment.bin");
  // The mode comes from the peer's file: 640 differs from the 644 that the writing test sets.
  EXPECT_STREQ(Text(ZudIzav_Get(z, ZK_ZUDIZAV_PROP_MODE, 0, nullptr)), "640");
  ZudIzav_Destroy(z);
}

TEST_F(ZudIzavInterop, UudecodeReadsWhatWeWrote) { EXPECT_EQ(Verdict("uudecode"), "ok\n"); }

TEST_F(ZudIzavInterop, DecodesWhatUuenviewWroteInYenc) {
  zk_object* z = ZudIzav_Create(nullptr, nullptr);
  const std::string in = dir_ + "peer.yenc";
  ZudIzav_Set(z, ZK_ZUDIZAV_PROP_FORMAT, 0, ZK_ZUDIZAV_FORMAT_YENC, 0);
  ZudIzav_Set(z, ZK_ZUDIZAV_PROP_ENCODED_FILE, 0, Arg(in.c_str()), 0);
  ASSERT_EQ(ZudIzav_Do(z, ZK_ZUDIZAV_METHOD_DECODE, 0, nullptr, nullptr), 0)
      << ZudIzav_GetLastError(z);
  int length = 0;
  const char* data = Text(ZudIzav_Get(z, ZK_ZUDIZAV_PROP_DECODED_DATA, 0, &length));
  EXPECT_TRUE(std::string(data, static_cast<size_t>(length)) == attachment_);
  // With yEnc the name from the peer's file is read from the decoded file property, which this
  // test never set, while the uuencode test reads the file name property.
  EXPECT_STREQ(Text(ZudIzav_Get(z, ZK_ZUDIZAV_PROP_DECODED_FILE, 0, nullptr)), "attachment.bin");
  ZudIzav_Destroy(z);
}

TEST_F(ZudIzavInterop, UudeviewReadsWhatWeWroteInYenc) { EXPECT_EQ(Verdict("uudeview"), "ok\n"); }

}  // namespace
