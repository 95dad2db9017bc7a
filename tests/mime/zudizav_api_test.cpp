// The codec component through its public interface only.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "api_test_helpers.h"
#include "zentrik/zudizav.h"

namespace zentrik::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own codec object and scratch folder. Progress events land in marks_, and a
// test that wants to act in the middle of a conversion puts a callable in on_progress_, which runs
// inside the component's own call.
class ZudIzavApi : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's address goes in as the context, which is how the static handler finds the
    // running test again.
    object_ = ZudIzav_Create(&ZudIzavApi::OnEvent, this);
    ASSERT_NE(object_, nullptr);
  }
  void TearDown() override {
    // A test may destroy the object itself, provided it sets object_ to null; otherwise the object
    // would be destroyed twice.
    if (object_) ZudIzav_Destroy(object_);
  }

  // The interface takes a plain function pointer, so this has to be static. The percentage is
  // stored before the hook runs, so a hook already sees its own mark in marks_.
  static int ZK_CALL OnEvent(void* context, int id, int count, int64_t* values, int*) {
    auto* self = static_cast<ZudIzavApi*>(context);
    if (id == ZK_ZUDIZAV_EVENT_PROGRESS && count == 1) {
      self->marks_.push_back(static_cast<int>(values[0]));
      if (self->on_progress_) self->on_progress_();
    }
    return 0;
  }

  int Do(int id) { return ZudIzav_Do(object_, id, 0, nullptr, nullptr); }
  // One string both asks and sets: "HMACKey" reads the setting, "HMACKey=key" stores it. The
  // answer comes back as a pointer in values[1], which starts at 0 so that no answer turns into an
  // empty string.
  std::string Config(const char* setting) {
    int64_t values[2] = {Arg(setting), 0};
    int lengths[3] = {};
    EXPECT_EQ(ZudIzav_Do(object_, ZK_ZUDIZAV_METHOD_CONFIG, 2, values, lengths), 0) << setting;
    return values[1] ? Text(values[1]) : "";
  }
  // The size is passed explicitly, so zero bytes inside the data survive. SetText passes 0 instead
  // and relies on the terminator of the C string.
  int SetBytes(int id, const std::string& bytes) {
    return ZudIzav_Set(object_, id, 0, Arg(bytes.data()), static_cast<int>(bytes.size()));
  }
  int SetText(int id, const std::string& text) {
    return ZudIzav_Set(object_, id, 0, Arg(text.c_str()), 0);
  }
  int SetInt(int id, int value) { return ZudIzav_Set(object_, id, 0, value, 0); }
  int GetInt(int id) { return static_cast<int>(ZudIzav_Get(object_, id, 0, nullptr)); }
  std::string GetText(int id) { return Text(ZudIzav_Get(object_, id, 0, nullptr)); }
  // The length starts at -1, so a getter that never writes it yields an empty string and not a
  // read of unknown size. Building from pointer and length keeps embedded zero bytes, which
  // GetText would stop at.
  std::string GetBytes(int id) {
    int length = -1;
    const char* p = Text(ZudIzav_Get(object_, id, 0, &length));
    return p && length >= 0 ? std::string(p, static_cast<size_t>(length)) : std::string();
  }
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  std::string LastError() const { return ZudIzav_GetLastError(object_); }

  zk_object* object_ = nullptr;
  ScratchFolder folder_{"zudizav_api_"};
  // Bound from folder_, so folder_ must stay declared above it: members are initialised in the
  // order of declaration.
  const fs::path& dir_ = folder_.path();
  std::vector<int> marks_;
  // Empty unless a test sets it. The tests' callables capture locals by reference, so none may run
  // after its test body has ended.
  std::function<void()> on_progress_;
};

