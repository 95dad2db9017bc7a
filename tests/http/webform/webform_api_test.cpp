// WebForm through its public header, against a scripted web server.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "http/form_server.h"
#include "support/component_harness.h"
#include "support/http_events.h"
#include "zentrik/webform.h"

namespace zentrik::test {
namespace {

// Drives the WebForm component through its exported functions and compares the requests it sends
// with exact expected text. A test queues the scripted replies with Serve, fills properties and
// variables, submits, and then inspects the recorded requests by index, in the order they were
// sent. One component instance serves the whole test, so its variables, encoding and URL carry
// over from one submit to the next, and several tests depend on that. Replies are used up in
// order, so their number has to match the requests the submits cause, redirects and authentication
// rounds included.
class WebFormTest : public ::testing::Test {
 protected:
  WebFormTest() : form(ZK_TEST_ENTRY_POINTS(WebForm), HttpTextArg) {
    // Set before every test, so the defaults test below cannot check the timeout's own default.
    form.SetInt(ZK_WEBFORM_PROP_TIMEOUT, 10);
  }
  int AddVar(const std::string& name, const std::string& value) {
    // Text arguments travel as pointers widened to 64 bits, so both strings must stay alive until
    // WebForm_Do returns. With a length of 0 the component finds the end of each text itself.
    int64_t values[2] = {reinterpret_cast<intptr_t>(name.c_str()),
                         reinterpret_cast<intptr_t>(value.c_str())};
    int lengths[2] = {0, 0};
    return WebForm_Do(form.object(), ZK_WEBFORM_METHOD_ADD_FORM_VAR, 2, values, lengths);
  }
  std::string IndexedText(int id, int index) {
    // The result is an integer that holds a pointer. It is copied into a string at once, and even
    // an index outside the list must answer a real empty text, because a string cannot be built
    // from null.
    return reinterpret_cast<const char*>(
        static_cast<intptr_t>(WebForm_Get(form.object(), id, index, nullptr)));
  }
  int SetIndexedText(int id, int index, const std::string& text) {
    return WebForm_Set(form.object(), id, index, reinterpret_cast<intptr_t>(text.c_str()), 0);
  }
  int SubmitTo(const std::string& path) {
    // The URL stays in the component, so a plain Submit afterwards goes to the same place unless a
    // redirect has moved it on.
    return form.CallText(ZK_WEBFORM_METHOD_SUBMIT_TO, server.Url(path));
  }
  // The boundary that the last multipart submit announced.
  std::string Boundary() {
    const std::string type = form.GetText(ZK_WEBFORM_PROP_CONTENT_TYPE);
    const std::string prefix = "multipart/form-data; boundary=\"";
    // Only EXPECT works here, since gtest's ASSERT macros need a function that returns void.
    EXPECT_EQ(type.substr(0, prefix.size()), prefix);
    EXPECT_EQ(type.back(), '"');
    // Cuts off the prefix and the closing quote: the prefix has 31 characters, so a header of 51
    // leaves 51 - 31 - 1 = 19 for the boundary.
    return type.substr(prefix.size(), type.size() - prefix.size() - 1);
  }

