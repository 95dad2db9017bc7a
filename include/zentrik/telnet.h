/*
 * Telnet: a TCP client (port 23 by default) that separates the server's Telnet commands,
 * option requests and sub-negotiations from its data and raises each as an event of its own.
 * It decides nothing about options: the application answers through the write-only option
 * properties. With Timeout 0 (the default) connecting and sending never block.
 */
#ifndef ZENTRIK_TELNET_H_
#define ZENTRIK_TELNET_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(Telnet)

/* Properties (X_Get / X_Set). */
/* Boolean: received data is delivered; while off it stays buffered. */
#define ZK_TELNET_PROP_ACCEPT_DATA 1
/* Integer, read only: the bytes that the last send call accepted (0 after a failure). */
#define ZK_TELNET_PROP_BYTES_SENT 2
/* Integer, write only: sends IAC and the value's low byte. */
#define ZK_TELNET_PROP_COMMAND 3
/* Boolean: reads true once connected; writing true connects (at once with Timeout 0),
 * false closes. */
#define ZK_TELNET_PROP_CONNECTED 4
/* Bytes, write only: sends the bytes unchanged (one send with Timeout 0, which may take only
 * part of them: resend the rest after ReadyToSend). */
#define ZK_TELNET_PROP_DATA_TO_SEND 5
/* Integer, write only: sends IAC DONT and the value's low byte. */
#define ZK_TELNET_PROP_DONT_OPTION 6
/* Integer, write only: sends IAC DO and the value's low byte. */
#define ZK_TELNET_PROP_DO_OPTION 7
/* Bytes, write only: sends IAC SB, the value (option first, at most 1020 bytes, IAC bytes
 * not doubled), IAC SE. */
#define ZK_TELNET_PROP_SUB_OPTION 8
/* Boolean: take a SOCKS firewall from the user's Internet Settings. */
#define ZK_TELNET_PROP_FIREWALL_AUTO_DETECT 9
/* Integer: 0 none, 1 HTTP CONNECT tunnel, 2 SOCKS4, 3 SOCKS5, 4 HTTP tunnel with NTLM,
 * 5 HTTP tunnel with Negotiate; setting it also sets FirewallPort to the type's default. */
#define ZK_TELNET_PROP_FIREWALL_TYPE 10
/* Text: the firewall's host name or address; read back as a dotted address. */
#define ZK_TELNET_PROP_FIREWALL_HOST 11
/* Text: the password for the firewall (at most 255 characters are kept). */
#define ZK_TELNET_PROP_FIREWALL_PASSWORD 12
/* Integer: the firewall's port. */
#define ZK_TELNET_PROP_FIREWALL_PORT 13
/* Text: the user name for the firewall (at most 255 characters are kept). */
#define ZK_TELNET_PROP_FIREWALL_USER 14
/* Boolean: TCP keep-alive probes on the connection. */
#define ZK_TELNET_PROP_KEEP_ALIVE 15
/* Boolean: a graceful close (on) or a reset close (off). */
#define ZK_TELNET_PROP_LINGER 16
/* Text: the local address to bind. */
#define ZK_TELNET_PROP_LOCAL_HOST 17
/* Integer: the local port to bind (0: any); reads the bound port while connected. */
#define ZK_TELNET_PROP_LOCAL_PORT 18
/* Text: the server. */
#define ZK_TELNET_PROP_REMOTE_HOST 19
/* Integer: the server's port (default 23). */
#define ZK_TELNET_PROP_REMOTE_PORT 20
/* Integer: seconds; 0 makes Connected, DataToSend, Disconnect and Send non-blocking. */
#define ZK_TELNET_PROP_TIMEOUT 21
/* Boolean: every received byte is data; no command sequence is recognised. */
#define ZK_TELNET_PROP_TRANSPARENT 22
/* Bytes, write only: sends the bytes as out-of-band (urgent) data. */
#define ZK_TELNET_PROP_URGENT_DATA 23
/* Integer, write only: sends IAC WILL and the value's low byte. */
#define ZK_TELNET_PROP_WILL_OPTION 24
/* Integer, write only: sends IAC WONT and the value's low byte. */
#define ZK_TELNET_PROP_WONT_OPTION 25

/* Methods (X_Do). */
/* Config(setting, answer): reads ("Name") or sets ("Name=value") a connection setting. */
#define ZK_TELNET_METHOD_CONFIG 2
/* Connect(host): connects to the host at RemotePort and waits for the connection. */
#define ZK_TELNET_METHOD_CONNECT 3
/* Disconnect(): closes the connection (and waits for the close unless Timeout is 0). */
#define ZK_TELNET_METHOD_DISCONNECT 4
/* DoEvents(): dispatches waiting socket messages once. */
#define ZK_TELNET_METHOD_DO_EVENTS 5
/* Send(bytes): as setting DataToSend. */
#define ZK_TELNET_METHOD_SEND 6

/* Events. */
/* Command(code): IAC followed by a command byte (0 to 249). */
#define ZK_TELNET_EVENT_COMMAND 1
/* Connected(code, description): the connection is up, or failed. */
#define ZK_TELNET_EVENT_CONNECTED 2
/* ConnectionStatus(event, code, description): progress of the connection. */
#define ZK_TELNET_EVENT_CONNECTION_STATUS 3
/* DataIn(data): received data with the command sequences taken out. */
#define ZK_TELNET_EVENT_DATA_IN 4
/* Disconnected(code, description): the connection has ended. */
#define ZK_TELNET_EVENT_DISCONNECTED 5
/* Do(option): the server asked DO option. */
#define ZK_TELNET_EVENT_DO 6
/* Dont(option): the server asked DONT option. */
#define ZK_TELNET_EVENT_DONT 7
/* Error(code, description): a failure outside a call; 191 for each byte of an overlong
 * sub-negotiation. */
#define ZK_TELNET_EVENT_ERROR 8
/* ReadyToSend(): the connection takes data again after a partial send. */
#define ZK_TELNET_EVENT_READY_TO_SEND 9
/* SubOption(data): a sub-negotiation: the option byte followed by its data (at most 1020
 * bytes, doubled IAC bytes left doubled). */
#define ZK_TELNET_EVENT_SUB_OPTION 10
/* Will(option): the server offered WILL option. */
#define ZK_TELNET_EVENT_WILL 11
/* Wont(option): the server sent WONT option. */
#define ZK_TELNET_EVENT_WONT 12

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_TELNET_H_ */
