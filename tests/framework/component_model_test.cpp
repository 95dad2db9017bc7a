// The entry points as an application sees them, through a test-only component.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "probe_component.h"

namespace {

int64_t Addr(const void* p) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(p)); }
const char* Str(int64_t v) { return reinterpret_cast<const char*>(static_cast<intptr_t>(v)); }
const char16_t* WStr(int64_t v) {
  return reinterpret_cast<const char16_t*>(static_cast<intptr_t>(v));
}

class ProbeTest : public testing::Test {
 protected:
  void SetUp() override { object_ = Probe_Create(nullptr, nullptr); }
  void TearDown() override { Probe_Destroy(object_); }
  zk_object* object_ = nullptr;
};

TEST_F(ProbeTest, VersionAndCodePageIdsAreShared) {
  for (int id : {0, 10000, 20000})
    EXPECT_STREQ(Str(Probe_Get(object_, id, 0, nullptr)), ZK_VERSION_TEXT);
  int64_t args[2] = {Addr("codepage=65001"), 0};
  ASSERT_EQ(Probe_Do(object_, PROBE_METHOD_CONFIG, 2, args, nullptr), 0);
  for (int id : {2010, 12010, 22010}) EXPECT_EQ(Probe_Get(object_, id, 0, nullptr), 65001);
}

TEST_F(ProbeTest, NumbersBooleansAnd64BitValues) {
  EXPECT_EQ(Probe_Get(object_, PROBE_PROP_NUMBER, 0, nullptr), 7);
  EXPECT_EQ(Probe_Set(object_, PROBE_PROP_NUMBER, 0, -5, 0), 0);
  EXPECT_EQ(Probe_Get(object_, PROBE_PROP_NUMBER, 0, nullptr), -5);  // sign-extended
  EXPECT_EQ(Probe_Set(object_, PROBE_PROP_FLAG + 20000, 0, 2, 0), 0);
  EXPECT_EQ(Probe_Get(object_, PROBE_PROP_FLAG, 0, nullptr), 1);
  int64_t big = int64_t{1} << 40;
  EXPECT_EQ(Probe_Set(object_, PROBE_PROP_SIZE, 0, Addr(&big), 0), 0);
  const auto* read =
      reinterpret_cast<const int64_t*>(Probe_Get(object_, PROBE_PROP_SIZE, 0, nullptr));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(*read, big);
}

TEST_F(ProbeTest, TextsInBothForms) {
  EXPECT_EQ(Probe_Set(object_, PROBE_PROP_TEXT, 0, Addr("hello"), 0), 0);
  EXPECT_STREQ(Str(Probe_Get(object_, PROBE_PROP_TEXT, 0, nullptr)), "hello");
  const char16_t wide[] = u"h\u00e9";
  EXPECT_EQ(Probe_Set(object_, PROBE_PROP_TEXT + 10000, 0, Addr(wide), 0), 0);
  EXPECT_STREQ(Str(Probe_Get(object_, PROBE_PROP_TEXT, 0, nullptr)), "h\xe9");  // code page 1252
  int length = -1;
  const char16_t* back = WStr(Probe_Get(object_, PROBE_PROP_TEXT + 10000, 0, &length));
  EXPECT_EQ(std::u16string(back), u"h\u00e9");
  EXPECT_EQ(length, -1);  // not written for texts
  EXPECT_EQ(Probe_Get(object_, PROBE_PROP_TEXT + 20000, 0, nullptr), Addr(back));  // same cache
}

TEST_F(ProbeTest, ByteStringsKeepTheirLength) {
  const char raw[] = {'a', 0, 'b'};
  EXPECT_EQ(Probe_Set(object_, PROBE_PROP_DATA, 0, Addr(raw), 3), 0);
  int length = 0;
  const char* back = Str(Probe_Get(object_, PROBE_PROP_DATA, 0, &length));
  ASSERT_EQ(length, 3);
  EXPECT_EQ(std::memcmp(back, raw, 3), 0);
  length = 0;
  const char16_t* wide = WStr(Probe_Get(object_, PROBE_PROP_DATA + 10000, 0, &length));
  EXPECT_EQ(length, 3);
  EXPECT_EQ(wide[2], u'b');
}