TEST_F(ZudIzavApi, DefaultsAndReset) {
  // A new object reads "0755" while a reset one reads "755" further down. The two texts differ and
  // both are pinned here.
  EXPECT_EQ(GetText(ZK_ZUDIZAV_PROP_MODE), "0755");
  EXPECT_EQ(GetInt(ZK_ZUDIZAV_PROP_FILE_COUNT), 1);
  EXPECT_EQ(GetInt(ZK_ZUDIZAV_PROP_FORMAT), ZK_ZUDIZAV_FORMAT_UUENCODE);
  EXPECT_EQ(GetInt(ZK_ZUDIZAV_PROP_PROGRESS_STEP), 1);
  EXPECT_EQ(GetInt(ZK_ZUDIZAV_PROP_OVERWRITE), 0);
  EXPECT_EQ(Config("MaxFileSize"), "0");
  EXPECT_EQ(Config("HMACAlgorithm"), "MD5");
  // The index check accepts even -5 for this property.
  EXPECT_EQ(ZudIzav_CheckIndex(object_, ZK_ZUDIZAV_PROP_DECODED_DATA, -5), 0);

  // Each setting is moved away from its default first, so the checks after the reset can tell a
  // restored value from one that never changed.
  SetInt(ZK_ZUDIZAV_PROP_FORMAT, ZK_ZUDIZAV_FORMAT_HEX);
  SetInt(ZK_ZUDIZAV_PROP_OVERWRITE, 1);
  SetInt(ZK_ZUDIZAV_PROP_PROGRESS_STEP, 5);
  SetText(ZK_ZUDIZAV_PROP_FILE_NAME, "kept.bin");
  SetText(ZK_ZUDIZAV_PROP_MODE, "0123456789abc");
  EXPECT_EQ(GetText(ZK_ZUDIZAV_PROP_MODE), "012345678");  // at most 9 characters
  SetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA, "x");
  Config("HMACKey=secret");
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_RESET), 0);
  EXPECT_EQ(GetText(ZK_ZUDIZAV_PROP_MODE), "755");
  EXPECT_EQ(GetInt(ZK_ZUDIZAV_PROP_FORMAT), 0);
  EXPECT_EQ(GetInt(ZK_ZUDIZAV_PROP_OVERWRITE), 0);
  EXPECT_EQ(GetInt(ZK_ZUDIZAV_PROP_PROGRESS_STEP), 1);
  EXPECT_EQ(GetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA), "");
  EXPECT_EQ(Config("HMACKey"), "");
  // The file name is the one value set above that outlives a reset.
  EXPECT_EQ(GetText(ZK_ZUDIZAV_PROP_FILE_NAME), "kept.bin");
}

TEST_F(ZudIzavApi, EncodesAndDecodesInMemory) {
  struct Case {
    int format;
    std::string plain, encoded;
  };
  // In the quoted-printable row the byte E9 becomes =E9 and the equals sign itself becomes =3D. In
  // the URL row the space and the tilde turn into %20 and %7E. The hex input needs its explicit
  // length 2, because it begins with a zero byte and would otherwise be an empty string.
  const Case cases[] = {
      {ZK_ZUDIZAV_FORMAT_BASE64, "abc", "YWJj"},
      {ZK_ZUDIZAV_FORMAT_QUOTED_PRINTABLE, "caf\xE9=", "caf=E9=3D"},
      {ZK_ZUDIZAV_FORMAT_URL, "a b~c", "a%20b%7Ec"},
      {ZK_ZUDIZAV_FORMAT_HEX, std::string("\x00\xAB", 2), "00ab"},
      {ZK_ZUDIZAV_FORMAT_ENTITIES, "<a>&", "&lt;a&gt;&amp;"},
  };
  for (const auto& c : cases) {
    SetInt(ZK_ZUDIZAV_PROP_FORMAT, c.format);
    ASSERT_EQ(SetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA, c.plain), 0);
    ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), 0) << c.format;
    EXPECT_EQ(LastError(), "");
    EXPECT_EQ(GetBytes(ZK_ZUDIZAV_PROP_ENCODED_DATA), c.encoded) << c.format;
    // Clearing DecodedData first means the comparison after the decode sees what the decode
    // produced, not the input left from the encode. The decode takes its input from the
    // EncodedData that the encode has just filled.
    ASSERT_EQ(SetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA, ""), 0);
    ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_DECODE), 0) << c.format;
    EXPECT_EQ(GetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA), c.plain) << c.format;
  }
  // Binary data with every byte value survives the formats that carry binary data.
  const std::string all = Pattern(5000);
  // Quoted-printable and entities are not in this list; they are covered just by the short rows
  // above.
  for (int format : {ZK_ZUDIZAV_FORMAT_UUENCODE, ZK_ZUDIZAV_FORMAT_BASE64, ZK_ZUDIZAV_FORMAT_YENC,
                     ZK_ZUDIZAV_FORMAT_HEX, ZK_ZUDIZAV_FORMAT_URL}) {
    SetInt(ZK_ZUDIZAV_PROP_FORMAT, format);
    SetText(ZK_ZUDIZAV_PROP_FILE_NAME, "data.bin");
    SetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA, all);
    ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), 0) << format;
    SetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA, "");
    ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_DECODE), 0) << format << ": " << LastError();
    // Comparing inside EXPECT_TRUE keeps a failure from printing 5000 bytes of binary data twice.
    EXPECT_TRUE(GetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA) == all) << format;
  }
}

