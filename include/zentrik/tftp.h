/*
 * TFTP: transfers one file to or from a trivial file transfer server over UDP. GetFile and
 * PutFile block until the transfer ends; events arrive from inside them.
 */
#ifndef ZENTRIK_TFTP_H_
#define ZENTRIK_TFTP_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(TFTP)
#ifdef __cplusplus
}
#endif

/* Properties. */
#define ZK_TFTP_PROP_IDLE 1 /* boolean, read-only: no transfer runs */
/* text: the local file; empty sends a download only to TransferProgress. Id + 20000 sets
 * and reads the name in UTF-16. */
#define ZK_TFTP_PROP_LOCAL_FILE 2
#define ZK_TFTP_PROP_LOCAL_HOST 3         /* text: the local address of the datagram socket */
#define ZK_TFTP_PROP_MAX_RETRANSMITS 4    /* integer: resends of an unanswered packet (3) */
#define ZK_TFTP_PROP_REMOTE_FILE 5        /* text: the file name sent in the request */
#define ZK_TFTP_PROP_RETRANSMIT_TIMEOUT 6 /* integer: seconds before a resend (5) */
#define ZK_TFTP_PROP_REMOTE_PORT 7        /* integer: the server's request port (69) */
#define ZK_TFTP_PROP_REMOTE_HOST 8        /* text: the server */
#define ZK_TFTP_PROP_TIMEOUT 9            /* integer: seconds without any traffic (60) */

/* Methods. */
#define ZK_TFTP_METHOD_CONFIG 2    /* argument 0 "Name=value" or "Name"; the answer in 1 */
#define ZK_TFTP_METHOD_DO_EVENTS 3 /* dispatches the thread's waiting messages once */
#define ZK_TFTP_METHOD_GET_FILE 4  /* downloads RemoteFile to LocalFile */
#define ZK_TFTP_METHOD_INTERRUPT 5 /* ends a running transfer (from one of its events) */
#define ZK_TFTP_METHOD_PUT_FILE 6  /* uploads LocalFile as RemoteFile */

/* Events. */
#define ZK_TFTP_EVENT_TRANSFER_ENDED 1   /* Direction (int): 1 get, 0 put */
#define ZK_TFTP_EVENT_ERROR 2            /* ErrorCode (int), Description (text) */
#define ZK_TFTP_EVENT_TRANSFER_STARTED 3 /* Direction (int): 1 get, 0 put */
/* Direction (int), BytesTransferred (int64 by address), PercentDone (int, 0 for a get),
 * Data (bytes: a get's received block, empty for a put) */
#define ZK_TFTP_EVENT_TRANSFER_PROGRESS 4

/* Codes of TFTP. */
#define ZK_TFTP_ERR_NOT_ACTIVE 109        /* the transfer was interrupted */
#define ZK_TFTP_ERR_PACKET_TOO_LARGE 122  /* a request or datagram exceeds 532 bytes */
#define ZK_TFTP_ERR_WRONG_RESPONSE 123    /* a get was answered with no DATA packet */
#define ZK_TFTP_ERR_SERVER_ERROR 124      /* the server sent an ERROR packet */
#define ZK_TFTP_ERR_INVALID_RESPONSE 125  /* a put was answered with no matching ACK */
#define ZK_TFTP_ERR_NO_LOCAL_FILE 126     /* a put needs LocalFile */
#define ZK_TFTP_ERR_CANNOT_OPEN_FILE 127  /* LocalFile cannot be opened */
#define ZK_TFTP_ERR_CANNOT_WRITE_FILE 128 /* LocalFile cannot be written */
#define ZK_TFTP_ERR_BUSY 130              /* a transfer is already running */

#endif /* ZENTRIK_TFTP_H_ */
