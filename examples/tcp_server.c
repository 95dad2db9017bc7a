/* A line echo server: every line a client sends comes back prefixed with "echo: ". A client
 * that sends "bye" is disconnected, and the server stops when its client has gone.
 * Usage: tcp_server [port [address]]   (7000 on 127.0.0.1) */
#include <stdio.h>
#include <string.h>

#include "example.h"
#include "zentrik/rudadere.h"

struct server {
  zk_object* object;
  int stop;
};

static int ZK_CALL on_event(void* context, int id, int count, int64_t* values, int* lengths) {
  struct server* s = context;
  char reply[600];
  (void)count;
  switch (id) {
    case ZK_RUDADERE_EVENT_CONNECTION_REQUEST: /* Address, Port, Accept by reference */
      printf("client %s:%d asks to connect\n", zk_text(values[0]), (int)values[1]);
      values[2] = 1;
      break;
    case ZK_RUDADERE_EVENT_DATA_IN: { /* ConnectionId, Text (bytes), EOL */
      int connection = (int)values[0];
      int n = lengths[1] < 512 ? lengths[1] : 512;
      const char* line = zk_text(values[1]);
      if (n == 3 && memcmp(line, "bye", 3) == 0) {
        RUDadere_Set(s->object, ZK_RUDADERE_PROP_CONNECTED, connection, 0, 0);
        break;
      }
      n = sprintf(reply, "echo: %.*s\r\n", n, line);
      /* Writing OutgoingData sends bytes to the connection given as the index. */
      if (RUDadere_Set(s->object, ZK_RUDADERE_PROP_OUTGOING_DATA, connection, zk_arg(reply), n))
        printf("send failed: %s\n", RUDadere_GetLastError(s->object));
      break;
    }
    case ZK_RUDADERE_EVENT_DISCONNECTED: /* ConnectionId, StatusCode, Description */
      printf("connection %d closed (%d)\n", (int)values[0], (int)values[1]);
      s->stop = 1;
      break;
  }
  return 0;
}

int main(int argc, char** argv) {
  struct server s = {NULL, 0};
  int port = atoi(arg_or(argc, argv, 1, "7000"));

  s.object = RUDadere_Create(on_event, &s);
  if (!s.object) return 1;
  RUDadere_Set(s.object, ZK_RUDADERE_PROP_LOCAL_HOST, 0, zk_arg(arg_or(argc, argv, 2, "127.0.0.1")),
               0);
  RUDadere_Set(s.object, ZK_RUDADERE_PROP_LOCAL_PORT, 0, port, 0);
  /* DataIn then carries one line at a time, without its line end. */
  RUDadere_Set(s.object, ZK_RUDADERE_PROP_DEFAULT_EOL, 0, zk_arg("\r\n"), 2);
  if (RUDadere_Set(s.object, ZK_RUDADERE_PROP_LISTENING, 0, 1, 0) != 0) {
    printf("listen failed: %s\n", RUDadere_GetLastError(s.object));
    RUDadere_Destroy(s.object);
    return 1;
  }
  printf("listening on port %d\n",
         (int)RUDadere_Get(s.object, ZK_RUDADERE_PROP_LOCAL_PORT, 0, NULL));
  fflush(stdout);
  /* Events arrive while the thread pumps messages; DoEvents is the loop of a console program. */
  while (!s.stop) RUDadere_Do(s.object, ZK_RUDADERE_METHOD_DO_EVENTS, 0, NULL, NULL);
  RUDadere_Destroy(s.object);
  return 0;
}