  // Declared before the component, so it is destroyed after it and outlives any connection the
  // component holds.
  FormServer server;
  ComponentHarness form;
};

TEST_F(WebFormTest, StartsWithItsDefaultsAndKeepsTheVariableList) {
  EXPECT_EQ(form.GetInt(ZK_WEBFORM_PROP_ENCODING), 0);
  EXPECT_EQ(form.GetText(ZK_WEBFORM_PROP_CONTENT_TYPE), "application/x-www-form-urlencoded");
  EXPECT_EQ(form.GetInt(ZK_WEBFORM_PROP_FORM_VAR_COUNT), 0);
  EXPECT_EQ(form.GetInt(ZK_WEBFORM_PROP_IDLE), 1);
  // This property answers with a pointer to a 64-bit value rather than the value itself, hence the
  // second cast.
  EXPECT_EQ(*reinterpret_cast<int64_t*>(static_cast<intptr_t>(
                WebForm_Get(form.object(), ZK_WEBFORM_PROP_TRANSFERRED_DATA_LIMIT, 0, nullptr))),
            65536);
  EXPECT_EQ(form.GetInt(ZK_WEBFORM_PROP_PROXY_PORT), 80);
  // Idle is read-only, and a write is refused with -1.
  EXPECT_EQ(form.SetInt(ZK_WEBFORM_PROP_IDLE, 0), -1);
  EXPECT_EQ(form.Call(1), 0);

  // Encodings: the low 8 bits are kept; 0 to 2 choose the Content-Type, others leave it.
  const struct {
    // The order of the rows matters. 258 is 0x102, whose low 8 bits give 2, and that clears the
    // type. 7 is stored but changes nothing, so its row expects the type that the row for 0 has
    // just set.
    int value, stored;
    const char* type;
  } encodings[] = {{1, 1, "multipart/form-data"},
                   {258, 2, ""},
                   {0, 0, "application/x-www-form-urlencoded"},
                   {7, 7, "application/x-www-form-urlencoded"}};
  for (const auto& e : encodings) {
    EXPECT_EQ(form.SetInt(ZK_WEBFORM_PROP_ENCODING, e.value), 0);
    EXPECT_EQ(form.GetInt(ZK_WEBFORM_PROP_ENCODING), e.stored) << e.value;
    EXPECT_EQ(form.GetText(ZK_WEBFORM_PROP_CONTENT_TYPE), e.type) << e.value;
  }

  // CheckIndex reports a bad index as 280, while reading or writing through the same index gives
  // 432.
  EXPECT_EQ(WebForm_CheckIndex(form.object(), ZK_WEBFORM_PROP_FORM_VAR_VALUE, 0), 280);
  // Raising the count appends entries with empty names and values, which can then be written by
  // index.
  EXPECT_EQ(form.SetInt(ZK_WEBFORM_PROP_FORM_VAR_COUNT, 3), 0);
  EXPECT_EQ(form.GetInt(ZK_WEBFORM_PROP_FORM_VAR_COUNT), 3);
  EXPECT_EQ(IndexedText(ZK_WEBFORM_PROP_FORM_VAR_NAME, 2), "");
  EXPECT_EQ(SetIndexedText(ZK_WEBFORM_PROP_FORM_VAR_NAME, 0, "first"), 0);
  EXPECT_EQ(SetIndexedText(ZK_WEBFORM_PROP_FORM_VAR_VALUE, 0, "one"), 0);
  EXPECT_EQ(form.SetInt(ZK_WEBFORM_PROP_FORM_VAR_COUNT, 1), 0);
  // A negative count is accepted but ignored: the next AddVar brings the count to 2, with "first"
  // still at index 0.
  EXPECT_EQ(form.SetInt(ZK_WEBFORM_PROP_FORM_VAR_COUNT, -1), 0);
  ASSERT_EQ(AddVar("second", "two"), 0);
  EXPECT_EQ(form.GetInt(ZK_WEBFORM_PROP_FORM_VAR_COUNT), 2);
  EXPECT_EQ(IndexedText(ZK_WEBFORM_PROP_FORM_VAR_NAME, 0), "first");
  EXPECT_EQ(IndexedText(ZK_WEBFORM_PROP_FORM_VAR_VALUE, 1), "two");
  EXPECT_EQ(WebForm_CheckIndex(form.object(), ZK_WEBFORM_PROP_FORM_VAR_NAME, 1), 0);
  EXPECT_EQ(WebForm_CheckIndex(form.object(), ZK_WEBFORM_PROP_FORM_VAR_NAME, 2), 280);

  // Outside the list: a read answers empty with 432; a write returns 432 and leaves the
  // last error code alone.
  EXPECT_EQ(IndexedText(ZK_WEBFORM_PROP_FORM_VAR_NAME, 2), "");
  EXPECT_EQ(form.LastErrorCode(), 432);
  EXPECT_EQ(form.LastError(), "Invalid form variable index (out of range).");
  // A successful set puts the last error code back to 0, so the check after the failed write can
  // tell that the write left it alone.
  EXPECT_EQ(form.SetText(ZK_WEBFORM_PROP_FROM, "me"), 0);
  EXPECT_EQ(SetIndexedText(ZK_WEBFORM_PROP_FORM_VAR_VALUE, -1, "x"), 432);
  EXPECT_EQ(form.LastErrorCode(), 0);
  EXPECT_EQ(form.LastError(), "Invalid form variable index (out of range).");

  EXPECT_EQ(form.Call(ZK_WEBFORM_METHOD_RESET), 0);
  EXPECT_EQ(form.GetInt(ZK_WEBFORM_PROP_FORM_VAR_COUNT), 0);
}

TEST_F(WebFormTest, UrlEncodedBodyEscapesEveryByteButTheSafeOnes) {
  server.Serve({OkReply(), OkReply()});
  ASSERT_EQ(AddVar("a", "1"), 0);
  ASSERT_EQ(AddVar("b", "x y"), 0);
  ASSERT_EQ(AddVar("c d", "a b&c=d"), 0);
  // Of these bytes * @ - . _ stay as they are, and ~ + / become %7E %2B %2F. The byte E9 is
  // escaped as the single byte it is, and a space becomes %20, not a plus sign.
  ASSERT_EQ(AddVar("e", "~\xE9*@-._+/"), 0);
  // The UTF-16 form takes its texts in UTF-16.
  int64_t wide[2] = {reinterpret_cast<intptr_t>(u"w"), reinterpret_cast<intptr_t>(u"x&y")};
  int lengths[2] = {0, 0};
  // Adding ZK_WIDE to the method id selects the UTF-16 form. The pair joins the same list as the
  // others and comes out last, as w=x%26y.
  ASSERT_EQ(WebForm_Do(form.object(), ZK_WIDE + ZK_WEBFORM_METHOD_ADD_FORM_VAR, 2, wide, lengths),
            0);
  ASSERT_EQ(SubmitTo("/form"), 0) << form.LastError();
  // The application's own Content-Type goes with the url-encoded body.
  ASSERT_EQ(form.SetText(ZK_WEBFORM_PROP_CONTENT_TYPE, "text/plain"), 0);
  // Submitting does not use up the variables, so the second body must equal the first.
  ASSERT_EQ(form.Call(ZK_WEBFORM_METHOD_SUBMIT), 0) << form.LastError();
  EXPECT_EQ(server.peer.Finish(), "");
  ASSERT_EQ(server.requests.size(), 2u);
  const std::string body = "a=1&b=x%20y&c%20d=a%20b%26c%3Dd&e=%7E%E9*@-._%2B%2F&w=x%26y";
  EXPECT_EQ(server.Body(0), body);
  EXPECT_EQ(server.Head(0).substr(0, 21), "POST /form HTTP/1.1\r\n");
  // The line breaks on both sides make the whole header line match, so an added parameter would
  // fail the check.
  EXPECT_NE(server.Head(0).find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"),
            std::string::npos);
  EXPECT_EQ(server.Body(1), body);
  EXPECT_NE(server.Head(1).find("\r\nContent-Type: text/plain\r\n"), std::string::npos);
  EXPECT_EQ(form.GetBytes(ZK_WEBFORM_PROP_TRANSFERRED_DATA), "done");
}

TEST_F(WebFormTest, MultipartBodiesHaveAtLeastTwoPartsAndSafeNames) {
  server.Serve({OkReply(), OkReply(), OkReply()});
  ASSERT_EQ(form.SetInt(ZK_WEBFORM_PROP_ENCODING, 1), 0);

  // No variables: two empty parts.
  ASSERT_EQ(SubmitTo("/m"), 0) << form.LastError();
  std::string b = Boundary();
  // The boundary itself begins with two dashes, so a delimiter line in the body starts with four.
  EXPECT_EQ(b.substr(0, 10), "--boundary");
  // An empty part is a delimiter line, the blank line that ends its headers, no data, and the line
  // break that belongs to the next delimiter.
  EXPECT_EQ(server.Body(0), "--" + b + "\r\n\r\n\r\n--" + b + "\r\n\r\n\r\n--" + b + "--\r\n");

  // One variable, its value with a line break and the boundary kept as they are; a quote or
  // line break in the name cannot forge a parameter or a header.
  const std::string value = "line 1\r\n--" + b + "\r\nend";
  ASSERT_EQ(AddVar("x\"; filename=\"a\r\nX-Forged: 1", value), 0);
  ASSERT_EQ(form.Call(ZK_WEBFORM_METHOD_SUBMIT), 0) << form.LastError();
  const std::string b1 = Boundary();
  // The value just sent contains the old boundary, so reusing it would have split the part in the
  // middle of its data.
  EXPECT_NE(b1, b);
  // One variable gives one real part, and an empty part follows it to make two. In the name only
  // the quote, CR and LF are escaped; the semicolon, colon and spaces pass unchanged.
  EXPECT_EQ(server.Body(1),
            "--" + b1 +
                "\r\nContent-Disposition: form-data; name=\"x%22; filename=%22a%0D%0AX-Forged: "
                "1\"\r\n\r\n" +
                value + "\r\n--" + b1 + "\r\n\r\n\r\n--" + b1 + "--\r\n");

  // Two variables: no filler part.
  ASSERT_EQ(form.SetInt(ZK_WEBFORM_PROP_FORM_VAR_COUNT, 0), 0);
  ASSERT_EQ(AddVar("a", "1"), 0);
  ASSERT_EQ(AddVar("b", ""), 0);
  ASSERT_EQ(form.Call(ZK_WEBFORM_METHOD_SUBMIT), 0) << form.LastError();
  const std::string b2 = Boundary();
  EXPECT_EQ(server.Body(2), "--" + b2 + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1" +
                                "\r\n--" + b2 +
                                "\r\nContent-Disposition: form-data; name=\"b\"\r\n\r\n" +
                                "\r\n--" + b2 + "--\r\n");
  EXPECT_NE(
      server.Head(2).find("\r\nContent-Type: multipart/form-data; boundary=\"" + b2 + "\"\r\n"),
      std::string::npos);
  EXPECT_EQ(server.peer.Finish(), "");
}

TEST_F(WebFormTest, QueryStringsStartFromTheApplicationsUrl) {
  server.Serve({OkReply(), OkReply(), OkReply(), OkReply()});
  ASSERT_EQ(form.SetInt(ZK_WEBFORM_PROP_ENCODING, 2), 0);
  ASSERT_EQ(form.SetText(ZK_WEBFORM_PROP_URL, server.Url("/q")), 0);
  // Without variables the question mark is still added, so the request asks for "/q?".
  ASSERT_EQ(form.Call(ZK_WEBFORM_METHOD_SUBMIT), 0) << form.LastError();
  ASSERT_EQ(AddVar("a", "1"), 0);
  ASSERT_EQ(AddVar("b", "x y"), 0);
  ASSERT_EQ(form.Call(ZK_WEBFORM_METHOD_SUBMIT), 0) << form.LastError();
  // The property shows the URL with its query, yet the next submit must build on "/q" as the
  // application set it.
  EXPECT_EQ(form.GetText(ZK_WEBFORM_PROP_URL), server.Url("/q?a=1&b=x%20y"));
  // A second submit replaces the pairs rather than adding another query.
  ASSERT_EQ(form.Call(ZK_WEBFORM_METHOD_SUBMIT), 0) << form.LastError();
  // An existing query is continued with "&".
  ASSERT_EQ(SubmitTo("/q?page=2"), 0) << form.LastError();
  EXPECT_EQ(server.peer.Finish(), "");
  ASSERT_EQ(server.requests.size(), 4u);
  EXPECT_EQ(server.Head(0).substr(0, 17), "GET /q? HTTP/1.1\r");
  // The compared 28 characters run up to the carriage return, so anything appended to the query
  // would show.
  EXPECT_EQ(server.Head(1).substr(0, 28), "GET /q?a=1&b=x%20y HTTP/1.1\r");
  EXPECT_EQ(server.Head(2).substr(0, 28), "GET /q?a=1&b=x%20y HTTP/1.1\r");
  EXPECT_EQ(server.Head(3).substr(0, 35), "GET /q?page=2&a=1&b=x%20y HTTP/1.1\r");
  EXPECT_EQ(server.Head(1).find("Content-Type"), std::string::npos);
}

TEST_F(WebFormTest, AnUnknownEncodingSendsNothing) {
  // Nothing listens at port 1: any attempt to send would fail.
  ASSERT_EQ(form.SetInt(ZK_WEBFORM_PROP_ENCODING, 3), 0);
  ASSERT_EQ(AddVar("a", "1"), 0);
  // The answer is 0 although no request goes out; an attempt to connect would have given an error.
  EXPECT_EQ(form.CallText(ZK_WEBFORM_METHOD_SUBMIT_TO, "http://127.0.0.1:1/x"), 0);
  EXPECT_EQ(form.GetText(ZK_WEBFORM_PROP_CONTENT_TYPE), "application/x-www-form-urlencoded");
}

TEST_F(WebFormTest, ActionsFromInsideASubmit) {
  server.Serve({OkReply(), OkReply()});
  ASSERT_EQ(AddVar("a", "1"), 0);
  const std::string url = server.Url("/busy");
  int submit = -1, submit_to = -1, reset = -1, idle = -1, count = -1;
  std::string url_inside;
  form.OnEvent([&](const Event& e) {
    // The -1 in submit marks the first status event, so the nested calls are made once.
    if (e.id != ZK_WEBFORM_EVENT_STATUS || submit != -1) return;
    idle = form.GetInt(ZK_WEBFORM_PROP_IDLE);
    submit = form.Call(ZK_WEBFORM_METHOD_SUBMIT);
    // A refused SubmitTo must leave the running submit's URL in place, which the next line reads
    // back.
    submit_to = form.CallText(ZK_WEBFORM_METHOD_SUBMIT_TO, "http://127.0.0.1:1/other");
    url_inside = form.GetText(ZK_WEBFORM_PROP_URL);
    reset = form.Call(ZK_WEBFORM_METHOD_RESET);
    count = form.GetInt(ZK_WEBFORM_PROP_FORM_VAR_COUNT);
  });
  ASSERT_EQ(form.CallText(ZK_WEBFORM_METHOD_SUBMIT_TO, url), 0) << form.LastError();
  EXPECT_EQ(idle, 0);
  EXPECT_EQ(submit, 143);
  EXPECT_EQ(submit_to, 143);
  EXPECT_EQ(url_inside, url);
  // Reset still empties the variables while the HTTP reset refuses.
  EXPECT_EQ(reset, 143);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(form.GetInt(ZK_WEBFORM_PROP_IDLE), 1);

  // An interrupt from inside the submit ends it with 301, never with success.
  form.OnEvent([&](const Event& e) {
    if (e.id == ZK_WEBFORM_EVENT_STATUS) form.Call(ZK_WEBFORM_METHOD_INTERRUPT);
  });
  EXPECT_EQ(form.CallText(ZK_WEBFORM_METHOD_SUBMIT_TO, url), 301);
  // The result is not checked, because an interrupted exchange need not run through the script.
  server.peer.Finish();
}

TEST_F(WebFormTest, EverySubmitHasItsOwnRedirectBudget) {
  const auto redirect = [](const std::string& to) {
    return "HTTP/1.1 302 Found\r\nLocation: " + to + "\r\nContent-Length: 0\r\n\r\n";
  };
  server.Serve({redirect("/b"), OkReply(), redirect("/c"), OkReply()});
  // One redirect is allowed and each submit meets one, so a count carried over from the first
  // submit would make the second fail.
  ASSERT_EQ(form.CallText(ZK_WEBFORM_METHOD_CONFIG, "MaxRedirectAttempts=1"), 0);
  ASSERT_EQ(form.SetInt(ZK_WEBFORM_PROP_FOLLOW_REDIRECTS, 1), 0);
  ASSERT_EQ(AddVar("a", "1"), 0);
  ASSERT_EQ(SubmitTo("/a"), 0) << form.LastError();
  // The next submit goes to where the last one was sent on, and may follow one redirect too.
  ASSERT_EQ(form.Call(ZK_WEBFORM_METHOD_SUBMIT), 0) << form.LastError();
  EXPECT_EQ(server.peer.Finish(), "");
  ASSERT_EQ(server.requests.size(), 4u);
  // The trailing space ends the target, so "/b " matches only the whole path. The method is left
  // out of the comparison.
  const char* targets[] = {"/a ", "/b ", "/b ", "/c "};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NE(server.Head(i).substr(0, 12).find(targets[i]), std::string::npos) << server.Head(i);
}

TEST_F(WebFormTest, EverySubmitStartsADigestHandshakeAfresh) {
  // Each submit takes a challenge and then a success, so the second must again start with a
  // request that gets challenged.
  server.Serve({DigestChallenge(), OkReply(), DigestChallenge(), OkReply()});
  ASSERT_EQ(form.SetInt(ZK_WEBFORM_PROP_AUTH_SCHEME, 1), 0);
  ASSERT_EQ(form.SetText(ZK_WEBFORM_PROP_USER, "u"), 0);
  ASSERT_EQ(form.SetText(ZK_WEBFORM_PROP_PASSWORD, "p"), 0);
  ASSERT_EQ(AddVar("a", "1"), 0);
  ASSERT_EQ(form.CallText(ZK_WEBFORM_METHOD_SUBMIT_TO, server.Url("/d")), 0) << form.LastError();
  ASSERT_EQ(form.Call(ZK_WEBFORM_METHOD_SUBMIT), 0) << form.LastError();
  EXPECT_EQ(server.peer.Finish(), "");
  server.ExpectTwoHandshakes("a=1");
}

}  // namespace
}  // namespace zentrik::test
