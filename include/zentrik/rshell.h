/*
 * Rshell: runs one command on a remote host over the rsh protocol (local and remote
 * user name, sent from a reserved local port) and raises its standard output and standard
 * error as events while the thread's messages are pumped.
 */
#ifndef ZENTRIK_RSHELL_H_
#define ZENTRIK_RSHELL_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(Rshell)

/* Properties (X_Get / X_Set). */
/* Integer, read only: the bytes that the last send call accepted (0 after a failed send or a
 * close). */
#define ZK_RSHELL_PROP_BYTES_SENT 1
/* Text: the command; setting it runs the command (as Execute) and returns its result; an empty text
 * cancels the running command. */
#define ZK_RSHELL_PROP_COMMAND 2
/* Boolean: the command's connection is open; writing false closes it, writing true does nothing. */
#define ZK_RSHELL_PROP_CONNECTED 3
/* Boolean, read only: no command connection is open. */
#define ZK_RSHELL_PROP_FINISHED 4
/* Bytes: the end-of-line sequence at which standard output is cut into Stdout events (default LF).
 */
#define ZK_RSHELL_PROP_EOL 5
/* Bytes: the same for standard error (default LF). */
#define ZK_RSHELL_PROP_STDERR_EOL 6
/* Text, read only: the server's message after a refusal (a non-zero status byte). */
#define ZK_RSHELL_PROP_SERVER_ERROR_TEXT 7
/* Boolean: take a SOCKS firewall from the user's Internet Settings. */
#define ZK_RSHELL_PROP_FIREWALL_AUTO_DETECT 8
/* Integer: 0 none, 1 HTTP CONNECT tunnel, 2 SOCKS4, 3 SOCKS5, 4 HTTP tunnel with NTLM, 5 HTTP
 * tunnel with Negotiate; setting it also sets FirewallPort to the type's default. */
#define ZK_RSHELL_PROP_FIREWALL_TYPE 9
/* Text: the firewall's host name or address; read back as a dotted address. */
#define ZK_RSHELL_PROP_FIREWALL_HOST 10
/* Text: the password for the firewall (at most 255 characters are kept). */
#define ZK_RSHELL_PROP_FIREWALL_PASSWORD 11
/* Integer: the firewall's port. */
#define ZK_RSHELL_PROP_FIREWALL_PORT 12
/* Text: the user name for the firewall (at most 255 characters are kept). */
#define ZK_RSHELL_PROP_FIREWALL_USER 13
/* Text: the local address to bind. */
#define ZK_RSHELL_PROP_LOCAL_HOST 14
/* Integer: the local port; 0 searches a reserved port, which then stays set. */
#define ZK_RSHELL_PROP_LOCAL_PORT 15
/* Text: the local user name, the first field of the request. */
#define ZK_RSHELL_PROP_LOCAL_USER 16
/* Text: the server. */
#define ZK_RSHELL_PROP_REMOTE_HOST 17
/* Integer: the server's port. */
#define ZK_RSHELL_PROP_REMOTE_PORT 18
/* Text: the remote user name, the second field; setting it also sets LocalUser when that is empty.
 */
#define ZK_RSHELL_PROP_REMOTE_USER 19
/* Bytes, read only: the standard error collected under the MaxStderr setting. */
#define ZK_RSHELL_PROP_STDERR_TEXT 20
/* Bytes, write only: sends the bytes to the command's standard input. */
#define ZK_RSHELL_PROP_STDIN 21
/* Bytes, read only: the standard output collected under the MaxStdout setting. */
#define ZK_RSHELL_PROP_STDOUT_TEXT 22
/* Integer: seconds a blocking step may take (default 60). */
#define ZK_RSHELL_PROP_TIMEOUT 23

/* Methods (X_Do). */
/* Config(setting, answer): reads ("Name") or sets ("Name=value") a setting: MaxStdout, MaxStderr,
 * EnableStderr, StderrPort and the connection's settings. */
#define ZK_RSHELL_METHOD_CONFIG 2
/* Disconnect(): ends the running command and closes its connections. */
#define ZK_RSHELL_METHOD_DISCONNECT 3
/* DoEvents(): dispatches waiting socket messages once. */
#define ZK_RSHELL_METHOD_DO_EVENTS 4
/* Execute(command): starts the command; its output follows as events. */
#define ZK_RSHELL_METHOD_EXECUTE 5
/* Interrupt(): the same as Disconnect. */
#define ZK_RSHELL_METHOD_INTERRUPT 6
/* Send(bytes): sends the bytes to the command's standard input. */
#define ZK_RSHELL_METHOD_SEND 7

/* Events. */
/* Connected(code, description): the connection to the server is up, or failed. */
#define ZK_RSHELL_EVENT_CONNECTED 1
/* ConnectionStatus(event, code, description): progress of the connection. */
#define ZK_RSHELL_EVENT_CONNECTION_STATUS 2
/* Disconnected(code, description): the server closed the connection; the command has ended. */
#define ZK_RSHELL_EVENT_DISCONNECTED 3
/* Error(code, description): a failure outside a call, or the fallback to an unreserved port. */
#define ZK_RSHELL_EVENT_ERROR 4
/* Stderr(data, line complete): a line or piece of standard error; its end is one zero byte of
 * length 1. */
#define ZK_RSHELL_EVENT_STDERR 5
/* Stdout(data, line complete): a line or piece of standard output. */
#define ZK_RSHELL_EVENT_STDOUT 6

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_RSHELL_H_ */
