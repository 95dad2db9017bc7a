/*
 * Cuts raw header text into fields and reads or rewrites those fields by zero-based index.
 * NextHeaderField is tried one step at a time on separate texts, while the indexed functions work
 * on a whole header block. The setters edit the caller's string in place, so an assertion in those
 * tests depends on the edits before it. The last test covers parameter values, comment stripping
 * and encoded words decoded into a separate string.
 */
#include <gtest/gtest.h>

#include <string>

#include "mime/header_field.h"
#include "mime/header_field_list.h"
#include "mime/parameter_value.h"

namespace zentrik::mime {
namespace {

TEST(HeaderFields, CutsFieldsIntoNameValueAndParameters) {
  struct Case {
    std::string text;
    std::string name, value, parameters;
    std::string rest;
  };
  const Case cases[] = {
      {"Content-Type: text/plain; charset=us-ascii\r\nX: y", "Content-Type", "text/plain",
       "charset=us-ascii\r", "X: y"},
      {"Content-Type: text/plain;\r\n\tcharset=x\r\nNext: y", "Content-Type", "text/plain",
       "charset=x\r", "Next: y"},
      {"A: b;\r\nC: d", "A", "b", "", "C: d"},
      {" lead: x", "", "lead: x", "", ""},
      {"Subject: caf\xE9 cr\xE8me\r\n", "Subject", "caf\xE9 cr\xE8me", "", ""},  // 8-bit is text
      {"A: b", "A", "b", "", ""},  // the value ends with the text: nothing is read behind it
      {"A: b;c\n\x10more\nD: e", "A", "b", "c\n\x10more", "D: e"},
  };
  for (const auto& c : cases) {
    auto f = NextHeaderField(c.text);
    // A failed match has to end the test here, because the result is dereferenced on the next
    // lines.
    ASSERT_TRUE(f) << c.text;
    EXPECT_EQ(f->name, c.name) << c.text;
    EXPECT_EQ(f->value, c.value) << c.text;
    EXPECT_EQ(f->parameters, c.parameters) << c.text;
    // The next offset counts from the start of the text and may equal its length but not pass it,
    // since substr would throw. For "A: b" it is 4 and the rest is empty.
    EXPECT_EQ(std::string_view(c.text).substr(f->next), c.rest) << c.text;
  }
  EXPECT_FALSE(NextHeaderField(""));
  EXPECT_FALSE(NextHeaderField("no colon here"));
  EXPECT_FALSE(NextHeaderField("Empty:"));
}

TEST(HeaderFields, ReadsFieldsByIndex) {
  const std::string headers =
      "Content-Type: text/plain; charset=x\r\nSubject: hello\r\n world\r\nX-Tab: a\tb\r\n";
  EXPECT_EQ(HeaderFieldCount(headers), 3);
  EXPECT_EQ(HeaderFieldName(headers, 1), "Subject");
  // Unlike NextHeaderField, the indexed read keeps the parameters with the value, and the carriage
  // return before the line feed stays too.
  EXPECT_EQ(HeaderFieldValue(headers, 0), "text/plain; charset=x\r");
  // Folding and tabs join with a blank, never with an invented ";".
  EXPECT_EQ(HeaderFieldValue(headers, 1), "hello world\r");
  EXPECT_EQ(HeaderFieldValue(headers, 2), "a b\r");
  EXPECT_EQ(HeaderFieldName(headers, 3), "");
  EXPECT_EQ(HeaderFieldValue(headers, -1), "");
}

TEST(HeaderFields, RewritesFieldsByIndex) {
  std::string h = "Content-Type: text/plain; charset=x\r\nSubject: a\r\n b\r\nTo: z\r\n";
  // Just the text before the semicolon is replaced, so "; charset=x" survives the change.
  ASSERT_EQ(SetHeaderFieldValue(h, 0, "text/html"), 0);
  EXPECT_EQ(h, "Content-Type: text/html; charset=x\r\nSubject: a\r\n b\r\nTo: z\r\n");
  ASSERT_EQ(SetHeaderFieldValue(h, 1, "new"), 0);  // the continuation is part of the value
  EXPECT_EQ(h, "Content-Type: text/html; charset=x\r\nSubject: new\r\nTo: z\r\n");
  ASSERT_EQ(SetHeaderFieldName(h, 2, "Cc"), 0);
  EXPECT_EQ(h, "Content-Type: text/html; charset=x\r\nSubject: new\r\nCc: z\r\n");
  // A value can never add header lines.
  ASSERT_EQ(SetHeaderFieldValue(h, 1, "x\r\nBcc: evil\r\n"), 0);
  EXPECT_EQ(HeaderFieldCount(h), 3);
  EXPECT_EQ(HeaderFieldValue(h, 1), "x  Bcc: evil");
  EXPECT_EQ(SetHeaderFieldValue(h, 3, "x"), kInvalidHeaderIndex);
  EXPECT_EQ(SetHeaderFieldName(h, -1, "x"), kInvalidHeaderIndex);
}

TEST(HeaderFields, SetsTheFieldCount) {
  std::string h = "A: b\r\n";
  ASSERT_EQ(SetHeaderFieldCount(h, 3), 0);
  EXPECT_EQ(h, "A: b\r\n:\r\n:\r\n");
  // A negative count changes nothing, while a smaller one cuts fields from the end.
  SetHeaderFieldCount(h, -2);
  EXPECT_EQ(h, "A: b\r\n:\r\n:\r\n");
  SetHeaderFieldCount(h, 1);
  EXPECT_EQ(h, "A: b\r\n");
  SetHeaderFieldCount(h, 0);
  EXPECT_EQ(h, "");
}

TEST(HeaderFields, ParameterValues) {
  EXPECT_EQ(ExtractParameterValue("\"a\r\n b\"; x=y"), "a b");
  EXPECT_EQ(ExtractParameterValue("\"open to the end"), "open to the end");
  EXPECT_EQ(ExtractParameterValue("plain;name=x"), "plain");
  EXPECT_EQ(ExtractParameterValue("v\xE9t\xE9 x"), "v\xE9t\xE9");
  // A closed comment leaves the blanks on both sides, hence two in the result; an open one
  // swallows the rest.
  EXPECT_EQ(StripComments(" a (comment) b (open"), "a  b");
  std::string out;
  ASSERT_EQ(DecodeWordsInto(out, "=?x?Q?a_b?= c"), 0);
  EXPECT_EQ(out, "a b c");
}

}  // namespace
}  // namespace zentrik::mime
