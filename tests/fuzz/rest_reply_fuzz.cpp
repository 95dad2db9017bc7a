// A hostile REST server: the first byte chooses the reply's content type and the engine's
// settings, the rest is the reply body. The document is then walked through every read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hostile_server.h"
#include "http/rest/rest_engine.h"

namespace {

// Reads the document through the engine's path, child, attribute and namespace accessors, once for
// each path. The entry point builds an HTTP reply around the input, serves it from a loopback
// server, fetches it and then calls this walk, whatever the fetch returned.
void Walk(zentrik::RestEngine& rest) {
  for (const char* path : {"/", "/[1]", "/json", "/json/[1]/[2]", "/a/b", "..", "/[1]/[1]/.."}) {
    rest.SetXPath(path);
    rest.ElementName();
    rest.ElementNamespace();
    rest.ElementPrefix();
    rest.ElementText();
    rest.ParentName();
    rest.SubTree();
    rest.CurrentPath();
    const int children = rest.ChildCount();
    // Runs from -1 to the count itself, so 2 children give -1, 0, 1 and 2: indexes outside the
    // range are tried too. The cap of 64 bounds the time.
    for (int i = -1; i <= children && i < 64; ++i) {
      rest.ChildName(i);
      rest.ChildNamespace(i);
      rest.ChildPrefix(i);
      rest.ChildText(i);
    }
    const int attrs = rest.AttrCount();
    for (int i = -1; i <= attrs && i < 64; ++i) {
      rest.AttrName(i);
      rest.AttrNamespace(i);
      rest.AttrPrefix(i);
      rest.AttrValue(i);
    }
    const int namespaces = rest.NamespaceCount();
    for (int i = -1; i <= namespaces && i < 64; ++i) {
      rest.NamespacePrefix(i);
      rest.NamespaceUri(i);
    }
    std::string value;
    rest.AttrMethod("id", &value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input has no options byte, and size - 1 would wrap.
  if (size == 0) return 0;
  const uint8_t options = data[0];
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  const char* types[] = {"text/xml", "application/json", "text/plain", "application/xml+json"};
  // The length is that of the real body, so the hostile part is the content, not the framing.
  const std::string reply = std::string("HTTP/1.1 200 OK\r\nContent-Type: ") + types[options & 3] +
                            "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                            body;
  zentrik::fuzz::HostileServer server(reply);
  zentrik::RestEngine rest;
  rest.SetTimeout(5);
  rest.SetBuildDom((options & 4) == 0);
  rest.SetValidate((options & 8) == 0);
  // Bit 0 also helps to choose the content type: options 17 gives application/json with
  // "/json/error", 18 gives text/plain with "/a/b".
  if (options & 16) rest.error_path = (options & 1) ? "/json/error" : "/a/b";
  if (options & 32) rest.max_transferred_data = 7;
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
  rest.GetDocument(url);
  Walk(rest);
  return 0;
}