TEST_F(ProbeTest, ByteStringReadsMayReportAFailureInTheLength) {
  for (int form : {0, 10000, 20000}) {
    int length = -1;
    const int64_t value = Probe_Get(object_, PROBE_PROP_DECODED + form, 0, &length);
    EXPECT_EQ(length, 223) << form;
    ASSERT_NE(value, 0);
    EXPECT_EQ(form == 0 ? Str(value)[0] : WStr(value)[0], 0) << form;
  }
  ASSERT_EQ(Probe_Set(object_, PROBE_PROP_DATA, 0, Addr("ab"), 2), 0);
  int length = -1;
  Probe_Get(object_, PROBE_PROP_DECODED + 10000, 0, &length);
  EXPECT_EQ(length, 2);
}

TEST_F(ProbeTest, FileNamesAreAnsweredInTheFormGiven) {
  const char16_t name[] = u"\u65e5\u672c.txt";  // not representable in code page 1252
  EXPECT_EQ(Probe_Set(object_, PROBE_PROP_FILE + 10000, 0, Addr(name), 0), 0);
  EXPECT_EQ(std::u16string(WStr(Probe_Get(object_, PROBE_PROP_FILE + 10000, 0, nullptr))), name);
}

TEST_F(ProbeTest, ErrorCodesFollowTheEpilogue) {
  int64_t args[1] = {10061};
  EXPECT_EQ(Probe_Do(object_, PROBE_METHOD_FAIL, 1, args, nullptr), 10061);
  EXPECT_EQ(Probe_GetLastErrorCode(object_), 10061);
  EXPECT_STREQ(Probe_GetLastError(object_), "[10061] Connection refused");
  // An unknown Set id leaves code and text alone; a Get clears the code only.
  EXPECT_EQ(Probe_Set(object_, 999, 0, 1, 0), -1);
  EXPECT_EQ(Probe_Set(object_, PROBE_PROP_STATUS, 0, 1, 0), -1);  // read-only
  EXPECT_EQ(Probe_GetLastErrorCode(object_), 10061);
  Probe_Get(object_, PROBE_PROP_NUMBER, 0, nullptr);
  EXPECT_EQ(Probe_GetLastErrorCode(object_), 0);
  EXPECT_STREQ(Probe_GetLastError(object_), "[10061] Connection refused");
  // An unknown method succeeds; a later success keeps the old text.
  EXPECT_EQ(Probe_Do(object_, 999, 0, nullptr, nullptr), 0);
  EXPECT_STREQ(Probe_GetLastError(object_), "[10061] Connection refused");
  args[0] = 12345;
  Probe_Do(object_, PROBE_METHOD_FAIL, 1, args, nullptr);
  EXPECT_STREQ(Probe_GetLastError(object_), "[10061] Connection refused");  // text already set
}

TEST_F(ProbeTest, DerivedErrorTexts) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {{301, "Interrupted."},
               {200, "Out of memory."},
               {12345, "[12345] (no description available)"},
               {10066, "[10066] Directory not empt"}};
  for (const auto& c : cases) {
    Probe_Destroy(object_);
    object_ = Probe_Create(nullptr, nullptr);
    int64_t args[1] = {c.code};
    EXPECT_EQ(Probe_Do(object_, PROBE_METHOD_FAIL, 1, args, nullptr), c.code);
    EXPECT_STREQ(Probe_GetLastError(object_), c.text);
  }
}

