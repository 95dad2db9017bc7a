/* The Zentrik demo: a tiny web server made with RUDadere serves a JSON document on
 * 127.0.0.1, and the JSON component fetches it and prints values from it. Both objects live
 * on this one thread: the server's events run while the JSON request waits for its reply. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "example.h"
#include "zentrik/json.h"
#include "zentrik/rudadere.h"
#include "zentrik/zentrik.h"

static const char document[] =
    "{\"library\": \"Zentrik\", \"components\": 44,"
    " \"protocols\": [\"HTTP\", \"SMTP\", \"FTP\", \"DNS\"]}";

/* The server answers every request head (a DataIn that ends at the blank line) with the
 * document; the client closes the connection once it has read Content-Length bytes. */
static int ZK_CALL on_server_event(void* context, int id, int count, int64_t* values,
                                   int* lengths) {
  zk_object* server = *(zk_object**)context;
  char reply[512];
  int length;
  (void)count;
  (void)lengths;
  if (id != ZK_RUDADERE_EVENT_DATA_IN || values[2] == 0) return 0;
  length = sprintf(reply,
                   "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                   "Content-Length: %u\r\nConnection: close\r\n\r\n%s",
                   (unsigned)strlen(document), document);
  RUDadere_Set(server, ZK_RUDADERE_PROP_OUTGOING_DATA, (int)values[0], zk_arg(reply), length);
  return 0;
}

static const char* json_text(zk_object* json, const char* path) {
  JSON_Set(json, ZK_JSON_PROP_X_PATH, 0, zk_arg(path), 0);
  return zk_text(JSON_Get(json, ZK_JSON_PROP_X_TEXT, 0, NULL));
}

int main(void) {
  zk_object* server = NULL;
  zk_object* json;
  char url[64];
  int64_t args[1];
  int i, n, rc;

  server = RUDadere_Create(on_server_event, &server);
  json = JSON_Create(NULL, NULL);
  if (!server || !json) return 1;
  printf("%s\n", zk_text(JSON_Get(json, ZK_ID_VERSION, 0, NULL)));

  /* Listen on a port the system chooses, then read it back. */
  RUDadere_Set(server, ZK_RUDADERE_PROP_LOCAL_HOST, 0, zk_arg("127.0.0.1"), 0);
  RUDadere_Set(server, ZK_RUDADERE_PROP_LOCAL_PORT, 0, 0, 0);
  RUDadere_Set(server, ZK_RUDADERE_PROP_DEFAULT_EOL, 0, zk_arg("\r\n\r\n"), 4);
  if (RUDadere_Set(server, ZK_RUDADERE_PROP_LISTENING, 0, 1, 0) != 0) {
    printf("listen failed: %s\n", RUDadere_GetLastError(server));
    return 1;
  }
  sprintf(url, "http://127.0.0.1:%d/info.json",
          (int)RUDadere_Get(server, ZK_RUDADERE_PROP_LOCAL_PORT, 0, NULL));
  printf("serving %s\n", url);

  JSON_Set(json, ZK_JSON_PROP_TIMEOUT, 0, 10, 0);
  args[0] = zk_arg(url);
  rc = JSON_Do(json, ZK_JSON_METHOD_GET, 1, args, NULL);
  if (rc != 0) {
    printf("get failed: %d %s\n", rc, JSON_GetLastError(json));
  } else {
    printf("library    = %s\n", json_text(json, "/json/library"));
    printf("components = %s\n", json_text(json, "/json/components"));
    json_text(json, "/json/protocols");
    n = (int)JSON_Get(json, ZK_JSON_PROP_X_CHILD_COUNT, 0, NULL);
    for (i = 0; i < n; ++i)
      printf("protocol %d = %s\n", i + 1,
             zk_text(JSON_Get(json, ZK_JSON_PROP_X_CHILD_TEXT, i, NULL)));
  }
  JSON_Destroy(json);
  RUDadere_Destroy(server);
  return rc != 0;
}
