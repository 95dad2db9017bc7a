/*
 * RUViza: one TCP client connection. It connects to a host and port, directly or through a
 * firewall (proxy), sends bytes, lines and files, and raises an event for every piece of
 * received data, for the connection's progress and for errors.
 *
 * With Timeout 0 (the default) every operation is started and its outcome reported by
 * events, which arrive whenever the thread's messages are pumped (the application's own
 * message loop, or DoEvents). With a nonzero Timeout, connect, disconnect and the sends wait
 * until they are done, and GetLine reads one line synchronously.
 */
#ifndef ZENTRIK_RUVIZA_H_
#define ZENTRIK_RUVIZA_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(RUViza)

/* Properties (X_Get / X_Set). */
/* Boolean: received data is delivered through DataIn; while off it stays buffered. */
#define ZK_RUVIZA_PROP_ACCEPT_DATA 1
/* Integer, read only: the bytes sent by the running or last SendFile, else by the last send. */
#define ZK_RUVIZA_PROP_BYTES_SENT 2
/* Boolean: reads true once connected (past any firewall); writing true connects, false
 * closes. */
#define ZK_RUVIZA_PROP_CONNECTED 3
/* Bytes, write only: sends the bytes, like the Send method; reading gives 0. */
#define ZK_RUVIZA_PROP_OUTGOING_DATA 4
/* Bytes: the end-of-line sequence at which received data is cut into lines; empty for none. */
#define ZK_RUVIZA_PROP_EOL 5
/* Boolean: take a SOCKS firewall from the user's Internet Settings. */
#define ZK_RUVIZA_PROP_FIREWALL_AUTO_DETECT 6
/* Integer: 0 none, 1 HTTP CONNECT tunnel, 2 SOCKS4, 3 SOCKS5, 4 HTTP tunnel with NTLM,
 * 5 HTTP tunnel with Negotiate; setting it also sets FirewallPort to the type's default. */
#define ZK_RUVIZA_PROP_FIREWALL_TYPE 7
/* Text: the firewall's host name or address; read back as a dotted address. */
#define ZK_RUVIZA_PROP_FIREWALL_HOST 8
/* Text: the password for the firewall (at most 255 characters are kept). */
#define ZK_RUVIZA_PROP_FIREWALL_PASSWORD 9
/* Integer: the firewall's port. */
#define ZK_RUVIZA_PROP_FIREWALL_PORT 10
/* Text: the user name for the firewall (at most 255 characters are kept). */
#define ZK_RUVIZA_PROP_FIREWALL_USER 11
/* Boolean: TCP keep-alive probes on the connection. */
#define ZK_RUVIZA_PROP_KEEP_ALIVE 12
/* Boolean: a graceful close (on) or a reset close (off). */
#define ZK_RUVIZA_PROP_LINGER 13
/* Text: the local address to bind; reads the connection's local address while connected,
 * else the machine's name. */
#define ZK_RUVIZA_PROP_LOCAL_HOST 14
/* Integer: the local port to bind (0: any); reads the bound port while connected. */
#define ZK_RUVIZA_PROP_LOCAL_PORT 15
/* Text: the host to connect to; read back as an address unless a firewall is used. */
#define ZK_RUVIZA_PROP_REMOTE_HOST 16
/* Integer: the port to connect to. */
#define ZK_RUVIZA_PROP_REMOTE_PORT 17
/* Boolean: line mode: lines end at any CR or LF, and each line turns AcceptData off until
 * the next read. */
#define ZK_RUVIZA_PROP_LINE_MODE 18
/* Integer: 0 for events only; otherwise how long (seconds, or milliseconds with the
 * TimeoutInMilliseconds setting) an operation may wait without progress. */
#define ZK_RUVIZA_PROP_TIMEOUT 19

/* Methods (X_Do). */
/* Config(setting text[, answer]): sets "Name=value" or reads "Name" into argument 1. */
#define ZK_RUVIZA_METHOD_CONFIG 2
/* Connect(host text, port): sets RemoteHost and RemotePort and connects. */
#define ZK_RUVIZA_METHOD_CONNECT 3
/* Disconnect(): closes the connection (waits for it with a nonzero Timeout). */
#define ZK_RUVIZA_METHOD_DISCONNECT 4
/* DoEvents(): dispatches one waiting message of the thread, or waits SelectWaitMillis. */
#define ZK_RUVIZA_METHOD_DO_EVENTS 5
/* GetLine([answer]): waits for the next line (needs a nonzero Timeout); argument 0 gets it. */
#define ZK_RUVIZA_METHOD_GET_LINE 6
/* Interrupt(): ends the running wait with 301. */
#define ZK_RUVIZA_METHOD_INTERRUPT 7
/* Send(bytes): sends the bytes; with Timeout 0 a partial send returns 10035 and BytesSent
 * tells how much was taken, the rest to be sent on ReadyToSend. */
#define ZK_RUVIZA_METHOD_SEND 9
/* SendFile(file name): sends a file's contents (needs a nonzero Timeout). */
#define ZK_RUVIZA_METHOD_SEND_FILE 10
/* SendLine(text): sends the text and CR LF. */
#define ZK_RUVIZA_METHOD_SEND_LINE 11

/* Events. */
/* Connected(StatusCode, Description): the connection is complete (0) or failed. */
#define ZK_RUVIZA_EVENT_CONNECTED 1
/* ConnectionStatus(ConnectionEvent text, StatusCode, Description): progress of the
 * connection and its firewall. */
#define ZK_RUVIZA_EVENT_CONNECTION_STATUS 2
/* DataIn(Text bytes, EOL): received data; EOL is 1 for a complete line (or, without an
 * end-of-line sequence, a whole read) and 0 for a piece. */
#define ZK_RUVIZA_EVENT_DATA_IN 3
/* Disconnected(StatusCode, Description): the connection has closed. */
#define ZK_RUVIZA_EVENT_DISCONNECTED 4
/* Error(ErrorCode, Description): an error outside a method call. */
#define ZK_RUVIZA_EVENT_ERROR 5
/* ReadyToSend(): the connection can take more data. */
#define ZK_RUVIZA_EVENT_READY_TO_SEND 6

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_RUVIZA_H_ */