TEST_F(ProbeTest, ListsAndCheckIndex) {
  EXPECT_STREQ(Str(Probe_Get(object_, PROBE_PROP_ITEMS, 2, nullptr)), "two");
  EXPECT_EQ(Probe_Set(object_, PROBE_PROP_ITEMS, 1, Addr("uno"), 0), 0);
  EXPECT_STREQ(Str(Probe_Get(object_, PROBE_PROP_ITEMS, 1, nullptr)), "uno");
  EXPECT_EQ(Probe_Set(object_, PROBE_PROP_ITEMS, 3, Addr("x"), 0), 432);
  EXPECT_STREQ(Probe_GetLastError(object_), "Index out of range.");
  for (int index : {-1, 3, 100}) EXPECT_EQ(Probe_CheckIndex(object_, PROBE_PROP_ITEMS, index), 280);
  for (int index : {0, 2}) EXPECT_EQ(Probe_CheckIndex(object_, PROBE_PROP_ITEMS, index), 0);
  EXPECT_EQ(Probe_CheckIndex(object_, -1, -50), 0);
  EXPECT_EQ(Probe_CheckIndex(object_, PROBE_PROP_NUMBER, -50), 0);  // not a list
}

TEST_F(ProbeTest, ListThatChecksItsOwnIndexes) {
  int64_t args[1] = {10061};
  Probe_Do(object_, PROBE_METHOD_FAIL, 1, args, nullptr);
  EXPECT_EQ(Probe_CheckIndex(object_, PROBE_PROP_KEYED, 1), 0);
  EXPECT_STREQ(Probe_GetLastError(object_), "[10061] Connection refused");
  for (int index : {-1, 3}) {
    EXPECT_EQ(Probe_CheckIndex(object_, PROBE_PROP_KEYED, index), 280);
    EXPECT_STREQ(Probe_GetLastError(object_), "Invalid item index.");
    EXPECT_EQ(Probe_GetLastErrorCode(object_), 10061);  // the code is never changed
  }
  EXPECT_EQ(Probe_CheckIndex(object_, -1, 3), 0);
}

TEST_F(ProbeTest, ComponentsMayReplaceOrSkipTheEpilogue) {
  int64_t args[1] = {10061};
  Probe_Do(object_, PROBE_METHOD_FAIL, 1, args, nullptr);
  // Refused at once: the last error code and text stay as they were.
  EXPECT_EQ(Probe_Set(object_, PROBE_PROP_KEYED, 3, Addr("x"), 0), 432);
  EXPECT_EQ(Probe_GetLastErrorCode(object_), 10061);
  EXPECT_STREQ(Probe_GetLastError(object_), "[10061] Connection refused");
  EXPECT_EQ(Probe_Set(object_, PROBE_PROP_KEYED, 0, Addr("x"), 0), 0);
  EXPECT_EQ(Probe_GetLastErrorCode(object_), 0);
  // The component's own epilogue decides which codes get a derived text.
  Probe_Destroy(object_);
  object_ = Probe_Create(nullptr, nullptr);
  args[0] = 777;
  EXPECT_EQ(Probe_Do(object_, PROBE_METHOD_FAIL, 1, args, nullptr), 777);
  EXPECT_EQ(Probe_GetLastErrorCode(object_), 777);
  EXPECT_STREQ(Probe_GetLastError(object_), "");
}

TEST_F(ProbeTest, ConfigChainAndAnswers) {
  struct Case {
    const char* request;
    int code;
    const char* answer;
  } cases[] = {
      {"Extra=42", 0, ""},     {"extra", 0, "42"},
      {"Extra[3]", 0, "42"},   {"Flag=Yes", 0, ""},
      {"FLAG", 0, "True"},     {"Flag=on", 0, ""},
      {"Flag", 0, "False"},    {"CharsetMode=1", 0, ""},
      {"CharsetMode", 0, "1"}, {"CodePage=", 0, ""},
      {"CodePage", 0, "0"},    {"Bogus=1", -1, ""},
      {"Bogus", -1, ""},       {"", -1, ""},
      {"Extra = 5", -1, ""},   {"Extra= \"7\" ", 0, ""},
      {"Extra", 0, "7"},       {"Extra=\" 8\"", 0, ""},
      {"Extra", 0, "0"},  // no blanks are skipped inside quotes
  };
  for (const auto& c : cases) {
    int64_t args[2] = {Addr(c.request), 0};
    EXPECT_EQ(Probe_Do(object_, PROBE_METHOD_CONFIG, 2, args, nullptr), c.code) << c.request;
    EXPECT_STREQ(Str(args[1]), c.answer) << c.request;
  }
  int64_t args[2] = {Addr("Bogus"), 0};
  Probe_Do(object_, PROBE_METHOD_CONFIG, 2, args, nullptr);
  EXPECT_STREQ(Probe_GetLastError(object_), "Unknown config setting.");
}

