/* Lists the messages of a mailbox: logs in, selects the mailbox and fetches a summary of
 * every message, which arrives one MessageInfo event at a time.
 * Usage: imap [server [port [user [password [mailbox]]]]]   (127.0.0.1, 143, INBOX) */
#include <stdio.h>

#include "example.h"
#include "zentrik/imap.h"

static int ZK_CALL on_event(void* context, int id, int count, int64_t* values, int* lengths) {
  (void)context;
  (void)count;
  (void)lengths;
  /* MessageId, Subject, MessageDate, From, Flags, Size */
  if (id == ZK_IMAP_EVENT_MESSAGE_INFO)
    printf("%4s  %-30s  %-40s  %d bytes\n", zk_text(values[0]), zk_text(values[3]),
           zk_text(values[1]), (int)values[5]);
  return 0;
}

int main(int argc, char** argv) {
  int rc;
  zk_object* imap = IMAP_Create(on_event, NULL);
  if (!imap) return 1;

  IMAP_Set(imap, ZK_IMAP_PROP_MAIL_SERVER, 0, zk_arg(arg_or(argc, argv, 1, "127.0.0.1")), 0);
  IMAP_Set(imap, ZK_IMAP_PROP_MAIL_PORT, 0, atoi(arg_or(argc, argv, 2, "143")), 0);
  IMAP_Set(imap, ZK_IMAP_PROP_USER, 0, zk_arg(arg_or(argc, argv, 3, "")), 0);
  IMAP_Set(imap, ZK_IMAP_PROP_PASSWORD, 0, zk_arg(arg_or(argc, argv, 4, "")), 0);
  IMAP_Set(imap, ZK_IMAP_PROP_MAILBOX, 0, zk_arg(arg_or(argc, argv, 5, "INBOX")), 0);
  IMAP_Set(imap, ZK_IMAP_PROP_TIMEOUT, 0, 20, 0);

  /* Each call waits for the server's answer; the first of them stops the chain on failure. */
  rc = IMAP_Do(imap, ZK_IMAP_METHOD_CONNECT, 0, NULL, NULL);
  if (rc == 0) rc = IMAP_Do(imap, ZK_IMAP_METHOD_SELECT_MAILBOX, 0, NULL, NULL);
  if (rc == 0) {
    int messages = (int)IMAP_Get(imap, ZK_IMAP_PROP_MESSAGE_COUNT, 0, NULL);
    printf("%d messages\n", messages);
    if (messages > 0) {
      IMAP_Set(imap, ZK_IMAP_PROP_MESSAGE_SET, 0, zk_arg("1:*"), 0);
      rc = IMAP_Do(imap, ZK_IMAP_METHOD_FETCH_MESSAGE_INFO, 0, NULL, NULL);
    }
  }
  if (rc == 0) rc = IMAP_Do(imap, ZK_IMAP_METHOD_DISCONNECT, 0, NULL, NULL);
  if (rc != 0) printf("IMAP failed: %d %s\n", rc, IMAP_GetLastError(imap));
  IMAP_Destroy(imap);
  return rc != 0;
}
