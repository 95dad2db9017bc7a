/*
 * FTP: a file transfer client. Every method that talks to the server blocks until its
 * exchange ends (within Timeout) and logs on first when the connection is down; events arrive
 * from inside the call.
 */
#ifndef ZENTRIK_FTP_H_
#define ZENTRIK_FTP_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(FTP)
#ifdef __cplusplus
}
#endif

/* Properties. */
#define ZK_FTP_PROP_ACCOUNT 1   /* text: sent with ACCT at logon when not empty */
#define ZK_FTP_PROP_COMMAND 2   /* text, write-only: sends it as a command line at once */
#define ZK_FTP_PROP_CONNECTED 3 /* boolean: true connects and reads the greeting; false closes */
#define ZK_FTP_PROP_DIR_ENTRY_COUNT 4     /* integer, read-only: entries of the last listing */
#define ZK_FTP_PROP_DIR_ENTRY_LINE 5      /* text, indexed: the listing line of an entry */
#define ZK_FTP_PROP_DIR_ENTRY_FILE_NAME 6 /* text, indexed: the file name of an entry */
#define ZK_FTP_PROP_DIR_ENTRY_FILE_SIZE 7 /* int64 by address, indexed: the size of an entry */
#define ZK_FTP_PROP_DIR_ENTRY_FILE_TIME 8 /* text, indexed: the time text of an entry */
#define ZK_FTP_PROP_DIR_ENTRY_IS_DIR 9    /* boolean, indexed: the entry is a directory */
#define ZK_FTP_PROP_FILE_EXISTS 10 /* boolean, read-only: a name listing of RemoteFile finds it */
#define ZK_FTP_PROP_FILE_SIZE 11   /* int64 by address, read-only: SIZE of RemoteFile */
#define ZK_FTP_PROP_FILE_TIME 12   /* text, read-only: MDTM of RemoteFile */
#define ZK_FTP_PROP_FIREWALL_AUTO_DETECT 13 /* boolean: take the system's proxy settings */
#define ZK_FTP_PROP_FIREWALL_TYPE 14        /* integer: 0 none, 1 to 5 the proxy kinds */
#define ZK_FTP_PROP_FIREWALL_HOST 15        /* text: the proxy host */
#define ZK_FTP_PROP_FIREWALL_PASSWORD 16    /* text: the proxy password */
#define ZK_FTP_PROP_FIREWALL_PORT 17        /* integer: the proxy port */
#define ZK_FTP_PROP_FIREWALL_USER 18        /* text: the proxy user */
#define ZK_FTP_PROP_IDLE 19                 /* boolean, read-only: no action runs */
#define ZK_FTP_PROP_LAST_REPLY 20           /* text, read-only: the last reply line of the server */
/* text: the local file of transfers; empty sends downloads to TransferProgress. Id + 20000
 * sets and reads the name in UTF-16. */
#define ZK_FTP_PROP_LOCAL_FILE 21
#define ZK_FTP_PROP_LOCAL_HOST 22    /* text: the local address */
#define ZK_FTP_PROP_OVERWRITE 23     /* boolean: a download may replace an existing LocalFile */
#define ZK_FTP_PROP_PASSIVE 24       /* boolean: passive data connections (true) */
#define ZK_FTP_PROP_PASSWORD 25      /* text: sent with PASS at logon when not empty */
#define ZK_FTP_PROP_REMOTE_FILE 26   /* text: the remote file of transfers and listings */
#define ZK_FTP_PROP_REMOTE_HOST 27   /* text: the server */
#define ZK_FTP_PROP_REMOTE_PATH 28   /* text: read asks PWD; write changes directory */
#define ZK_FTP_PROP_REMOTE_PORT 29   /* integer: the server's port (21) */
#define ZK_FTP_PROP_START_BYTE 30    /* text: decimal offset where the next transfer starts */
#define ZK_FTP_PROP_TIMEOUT 31       /* integer: seconds a blocking call may wait (60) */
#define ZK_FTP_PROP_TRANSFER_MODE 32 /* integer: 0 default, 1 ASCII, 2 binary */
#define ZK_FTP_PROP_USER 33          /* text: sent with USER at logon when not empty */