TEST_F(ProbeTest, MethodsInUtf16Form) {
  int64_t args[2] = {Addr(u"caf\u00e9"), 0};
  ASSERT_EQ(Probe_Do(object_, PROBE_METHOD_ECHO + 10000, 2, args, nullptr), 0);
  EXPECT_EQ(std::u16string(WStr(args[1])), u"echo:caf\u00e9");
  int64_t plain[2] = {Addr("x"), 0};
  ASSERT_EQ(Probe_Do(object_, PROBE_METHOD_ECHO + 20000, 2, plain, nullptr), 0);  // no 2nd offset
  int64_t query[2] = {Addr(u"Extra"), 0};
  ASSERT_EQ(Probe_Do(object_, PROBE_METHOD_CONFIG + 10000, 2, query, nullptr), 0);
  EXPECT_EQ(std::u16string(WStr(query[1])), u"0");
  int64_t bad[2] = {Addr(u"Bogus"), 0};
  ASSERT_EQ(Probe_Do(object_, PROBE_METHOD_CONFIG + 10000, 2, bad, nullptr), -1);
  EXPECT_STREQ(Str(bad[1]), "");  // failed: the narrow empty answer stays
}

TEST_F(ProbeTest, SixtyFourBitArgumentsTravelByAddress) {
  int64_t value = int64_t{1} << 33;
  int64_t args[2] = {Addr(&value), 5};
  ASSERT_EQ(Probe_Do(object_, PROBE_METHOD_ADD64, 2, args, nullptr), 0);
  EXPECT_EQ(value, (int64_t{1} << 33) + 5);
}

TEST(ProbeDestroy, NullHandleAndCreate) {
  EXPECT_EQ(Probe_Destroy(nullptr), 0);
  EXPECT_EQ(Probe_Get(nullptr, 1, 0, nullptr), 0);
}

// ---- Events ----

struct Recorder {
  std::vector<int> ids;
  std::vector<int> lengths;
  std::string data;
  std::u16string wide_data;
  int64_t count = 0;
  bool retry = false;
  bool retry_twice = false;
  const char* replace_narrow = nullptr;
  const char16_t* replace_wide = nullptr;
  zk_object* destroy_target = nullptr;
};

int ZK_CALL Record(void* context, int id, int count, int64_t* values, int* lengths) {
  auto* r = static_cast<Recorder*>(context);
  r->ids.push_back(id);
  if (r->destroy_target) {
    zk_object* target = r->destroy_target;
    r->destroy_target = nullptr;
    Probe_Destroy(target);
    return 0;
  }
  if (id == PROBE_EVENT_DATA) {
    r->data.assign(Str(values[0]), static_cast<size_t>(lengths[0]));
    r->lengths.push_back(lengths[0]);
    r->count = *reinterpret_cast<int64_t*>(values[1]);
    EXPECT_EQ(lengths[count], 0);
  }
  if (id == PROBE_EVENT_DATA + 10000) {
    r->lengths.push_back(lengths[0]);
    r->wide_data.assign(WStr(values[0]), static_cast<size_t>(lengths[0]));
  }
  if (id == PROBE_EVENT_ENTITY && r->replace_narrow) {
    values[1] = Addr(r->replace_narrow);
    values[2] = 1;
  }
  if (id == PROBE_EVENT_ENTITY + 10000 && r->replace_wide) {
    values[1] = Addr(r->replace_wide);
    values[2] = 2;
  }
  if (r->retry_twice) return ZK_EVENT_RETRY_WIDE;
  if (r->retry && id < 10000) return ZK_EVENT_RETRY_WIDE;
  return 0;
}

