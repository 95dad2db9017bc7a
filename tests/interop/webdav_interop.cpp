// WebDAV against a real WebDAV server: every verb, locks included.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/component_harness.h"
#include "support/test_files.h"
#include "support/webdav_events.h"
#include "zentrik/webdav.h"

namespace zentrik::test {
namespace {

std::string Base() {
  const char* port = std::getenv("ZENTRIK_INTEROP_WEBDAV_PORT");
  return port ? std::string("http://127.0.0.1:") + port : std::string();
}

// Each build works in a collection of its own, so that one's leftovers never meet the other.
#ifdef _WIN32
constexpr char kRoot[] = "/win";
#else
constexpr char kRoot[] = "/host";
#endif

class WebDavInterop : public ::testing::Test {
 protected:
  WebDavInterop() : client(ZK_TEST_ENTRY_POINTS(WebDAV), WebDavTextArg) {
    client.SetInt(ZK_WEBDAV_PROP_TIMEOUT, 20);
  }
  void SetUp() override { ASSERT_FALSE(Base().empty()) << "run through scripts/interop"; }
  static std::string Url(const std::string& path) { return Base() + kRoot + path; }
  int Call(int id, const std::string& path) { return client.CallText(id, Url(path)); }
  int Call2(int id, const std::string& a, const std::string& b) {
    int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(a.c_str())),
                         static_cast<int64_t>(reinterpret_cast<intptr_t>(b.c_str()))};
    int lengths[3] = {0, static_cast<int>(b.size()), 0};
    return WebDAV_Do(client.object(), id, 2, values, lengths);
  }
  std::string Get(int id, int index) {
    const auto* p = reinterpret_cast<const char*>(
        static_cast<intptr_t>(WebDAV_Get(client.object(), id, index, nullptr)));
    return p ? p : "";
  }
  std::string Property(const std::string& name) {
    std::string value;
    client.CallText(ZK_WEBDAV_METHOD_GET_PROPERTY, name, &value);
    return value;
  }

  ComponentHarness client;
};