/* Methods. */
#define ZK_FTP_METHOD_ABORT 2                /* aborts the running transfer (ABOR) */
#define ZK_FTP_METHOD_APPEND 3               /* appends LocalFile to RemoteFile (APPE) */
#define ZK_FTP_METHOD_CONFIG 4               /* argument 0 "Name=value" or "Name"; answer in 1 */
#define ZK_FTP_METHOD_DELETE_FILE 5          /* argument 0: the remote file to delete */
#define ZK_FTP_METHOD_DO_EVENTS 6            /* dispatches the thread's waiting messages once */
#define ZK_FTP_METHOD_DOWNLOAD 7             /* RemoteFile to LocalFile or to TransferProgress */
#define ZK_FTP_METHOD_INTERRUPT 8            /* ends the running wait with 301 */
#define ZK_FTP_METHOD_LIST_DIRECTORY 9       /* name listing of RemoteFile into the entries */
#define ZK_FTP_METHOD_LIST_DIRECTORY_LONG 10 /* detailed listing of RemoteFile */
#define ZK_FTP_METHOD_LOGOFF 11              /* QUIT and close */
#define ZK_FTP_METHOD_LOGON 12               /* connects when needed and logs on */
#define ZK_FTP_METHOD_MAKE_DIRECTORY 13      /* argument 0: the directory to make */
#define ZK_FTP_METHOD_REMOVE_DIRECTORY 14    /* argument 0: the directory to remove */
#define ZK_FTP_METHOD_RENAME_FILE 15         /* argument 0: the new name of RemoteFile */
#define ZK_FTP_METHOD_STORE_UNIQUE 18        /* uploads LocalFile under a name the server picks */
#define ZK_FTP_METHOD_UPLOAD 19              /* uploads LocalFile to RemoteFile (STOR) */

/* Events. */
/* ConnectionStatus (text), StatusCode (int), Description (text) */
#define ZK_FTP_EVENT_CONNECTION_STATUS 1
/* Line (text), FileName (text), IsDir (bool), FileSize (int64 by address), FileTime (text) */
#define ZK_FTP_EVENT_DIRECTORY_ENTRY 2
#define ZK_FTP_EVENT_TRANSFER_ENDED 3 /* Direction (int): 0 upload, 1 download or listing */
#define ZK_FTP_EVENT_ERROR 4          /* ErrorCode (int), Description (text) */
/* Direction (int): 0 sent, 1 received, 2 information; Line (text, PASS without argument) */
#define ZK_FTP_EVENT_PROTOCOL_TRACE 5
#define ZK_FTP_EVENT_TRANSFER_STARTED 6 /* Direction (int): 0 upload, 1 download or listing */
/* Direction (int), BytesTransferred (int64 by address), PercentDone (int), Data (bytes:
 * received data for downloads to the application, else empty) */
#define ZK_FTP_EVENT_TRANSFER_PROGRESS 7

/* Codes of FTP. */
#define ZK_FTP_ERR_PROTOCOL 141       /* refused (text: the reply line), or a protocol fault */
#define ZK_FTP_ERR_CONNECT 142        /* connect or disconnect failure (Error event) */
#define ZK_FTP_ERR_BUSY 143           /* an action is already running */
#define ZK_FTP_ERR_LOCAL_READ 144     /* the local file of an upload cannot be read */
#define ZK_FTP_ERR_LOCAL_FILE 145     /* no LocalFile, or it cannot be opened */
#define ZK_FTP_ERR_NO_REMOTE_FILE 146 /* an upload needs RemoteFile */
#define ZK_FTP_ERR_FILE_EXISTS 148    /* LocalFile exists and Overwrite is false */
#define ZK_FTP_ERR_BAD_INDEX 280      /* CheckIndex: no such directory entry */
#define ZK_FTP_ERR_INVALID_INDEX 432  /* read of a directory entry that does not exist */

#endif /* ZENTRIK_FTP_H_ */