TEST(ProbeEvents, ArgumentsAndReferences) {
  Recorder r;
  r.replace_narrow = "&";
  zk_object* object = Probe_Create(Record, &r);
  Probe_Set(object, PROBE_PROP_DATA, 0, Addr("ab\0c"), 4);
  int64_t args[1] = {0};
  ASSERT_EQ(Probe_Do(object, PROBE_METHOD_FIRE, 1, args, nullptr), 0);
  EXPECT_EQ(r.ids, (std::vector<int>{1, 2}));
  EXPECT_EQ(r.data, std::string("ab\0c", 4));
  EXPECT_EQ(r.count, 4);
  EXPECT_STREQ(Str(args[0]), "&/1/4");
  Probe_Destroy(object);
}

TEST(ProbeEvents, Utf16RetryOnceWithNarrowByteCount) {
  Recorder r;
  r.retry = true;
  r.replace_wide = u"\u00e9";
  zk_object* object = Probe_Create(Record, &r);
  Probe_Set(object, PROBE_PROP_DATA, 0, Addr("xyz"), 3);
  int64_t args[1] = {0};
  ASSERT_EQ(Probe_Do(object, PROBE_METHOD_FIRE, 1, args, nullptr), 0);
  EXPECT_EQ(r.ids, (std::vector<int>{1, 10001, 2, 10002}));
  EXPECT_EQ(r.lengths, (std::vector<int>{3, 3}));
  EXPECT_EQ(r.wide_data, u"xyz");
  EXPECT_STREQ(Str(args[0]), "\xe9/2/3");  // converted back to code page 1252
  Probe_Destroy(object);

  Recorder twice;
  twice.retry_twice = true;
  object = Probe_Create(Record, &twice);
  ASSERT_EQ(Probe_Do(object, PROBE_METHOD_FIRE, 1, args, nullptr), 0);
  EXPECT_EQ(twice.ids, (std::vector<int>{1, 10001, 2, 10002}));  // never a third call
  Probe_Destroy(object);
}

TEST(ProbeEvents, Utf16RetryKeepsAnUntouchedReferenceAsItWas) {
  // Bytes that the code page cannot map do not survive a trip through UTF-16.
  Recorder r;
  r.retry = true;
  zk_object* object = Probe_Create(Record, &r);
  int64_t config[2] = {Addr("CodePage=65001"), 0};
  ASSERT_EQ(Probe_Do(object, PROBE_METHOD_CONFIG, 2, config, nullptr), 0);
  ASSERT_EQ(Probe_Set(object, PROBE_PROP_TEXT, 0, Addr("a\xFF"), 0), 0);
  int64_t args[1] = {0};
  ASSERT_EQ(Probe_Do(object, PROBE_METHOD_FIRE, 1, args, nullptr), 0);
  EXPECT_EQ(r.ids, (std::vector<int>{1, 10001, 2, 10002}));
  EXPECT_STREQ(Str(args[0]), "a\xFF/0/0");
  Probe_Destroy(object);
}

TEST(ProbeEvents, DestroyFromInsideAnEventIsDeferred) {
  Recorder r;
  zk_object* object = Probe_Create(Record, &r);
  r.destroy_target = object;
  int64_t args[1] = {0};
  // The object is freed when this call returns; the second event is not raised.
  EXPECT_EQ(Probe_Do(object, PROBE_METHOD_FIRE, 1, args, nullptr), 0);
  EXPECT_EQ(r.ids, (std::vector<int>{1}));
}

}  // namespace
