/*
 * SNPP: sends a page through a paging server (TCP port 444): connects, reads the greeting,
 * logs in with LoginId and gives CallerId when they are set, then sends PAGE, DATA, the
 * message and SEND; Disconnect sends QUIT. Each action blocks until it is done.
 */
#ifndef ZENTRIK_SNPP_H_
#define ZENTRIK_SNPP_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(SNPP)
#ifdef __cplusplus
}
#endif

/* Properties. */
#define ZK_SNPP_PROP_CALLER_ID 1 /* text: sent with CALL after the login */
/* text, write-only: sends the text as a command line and reads its reply */
#define ZK_SNPP_PROP_COMMAND 2
/* boolean: true connects and logs in; false closes at once without QUIT */
#define ZK_SNPP_PROP_CONNECTED 3
/* boolean: take the proxy settings from the system */
#define ZK_SNPP_PROP_FIREWALL_AUTO_DETECT 4
/* integer: proxy type 0-5; also sets FirewallPort */
#define ZK_SNPP_PROP_FIREWALL_TYPE 5
#define ZK_SNPP_PROP_FIREWALL_HOST 6     /* text: proxy host */
#define ZK_SNPP_PROP_FIREWALL_PASSWORD 7 /* text: proxy password */
#define ZK_SNPP_PROP_FIREWALL_PORT 8     /* integer: proxy port */
#define ZK_SNPP_PROP_FIREWALL_USER 9     /* text: proxy user */
#define ZK_SNPP_PROP_IDLE 10             /* boolean, read-only: no action runs */
#define ZK_SNPP_PROP_LAST_REPLY 11       /* text, read-only: the last reply line read */
#define ZK_SNPP_PROP_LOCAL_HOST 12       /* text: the local address to bind */
#define ZK_SNPP_PROP_MESSAGE 13          /* text: the page text */
#define ZK_SNPP_PROP_PAGER_ID 14         /* text: the pager id sent with PAGE */
#define ZK_SNPP_PROP_REMOTE_HOST 15      /* text: the paging server */
#define ZK_SNPP_PROP_REMOTE_PORT 16      /* integer: the server's port (444) */
#define ZK_SNPP_PROP_TIMEOUT 17          /* integer: seconds an action waits (60) */

/* Methods. */
/* argument 0 "Name=value" or "Name" (LoginId: the LOGI argument); the answer in argument 1 */
#define ZK_SNPP_METHOD_CONFIG 2
#define ZK_SNPP_METHOD_CONNECT 3    /* connects, reads the greeting, LOGI and CALL */
#define ZK_SNPP_METHOD_DISCONNECT 4 /* QUIT, then closes */
/* dispatches the thread's waiting messages once; 0 */
#define ZK_SNPP_METHOD_DO_EVENTS 5
#define ZK_SNPP_METHOD_INTERRUPT 6 /* the running wait ends with 301 */
#define ZK_SNPP_METHOD_RESET 7     /* empties the texts; the connection stays */
/* connects first when needed, then PAGE, DATA, the message and SEND */
#define ZK_SNPP_METHOD_SEND_PAGE 8

/* Events. */
/* ConnectionEvent (text), StatusCode (int), Description (text) */
#define ZK_SNPP_EVENT_CONNECTION_STATUS 1
#define ZK_SNPP_EVENT_ERROR 2 /* ErrorCode (int), Description (text) */
/* Direction (int: 0 sent, 1 received, 2 information), Text (text) */
#define ZK_SNPP_EVENT_PROTOCOL_TRACE 3

/* Codes of SNPP. */
/* a refusing reply (its line is the error text), or CR or LF in PagerId, LoginId or CallerId */
#define ZK_SNPP_ERR_PROTOCOL 321
#define ZK_SNPP_ERR_CONNECTION 322  /* the connection failed or broke */
#define ZK_SNPP_ERR_BUSY 323        /* "Busy performing current action." */
#define ZK_SNPP_ERR_NO_PAGER_ID 324 /* "Please specify a PagerId." */

#endif /* ZENTRIK_SNPP_H_ */
