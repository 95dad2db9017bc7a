// The file name an upload announces for a local path.
#include <gtest/gtest.h>

#include <string>

#include "http/webupload/webupload_engine.h"

namespace zentrik {
namespace {

TEST(UploadBaseName, CutsAtTheLastSeparatorOfEitherKind) {
  const struct {
    const char* path;
    unsigned code_page;
    const char* base;
  } cases[] = {
      {"D:\\data\\report.pdf", 1252, "report.pdf"},
      {"D:\\data/sub\\a.txt", 1252, "a.txt"},
      {"upload/b.bin", 1252, "b.bin"},
      {"c.txt", 1252, "c.txt"},
      {"dir\\", 1252, ""},
      {"", 1252, ""},
      // 0x95 0x5C is one character in code page 932; elsewhere 0x5C is a backslash.
      {"C:\\\x95\\name.txt", 932, "\x95\\name.txt"},
      {"C:\\\x95\\name.txt", 1252, "name.txt"},
      {"C:\\a\x95", 932, "a\x95"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(UploadBaseName(c.path, c.code_page)), c.base) << c.path;
}

}  // namespace
}  // namespace zentrik