TEST_F(WebDavInterop, EveryVerbOnACollection) {
  Call(ZK_WEBDAV_METHOD_DELETE_RESOURCE, "/");  // a previous run's collection
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_MAKE_DIRECTORY, "/"), 0) << client.LastError();
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_MAKE_DIRECTORY, "/c/"), 0) << client.LastError();
  EXPECT_NE(Call(ZK_WEBDAV_METHOD_MAKE_DIRECTORY, "/c/"), 0);

  // PUT from a file, GET into memory.
  const std::string upload = TempPath("zentrik_webdav_interop.txt");
  std::ofstream(upload, std::ios::binary) << "hello dav";
  client.SetText(ZK_WEBDAV_PROP_LOCAL_FILE, upload);
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_PUT_RESOURCE, "/c/a.txt"), 0) << client.LastError();
  client.SetText(ZK_WEBDAV_PROP_LOCAL_FILE, "");
  std::remove(upload.c_str());
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_GET_RESOURCE, "/c/a.txt"), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_WEBDAV_PROP_TRANSFERRED_DATA), "hello dav");

  // PROPPATCH a dead property, then read it back.
  const std::string ns = "urn:zentrik";
  ASSERT_EQ(Call2(ZK_WEBDAV_METHOD_ADD_NAMESPACE, "z", ns), 0);
  ASSERT_EQ(Call2(ZK_WEBDAV_METHOD_SET_PROPERTY, "color", "red &amp; blue"), 0);
  ASSERT_EQ(WebDAV_Set(client.object(), ZK_WEBDAV_PROP_PROPERTY_NAMESPACE_URI, 0,
                       static_cast<int64_t>(reinterpret_cast<intptr_t>(ns.c_str())), 0),
            0);
  ASSERT_EQ(WebDAV_Set(client.object(), ZK_WEBDAV_PROP_PROPERTY_OPERATION, 0, 1, 0), 0);
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_PATCH_PROPERTIES, "/c/a.txt"), 0) << client.LastError();
  ASSERT_EQ(client.GetInt(ZK_WEBDAV_PROP_PROPERTY_COUNT), 1);
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_PROPERTY_STATUS, 0), "OK");

  client.SetInt(ZK_WEBDAV_PROP_DEPTH, 1);
  ASSERT_EQ(Call2(ZK_WEBDAV_METHOD_ADD_NAMESPACE, "z", ns), 0);
  ASSERT_EQ(Call2(ZK_WEBDAV_METHOD_SET_PROPERTY, "color", ""), 0);
  ASSERT_EQ(WebDAV_Set(client.object(), ZK_WEBDAV_PROP_PROPERTY_NAMESPACE_URI, 0,
                       static_cast<int64_t>(reinterpret_cast<intptr_t>(ns.c_str())), 0),
            0);
  client.events().clear();
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_FIND_PROPERTIES, "/c/a.txt"), 0) << client.LastError();
  EXPECT_EQ(Property("color"), "red &amp; blue");
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_PROPERTY_NAMESPACE_URI, 0), ns);
  EXPECT_EQ(client.Count(ZK_WEBDAV_EVENT_RESOURCE_PROPERTIES), 1);

  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_FIND_PROPERTY_NAMES, "/c/a.txt"), 0) << client.LastError();
  std::string names;
  for (int i = 0; i < client.GetInt(ZK_WEBDAV_PROP_PROPERTY_COUNT); ++i)
    names += Get(ZK_WEBDAV_PROP_PROPERTY_NAME, i) + " ";
  EXPECT_NE(names.find("color "), std::string::npos) << names;
  EXPECT_NE(names.find("getcontentlength "), std::string::npos) << names;

  // The collection and its member.
  client.SetInt(ZK_WEBDAV_PROP_DEPTH, 2);
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_LIST_DIRECTORY, "/c/"), 0) << client.LastError();
  ASSERT_EQ(client.GetInt(ZK_WEBDAV_PROP_RESOURCE_COUNT), 2);
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_RESOURCE_URI, 0), std::string(kRoot) + "/c/");
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_RESOURCE_URI, 1), std::string(kRoot) + "/c/a.txt");
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_RESOURCE_CONTENT_LENGTH, 1), "9");
  EXPECT_EQ(client.Count(ZK_WEBDAV_EVENT_DIR_LIST), 2);

  // A lock, its refresh, and a write that must name it.
  client.SetInt(ZK_WEBDAV_PROP_DEPTH, 1);
  client.SetText(ZK_WEBDAV_PROP_LOCK_SCOPE, "exclusive");
  client.SetText(ZK_WEBDAV_PROP_LOCK_OWNER, "zentrik & co");
  client.SetInt(ZK_WEBDAV_PROP_LOCK_TIMEOUT, 600);
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_LOCK_RESOURCE, "/c/a.txt"), 0) << client.LastError();
  const std::string token = client.GetText(ZK_WEBDAV_PROP_LOCK_TOKEN);
  EXPECT_FALSE(token.empty());
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCK_SCOPE), "DAV:exclusive");
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCK_TYPE), "DAV:write");
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCK_OWNER), "zentrik & co");
  EXPECT_EQ(client.GetInt(ZK_WEBDAV_PROP_LOCK_TIMEOUT), 600);
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_LOCK_RESOURCE, "/c/a.txt"), 0) << client.LastError();
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCK_TOKEN), token);

  const std::string again = TempPath("zentrik_webdav_interop2.txt");
  std::ofstream(again, std::ios::binary) << "locked write";
  client.SetText(ZK_WEBDAV_PROP_LOCAL_FILE, again);
  EXPECT_EQ(Call(ZK_WEBDAV_METHOD_PUT_RESOURCE, "/c/a.txt"), 151);
  EXPECT_NE(client.GetText(ZK_WEBDAV_PROP_STATUS_LINE).find("423"), std::string::npos);
  client.SetText(ZK_WEBDAV_PROP_OTHER_HEADERS, "If: (<" + token + ">)\r\n");
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_PUT_RESOURCE, "/c/a.txt"), 0) << client.LastError();
  client.SetText(ZK_WEBDAV_PROP_OTHER_HEADERS, "");
  client.SetText(ZK_WEBDAV_PROP_LOCAL_FILE, "");
  std::remove(again.c_str());

  // The lock goes; COPY and MOVE then carry no If header.
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_UNLOCK_RESOURCE, "/c/a.txt"), 0) << client.LastError();
  client.SetText(ZK_WEBDAV_PROP_LOCK_TOKEN, "");
  client.SetInt(ZK_WEBDAV_PROP_DEPTH, 3);
  ASSERT_EQ(Call2(ZK_WEBDAV_METHOD_COPY_RESOURCE, Url("/c/a.txt"), Url("/c/b.txt")), 0)
      << client.LastError();
  ASSERT_EQ(Call2(ZK_WEBDAV_METHOD_MOVE_RESOURCE, Url("/c/b.txt"), Url("/c/d.txt")), 0)
      << client.LastError();
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_GET_RESOURCE, "/c/d.txt"), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_WEBDAV_PROP_TRANSFERRED_DATA), "locked write");
  EXPECT_EQ(Call(ZK_WEBDAV_METHOD_GET_RESOURCE, "/c/b.txt"), 151);

  // A plain file answers POST with its contents.
  ASSERT_EQ(Call2(ZK_WEBDAV_METHOD_POST_TO_RESOURCE, Url("/c/d.txt"), "data"), 0)
      << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_WEBDAV_PROP_TRANSFERRED_DATA), "locked write");

  // A lock on a name that does not exist yet.
  client.SetInt(ZK_WEBDAV_PROP_DEPTH, 1);
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_LOCK_RESOURCE, "/c/new.txt"), 0) << client.LastError();
  EXPECT_FALSE(client.GetText(ZK_WEBDAV_PROP_LOCK_TOKEN).empty());
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_UNLOCK_RESOURCE, "/c/new.txt"), 0) << client.LastError();

  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_DELETE_RESOURCE, "/c/"), 0) << client.LastError();
  EXPECT_EQ(Call(ZK_WEBDAV_METHOD_GET_RESOURCE, "/c/a.txt"), 151);
}

}  // namespace
}  // namespace zentrik::test