TEST_F(ZudIzavApi, DigestsAndErrors) {
  SetInt(ZK_ZUDIZAV_PROP_FORMAT, ZK_ZUDIZAV_FORMAT_MD5);
  // No DecodedData has been set yet, so the expected value is the MD5 digest of zero bytes,
  // delivered as 32 hex digits.
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), 0);
  EXPECT_EQ(GetBytes(ZK_ZUDIZAV_PROP_ENCODED_DATA), "d41d8cd98f00b204e9800998ecf8427e");

  SetInt(ZK_ZUDIZAV_PROP_FORMAT, ZK_ZUDIZAV_FORMAT_HMAC);
  Config("HMACKey=key");
  SetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA, "The quick brown fox jumps over the lazy dog");
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), 0);
  const std::string mac = GetBytes(ZK_ZUDIZAV_PROP_ENCODED_DATA);
  // HMACAlgorithm is still MD5, whose result is 16 bytes. Unlike the MD5 format above, HMAC hands
  // them over unconverted, so just the first and last byte are compared.
  ASSERT_EQ(mac.size(), 16u);  // raw bytes
  // Where char is signed, 0x80 would read as -128 and not equal 128, hence the cast.
  EXPECT_EQ(static_cast<unsigned char>(mac[0]), 0x80);
  EXPECT_EQ(static_cast<unsigned char>(mac[15]), 0x75);
  // Config takes the unusable name without an error; it is the next encode that reports it.
  Config("HMACAlgorithm=CRC");
  EXPECT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), ZK_ZUDIZAV_ERR_INVALID_HMAC);
  EXPECT_EQ(LastError(), "Invalid HMACAlgorithm.");

  SetInt(ZK_ZUDIZAV_PROP_FORMAT, ZK_ZUDIZAV_FORMAT_SHA1);
  EXPECT_EQ(Do(ZK_ZUDIZAV_METHOD_DECODE), ZK_ZUDIZAV_ERR_NO_DECODING);
  EXPECT_EQ(LastError(), "The current format does not support decoding.");
  EXPECT_EQ(ZudIzav_GetLastErrorCode(object_), ZK_ZUDIZAV_ERR_NO_DECODING);

  // FileCount can be read but not set, and a try gets the same code as an id that does not exist.
  EXPECT_EQ(SetInt(ZK_ZUDIZAV_PROP_FILE_COUNT, 3), ZK_ERR_UNKNOWN_ID);
  EXPECT_EQ(SetInt(99, 3), ZK_ERR_UNKNOWN_ID);
  // A refused Set leaves the last error alone, so the code is still that of the failed decode. Do
  // behaves differently: below, even the unknown method 77 resets it to 0.
  EXPECT_EQ(ZudIzav_GetLastErrorCode(object_), ZK_ZUDIZAV_ERR_NO_DECODING);  // unchanged

  EXPECT_EQ(SetInt(ZK_ZUDIZAV_PROP_FORMAT, 12), 0);  // stored without a test
  EXPECT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), ZK_ZUDIZAV_ERR_NO_OUTPUT_LENGTH);
  EXPECT_EQ(Do(77), 0);  // an unknown method does nothing
  EXPECT_EQ(ZudIzav_GetLastErrorCode(object_), 0);

  SetInt(ZK_ZUDIZAV_PROP_FORMAT, ZK_ZUDIZAV_FORMAT_BASE64);
  SetText(ZK_ZUDIZAV_PROP_ENCODED_FILE, Path("missing.b64"));
  EXPECT_EQ(Do(ZK_ZUDIZAV_METHOD_DECODE), ZK_ZUDIZAV_ERR_CANNOT_OPEN);
  EXPECT_EQ(LastError(), "Can't open the file for read (doesn't exist?)");
  // The failed decode did not create the file, so this first encode can write it with Overwrite at
  // 0. The second one finds it there and is refused, until Overwrite is 1.
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), 0);
  EXPECT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), ZK_ZUDIZAV_ERR_FILE_EXISTS);
  SetInt(ZK_ZUDIZAV_PROP_OVERWRITE, 1);
  EXPECT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), 0);
}

