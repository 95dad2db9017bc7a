/*
 * RUDadere: a TCP server. It listens on a local port, asks the application before it takes a
 * client, and exchanges data, lines and files with every client, each addressed by its
 * connection id (1 and up; ids are reused once a connection is gone).
 *
 * Per-connection properties take the connection id as the index argument of RUDadere_Get and
 * RUDadere_Set. With Timeout 0 (the default) sends start and return; with a nonzero Timeout they
 * wait until the socket has taken everything. Events are raised while the application's message
 * loop, DoEvents or a waiting call of any object on the same thread runs.
 *
 * Config settings of the server, besides the socket settings every network component has:
 *   MaxConnections      the number of connection slots, rounded up to a prime (1021 by
 *                       default); fixed once Listening has been set
 *   InBufferSize, OutBufferSize   socket buffer sizes for new connections
 *   ClientSocketHandle[id], ConnectionUID[id]   read only: a connection's socket handle and
 *                       its unique number (0 for an id without a connection)
 *   BindExclusively     the listening port may not be shared (True)
 *   ConnectionList      read only: the ids of the connections, separated by blanks
 *   TcpNoDelay          no send delay on new connections (False)
 */
#ifndef ZENTRIK_RUDADERE_H_
#define ZENTRIK_RUDADERE_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(RUDadere)

#ifdef __cplusplus
}
#endif

/* Properties. "By id" marks the per-connection ones. */
#define ZK_RUDADERE_PROP_CONNECTION_BACKLOG 1 /* integer: backlog of listen (0x7FFFFFFF) */
#define ZK_RUDADERE_PROP_CONNECTION_COUNT 2   /* integer, read: clients connected now */
#define ZK_RUDADERE_PROP_ACCEPT_DATA 3        /* boolean, by id: received data is delivered */
#define ZK_RUDADERE_PROP_BYTES_SENT 4         /* integer, by id, read: bytes the last send took */
#define ZK_RUDADERE_PROP_CONNECTED 5          /* boolean, by id: writing false disconnects */
#define ZK_RUDADERE_PROP_CONNECTION_ID 6      /* text, by id, read: the id, or empty when gone */
#define ZK_RUDADERE_PROP_OUTGOING_DATA 7      /* bytes, by id, write: sends the bytes */
#define ZK_RUDADERE_PROP_EOL 8                /* bytes, by id: end-of-line sequence of DataIn */
#define ZK_RUDADERE_PROP_LOCAL_ADDRESS 9      /* text, by id, read: local address of the socket */
#define ZK_RUDADERE_PROP_MAX_LINE_LENGTH 10   /* integer, by id: receive buffer size (<= 65536) */
#define ZK_RUDADERE_PROP_REMOTE_HOST 11       /* text, by id, read: the client's address */
#define ZK_RUDADERE_PROP_REMOTE_PORT 12       /* integer, by id, read: the client's port */
#define ZK_RUDADERE_PROP_LINE_MODE 13         /* boolean, by id: lines end at any CR or LF */
#define ZK_RUDADERE_PROP_TIMEOUT 14           /* integer, by id: seconds; 0 = do not wait */
#define ZK_RUDADERE_PROP_DEFAULT_EOL 15       /* bytes: EOL given to every new connection */
#define ZK_RUDADERE_PROP_DEFAULT_MAX_LINE_LENGTH                                           \
  16                                          /* integer: MaxLineLength of new ones (2048) \
                                               */
#define ZK_RUDADERE_PROP_DEFAULT_LINE_MODE 17 /* integer: nonzero puts new ones in LineMode */
#define ZK_RUDADERE_PROP_DEFAULT_TIMEOUT 18   /* integer: Timeout in seconds of new ones */
#define ZK_RUDADERE_PROP_KEEP_ALIVE 19        /* boolean: TCP keep-alive for new connections */
#define ZK_RUDADERE_PROP_LINGER 20            /* boolean: linger on close for new connections */
#define ZK_RUDADERE_PROP_LISTENING 21         /* boolean: writing true opens the listener */
#define ZK_RUDADERE_PROP_LOCAL_HOST 22        /* text: local address to listen on */
#define ZK_RUDADERE_PROP_LOCAL_PORT 23        /* integer: port to listen on; 0 = any, read back */

/* Methods. */
#define ZK_RUDADERE_METHOD_CONFIG 2 /* arg 0: "Name=value" or "Name"; arg 1 receives the answer */
#define ZK_RUDADERE_METHOD_DISCONNECT 3 /* arg 0: connection id; closes that connection */
#define ZK_RUDADERE_METHOD_DO_EVENTS 4  /* dispatches pending messages and advances file sends */
#define ZK_RUDADERE_METHOD_INTERRUPT 5  /* arg 0: connection id; ends that connection's wait */
#define ZK_RUDADERE_METHOD_SEND 6       /* arg 0: connection id; arg 1: bytes (length at index 1) */
#define ZK_RUDADERE_METHOD_SEND_FILE 7  /* arg 0: connection id; arg 1: name of the file to send */
#define ZK_RUDADERE_METHOD_SEND_LINE 8  /* arg 0: connection id; arg 1: text, sent with CR LF */
#define ZK_RUDADERE_METHOD_SHUTDOWN 9   /* stops listening and disconnects every client */

/* Events. */
#define ZK_RUDADERE_EVENT_CONNECTED 1 /* ConnectionId, StatusCode, Description */
#define ZK_RUDADERE_EVENT_CONNECTION_REQUEST                                                 \
  2                                       /* Address, Port, Accept (by reference; 0 refuses) \
                                           */
#define ZK_RUDADERE_EVENT_DATA_IN 3       /* ConnectionId, Text (bytes), EOL (1 = whole line) */
#define ZK_RUDADERE_EVENT_DISCONNECTED 4  /* ConnectionId, StatusCode, Description */
#define ZK_RUDADERE_EVENT_ERROR 5         /* ErrorCode, Description */
#define ZK_RUDADERE_EVENT_READY_TO_SEND 6 /* ConnectionId: the socket takes data again */

#endif /* ZENTRIK_RUDADERE_H_ */
