/*
 * RCP: copies one file between the local machine and a remote host with the remote-copy
 * protocol, run as a remote command over rexec (port 512) or rsh (port 514). Download and
 * Upload block, pumping the thread's messages, until the copy has ended; a copy that the
 * server refuses, that ends early or whose local file cannot be written never returns 0.
 */
#ifndef ZENTRIK_RCP_H_
#define ZENTRIK_RCP_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(RCP)

/* Properties (X_Get / X_Set). */
/* Text: the permission digits of an uploaded file (default "0600"; the first four
 * characters are kept). */
#define ZK_RCP_PROP_FILE_MODE 1
/* Boolean: take a SOCKS firewall from the user's Internet Settings. */
#define ZK_RCP_PROP_FIREWALL_AUTO_DETECT 2
/* Integer: 0 none, 1 HTTP CONNECT tunnel, 2 SOCKS4, 3 SOCKS5, 4 HTTP tunnel with NTLM,
 * 5 HTTP tunnel with Negotiate; setting it also sets FirewallPort to the type's default. */
#define ZK_RCP_PROP_FIREWALL_TYPE 3
/* Text: the firewall's host name or address; read back as a dotted address. */
#define ZK_RCP_PROP_FIREWALL_HOST 4
/* Text: the password for the firewall (at most 255 characters are kept). */
#define ZK_RCP_PROP_FIREWALL_PASSWORD 5
/* Integer: the firewall's port. */
#define ZK_RCP_PROP_FIREWALL_PORT 6
/* Text: the user name for the firewall (at most 255 characters are kept). */
#define ZK_RCP_PROP_FIREWALL_USER 7
/* Boolean, read only: no copy is running. */
#define ZK_RCP_PROP_IDLE 8
/* Text: the local file that a download writes (created or truncated) or an upload reads. */
#define ZK_RCP_PROP_LOCAL_FILE 9
/* Text: the local address to bind. */
#define ZK_RCP_PROP_LOCAL_HOST 10
/* Integer: the local port; 0 searches a reserved port, which then stays set. */
#define ZK_RCP_PROP_LOCAL_PORT 11
/* Text: the second field of the request (the rexec password). */
#define ZK_RCP_PROP_PASSWORD 12
/* Integer: 0 rexec (sets RemotePort 512), 1 rsh (sets RemotePort 514). */
#define ZK_RCP_PROP_PROTOCOL 13
/* Text: the remote file; it reaches the server's shell as one plain word. */
#define ZK_RCP_PROP_REMOTE_FILE 14
/* Text: the server. */
#define ZK_RCP_PROP_REMOTE_HOST 15
/* Integer: the server's port (default 512). */
#define ZK_RCP_PROP_REMOTE_PORT 16
/* Integer: seconds a blocking step may take (default 60). */
#define ZK_RCP_PROP_TIMEOUT 17
/* Text: the first field of the request (the user name); under rsh also the second. */
#define ZK_RCP_PROP_USER 18

/* Methods (X_Do). */
/* Config(setting, answer): reads ("Name") or sets ("Name=value") a setting: MaxStdout,
 * MaxStderr, EnableStderr, StderrPort and the connection's settings. */
#define ZK_RCP_METHOD_CONFIG 2
/* DoEvents(): dispatches waiting socket messages once. */
#define ZK_RCP_METHOD_DO_EVENTS 3
/* Download(): copies RemoteFile into LocalFile. */
#define ZK_RCP_METHOD_DOWNLOAD 4
/* Interrupt(): ends a running copy, which then fails. */
#define ZK_RCP_METHOD_INTERRUPT 5
/* Upload(): copies LocalFile to RemoteFile. */
#define ZK_RCP_METHOD_UPLOAD 6

/* Events. */
/* Connected(code, description): the connection to the server is up, or failed. */
#define ZK_RCP_EVENT_CONNECTED 1
/* ConnectionStatus(event, code, description): progress of the connection. */
#define ZK_RCP_EVENT_CONNECTION_STATUS 2
/* Disconnected(code, description): the connection has ended. */
#define ZK_RCP_EVENT_DISCONNECTED 3
/* Error(code, description): a failure outside a call, or the fallback to an unreserved
 * port. */
#define ZK_RCP_EVENT_ERROR 4
/* Progress(percent): 0 when the file data starts, 100 once the copy has succeeded. */
#define ZK_RCP_EVENT_PROGRESS 5

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_RCP_H_ */