TEST_F(ZudIzavApi, EncodesAndDecodesFiles) {
  const std::string data = Pattern(30000);
  folder_.Write("plain.bin", data);
  // UUencode takes its name from DecodedFile; the decode writes where DecodedFile points.
  SetText(ZK_ZUDIZAV_PROP_DECODED_FILE, Path("plain.bin"));
  SetText(ZK_ZUDIZAV_PROP_ENCODED_FILE, Path("plain.uue"));
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), 0) << LastError();
  // The mode in the header is the default of a new object, and the name is the last part of the
  // DecodedFile path, without its folders.
  EXPECT_TRUE(ReadFile(Path("plain.uue")).starts_with("begin 0755 plain.bin"));
  SetText(ZK_ZUDIZAV_PROP_DECODED_FILE, Path("back.bin"));
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_DECODE), 0) << LastError();
  EXPECT_TRUE(ReadFile(Path("back.bin")) == data);
  // The name comes from the begin line of the data, so it is plain.bin although the output went to
  // back.bin.
  EXPECT_EQ(GetText(ZK_ZUDIZAV_PROP_FILE_NAME), "plain.bin");

  // Split files: five numbered parts, read back as one.
  ZudIzav_Do(object_, ZK_ZUDIZAV_METHOD_RESET, 0, nullptr, nullptr);
  // UUencode puts 45 bytes on a line of 60 characters plus a length character and the line end.
  // 30000 bytes make 667 lines, somewhat over 41000 bytes in all, which needs five parts of at
  // most 10000.
  Config("MaxFileSize=10000");
  SetText(ZK_ZUDIZAV_PROP_FILE_NAME, "data.bin");
  SetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA, data);
  // The question marks stand for the digits of the part number, and the extension .UUE is added:
  // out00.UUE to out04.UUE.
  SetText(ZK_ZUDIZAV_PROP_ENCODED_FILE, Path("out??"));
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), 0) << LastError();
  EXPECT_EQ(GetInt(ZK_ZUDIZAV_PROP_FILE_COUNT), 5);
  for (int i = 0; i < 5; ++i) {
    // File names count from 0 but the text inside counts from 1, so out00.UUE holds "Part 1 of 5".
    const std::string part = ReadFile(Path("out0" + std::to_string(i) + ".UUE"));
    EXPECT_TRUE(part.find("Part " + std::to_string(i + 1) + " of 5") != std::string::npos) << i;
  }
  SetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA, "");
  // EncodedFile still holds the pattern with the question marks, and the decode uses it to find
  // and join all five parts.
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_DECODE), 0) << LastError();
  EXPECT_EQ(GetInt(ZK_ZUDIZAV_PROP_FILE_COUNT), 5);
  EXPECT_TRUE(GetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA) == data);

  SetText(ZK_ZUDIZAV_PROP_FILE_NAME, "");
  SetText(ZK_ZUDIZAV_PROP_DECODED_FILE, "");
  // The parts from the first run still exist. With Overwrite on they cannot be the reason for the
  // failure, which leaves the absent name: the begin line needs one from either FileName or
  // DecodedFile.
  SetInt(ZK_ZUDIZAV_PROP_OVERWRITE, 1);
  EXPECT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), ZK_ZUDIZAV_ERR_NEED_FILE_NAME);
}

