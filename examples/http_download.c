/* Downloads a URL into a file and shows the progress as it goes.
 * Usage: http_download [url [file]]   (http://127.0.0.1/ into download.out) */
#include <stdio.h>

#include "example.h"
#include "zentrik/http.h"

static int ZK_CALL on_event(void* context, int id, int count, int64_t* values, int* lengths) {
  int* last_percent = context;
  (void)count;
  (void)lengths;
  switch (id) {
    case ZK_HTTP_EVENT_STATUS: /* HTTPVersion, StatusCode, Description */
      printf("%s %d %s\n", zk_text(values[0]), (int)values[1], zk_text(values[2]));
      break;
    case ZK_HTTP_EVENT_REDIRECT: /* Location, Accept by reference (left as it is) */
      printf("redirected to %s\n", zk_text(values[0]));
      break;
    case ZK_HTTP_EVENT_TRANSFER: { /* Direction, BytesTransferred by address, PercentDone, Text */
      int percent = (int)values[2];
      if (values[0] == 1 && percent / 10 != *last_percent / 10) {
        printf("%3d%%  %lld bytes\n", percent, (long long)*(int64_t*)(intptr_t)values[1]);
        *last_percent = percent;
      }
      break;
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  const char* url = arg_or(argc, argv, 1, "http://127.0.0.1/");
  const char* file = arg_or(argc, argv, 2, "download.out");
  int last_percent = -10;
  int64_t args[1];
  int rc;
  zk_object* http = HTTP_Create(on_event, &last_percent);
  if (!http) return 1;

  /* The body goes straight into the file; the call waits at most 30 s without progress. */
  HTTP_Set(http, ZK_HTTP_PROP_LOCAL_FILE, 0, zk_arg(file), 0);
  HTTP_Set(http, ZK_HTTP_PROP_FOLLOW_REDIRECTS, 0, 1, 0);
  HTTP_Set(http, ZK_HTTP_PROP_TIMEOUT, 0, 30, 0);
  args[0] = zk_arg(url);
  rc = HTTP_Do(http, ZK_HTTP_METHOD_GET, 1, args, NULL);
  if (rc != 0)
    printf("download failed: %d %s\n", rc, HTTP_GetLastError(http));
  else
    printf("saved %s as %s\n", url, file);
  HTTP_Destroy(http);
  return rc != 0;
}