// A name carried in the data never chooses where a later run writes or reads.
TEST_F(ZudIzavApi, NameInTheDataIsShownButNotUsed) {
  // The first character of the data line gives its byte count: '#' is 35, less 32 is 3, the three
  // bytes of "abc". The backquote line stands for a count of zero and ends the data.
  SetBytes(ZK_ZUDIZAV_PROP_ENCODED_DATA, "begin 644 ../../evil.txt\r\n#86)C\r\n`\r\nend\r\n");
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_DECODE), 0) << LastError();
  EXPECT_EQ(GetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA), "abc");
  EXPECT_EQ(GetText(ZK_ZUDIZAV_PROP_FILE_NAME), "../../evil.txt");
  EXPECT_EQ(GetText(ZK_ZUDIZAV_PROP_MODE), "644");
  // FileName shows the name just as it was sent, while DecodedFile receives only its last part.
  EXPECT_EQ(GetText(ZK_ZUDIZAV_PROP_DECODED_FILE), "evil.txt");
  // The next encode still reads DecodedData, not a file of the sender's choice.
  SetInt(ZK_ZUDIZAV_PROP_FORMAT, ZK_ZUDIZAV_FORMAT_BASE64);
  // DecodedFile now says evil.txt, a file that was never written. Success with the encoding of
  // "abc" shows that a name put there by a decode is not taken as the input file.
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), 0) << LastError();
  EXPECT_EQ(GetBytes(ZK_ZUDIZAV_PROP_ENCODED_DATA), "YWJj");

  // Decoding to a folder keeps the file inside it, under the last part of the name.
  SetInt(ZK_ZUDIZAV_PROP_FORMAT, ZK_ZUDIZAV_FORMAT_UUENCODE);
  // EncodedData has to be set again because the Base64 encode above replaced it.
  SetBytes(ZK_ZUDIZAV_PROP_ENCODED_DATA, "begin 644 ../sub/x.txt\r\n#86)C\r\n`\r\nend\r\n");
  // Joining with an empty part leaves a trailing separator, which makes the path name a folder and
  // not a file.
  SetText(ZK_ZUDIZAV_PROP_DECODED_FILE, (dir_ / "").string());
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_DECODE), 0) << LastError();
  EXPECT_EQ(ReadFile(Path("x.txt")), "abc");
  // Following the name literally would lead to a folder beside the scratch folder, so that place
  // is checked too.
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "sub" / "x.txt"));
}

TEST_F(ZudIzavApi, Utf16Forms) {
  const std::u16string plain = u"abc";
  // Bytes set through id + 20000 behave like the plain id.
  ASSERT_EQ(ZudIzav_Set(object_, ZK_ZUDIZAV_PROP_DECODED_DATA + ZK_BYTES, 0, Arg("abc"), 3), 0);
  SetInt(ZK_ZUDIZAV_PROP_FORMAT, ZK_ZUDIZAV_FORMAT_BASE64);
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), 0);
  int length = 0;
  auto* wide = WideText(ZudIzav_Get(object_, ZK_ZUDIZAV_PROP_ENCODED_DATA + ZK_WIDE, 0, &length));
  ASSERT_NE(wide, nullptr);
  // The length counts UTF-16 units, not bytes: 4 for this text, which takes up 8 bytes.
  EXPECT_EQ(std::u16string(wide, static_cast<size_t>(length)), u"YWJj");
  // A UTF-16 text set through id + 10000.
  const std::u16string name = u"n\u00e4me.bin";
  // Length 0 means terminated text here as well, and the name holds a letter outside ASCII so that
  // a real conversion is exercised.
  ASSERT_EQ(ZudIzav_Set(object_, ZK_ZUDIZAV_PROP_FILE_NAME + ZK_WIDE, 0, Arg(name.c_str()), 0), 0);
  auto* back = WideText(ZudIzav_Get(object_, ZK_ZUDIZAV_PROP_FILE_NAME + ZK_WIDE, 0, nullptr));
  EXPECT_EQ(std::u16string(back), name);
  // Config in UTF-16 form answers in UTF-16.
  const std::u16string query = u"HMACAlgorithm";
  int64_t values[2] = {Arg(query.c_str()), 0};
  int lengths[3] = {};
  ASSERT_EQ(ZudIzav_Do(object_, ZK_ZUDIZAV_METHOD_CONFIG + ZK_WIDE, 2, values, lengths), 0);
  EXPECT_EQ(std::u16string(WideText(values[1])), u"MD5");
}

TEST_F(ZudIzavApi, ProgressEvents) {
  SetInt(ZK_ZUDIZAV_PROP_FORMAT, ZK_ZUDIZAV_FORMAT_HEX);
  SetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA, "abc");
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), 0);
  // The marks run from 0 to 100 with both ends included, so step 1 gives 101 of them even for
  // three bytes of input.
  ASSERT_EQ(marks_.size(), 101u);  // the default step 1
  EXPECT_EQ(marks_.front(), 0);
  EXPECT_EQ(marks_.back(), 100);
  marks_.clear();
  SetInt(ZK_ZUDIZAV_PROP_PROGRESS_STEP, 30);
  SetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA, "abc");
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), 0);
  // 100 is not a multiple of 30, yet the closing mark is still sent.
  EXPECT_EQ(marks_, (std::vector<int>{0, 30, 60, 90, 100}));
  marks_.clear();
  // Step 0 switches progress events off altogether, including the marks for 0 and 100.
  SetInt(ZK_ZUDIZAV_PROP_PROGRESS_STEP, 0);
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), 0);
  EXPECT_TRUE(marks_.empty());
}

// A handler may replace the data, reset the object or run a nested conversion: the run under
// way keeps its input and finishes with the right result.
TEST_F(ZudIzavApi, ProgressHandlerMayChangeTheObject) {
  const std::string data = Pattern(200000);
  SetInt(ZK_ZUDIZAV_PROP_FORMAT, ZK_ZUDIZAV_FORMAT_BASE64);
  SetInt(ZK_ZUDIZAV_PROP_PROGRESS_STEP, 10);
  SetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA, data);
  int calls = 0;
  on_progress_ = [&] {
    // Testing for exactly 3 makes the handler act once, at the mark for 20. The nested encode
    // raises events of its own, and those push the count past 3 instead of starting another round.
    if (++calls == 3) {
      SetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA, "other");
      Do(ZK_ZUDIZAV_METHOD_RESET);
      // The reset put the format back to UUencode. Base64 is needed again for the nested encode
      // and also for the decode after the outer run.
      SetInt(ZK_ZUDIZAV_PROP_FORMAT, ZK_ZUDIZAV_FORMAT_BASE64);
      SetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA, "abc");
      Do(ZK_ZUDIZAV_METHOD_ENCODE);  // nested
    }
  };
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_ENCODE), 0);
  on_progress_ = nullptr;
  // The nested run stored the encoding of "abc" first; the outer run finishes later, so its own
  // result is what must be found here.
  const std::string encoded = GetBytes(ZK_ZUDIZAV_PROP_ENCODED_DATA);
  SetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA, "");
  ASSERT_EQ(Do(ZK_ZUDIZAV_METHOD_DECODE), 0);
  EXPECT_TRUE(GetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA) == data);
  // Base64 turns 3 bytes into 4 characters, so 200000 bytes become at least 266668.
  EXPECT_GT(encoded.size(), data.size());
}

TEST_F(ZudIzavApi, DestroyFromInsideProgress) {
  SetInt(ZK_ZUDIZAV_PROP_FORMAT, ZK_ZUDIZAV_FORMAT_BASE64);
  SetBytes(ZK_ZUDIZAV_PROP_DECODED_DATA, Pattern(10000));
  int after = 0;
  on_progress_ = [&] {
    // The first event destroys the object while the encode is still on the call stack. Setting
    // object_ to null keeps TearDown away from it and sends later events to the counter.
    if (object_) {
      ZudIzav_Destroy(object_);
      object_ = nullptr;
    } else {
      ++after;
    }
  };
  // The handler clears object_ during the run, so the call works from a copy of the pointer.
  zk_object* held = object_;
  ZudIzav_Do(held, ZK_ZUDIZAV_METHOD_ENCODE, 0, nullptr, nullptr);
  EXPECT_EQ(after, 0);  // no event after the destroy
}

}  // namespace
}  // namespace zentrik::test
