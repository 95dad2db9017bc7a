/*
 * SMTP: sends mail. It connects to a mail server, greets it with EHLO or HELO, logs in with
 * AUTH, sends a message with its recipients, headers and text, stores messages in queue files
 * and sends queued files later, and offers EXPN, VRFY and raw commands. Every method blocks
 * on the calling thread until it is done; Timeout 0 means no time limit.
 */
#ifndef ZENTRIK_SMTP_H_
#define ZENTRIK_SMTP_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(SMTP)

/* Properties (SMTP_Get / SMTP_Set). */
/* Integer: non-zero greets with EHLO and falls back to HELO; 0 sends HELO only. */
#define ZK_SMTP_PROP_USE_EHLO 1
/* Integer: 0 AUTH LOGIN, 1 CRAM-MD5, 2 NTLM, 6 GSSAPI with Kerberos, other values no AUTH. */
#define ZK_SMTP_PROP_AUTH_MECHANISM 2
/* Text: setting replaces the Bcc recipients; reading formats them as a header value. */
#define ZK_SMTP_PROP_BCC 3
/* Text: as Bcc, for the Cc recipients. */
#define ZK_SMTP_PROP_CC 4
/* Text, write only: sent as a command (connecting first when needed) and its reply tested. */
#define ZK_SMTP_PROP_COMMAND 5
/* Boolean: reads whether connected; true connects, greets and logs in; false closes at once
 * without QUIT. */
#define ZK_SMTP_PROP_CONNECTED 6
/* Text: the Return-Receipt-To header value. */
#define ZK_SMTP_PROP_RETURN_RECEIPT_TO 7
/* Boolean: take a SOCKS firewall from the user's Internet Settings. */
#define ZK_SMTP_PROP_FIREWALL_AUTO_DETECT 8
/* Integer: 0 none, 1 HTTP CONNECT tunnel, 2 SOCKS4, 3 SOCKS5, 4 HTTP tunnel with NTLM,
 * 5 HTTP tunnel with Negotiate; setting it also sets FirewallPort to the type's default. */
#define ZK_SMTP_PROP_FIREWALL_TYPE 9
/* Text: the firewall's host name or address. */
#define ZK_SMTP_PROP_FIREWALL_HOST 10
/* Text: the password for the firewall. */
#define ZK_SMTP_PROP_FIREWALL_PASSWORD 11
/* Integer: the firewall's port. */
#define ZK_SMTP_PROP_FIREWALL_PORT 12
/* Text: the user name for the firewall. */
#define ZK_SMTP_PROP_FIREWALL_USER 13
/* Text: the sender, as a header value; the envelope sender is its address. */
#define ZK_SMTP_PROP_FROM 14
/* Boolean, read only: true when no method runs. */
#define ZK_SMTP_PROP_IDLE 15
/* Integer: the Importance header: 0 none, 1 High, 2 Normal, 3 Low. */
#define ZK_SMTP_PROP_IMPORTANCE 16
/* Text, read only: the last reply line from the server. */
#define ZK_SMTP_PROP_LAST_REPLY 17
/* Text: the local address to bind to; read: the address in use. */
#define ZK_SMTP_PROP_LOCAL_HOST 18
/* Integer: the server's port, 25 on a new object. */
#define ZK_SMTP_PROP_MAIL_PORT 19
/* Text: the mail server's host name or address. */
#define ZK_SMTP_PROP_MAIL_SERVER 20
/* Text: the Date header value; "*" (the default) means the time of sending. */
#define ZK_SMTP_PROP_DATE 21
/* Integer, read only: the number of header fields of the last header block built. */
#define ZK_SMTP_PROP_HEADER_COUNT 22
/* Text, indexed, read only: the name of header field i. */
#define ZK_SMTP_PROP_HEADER_NAME 23
/* Text, indexed, read only: the value of header field i. */
#define ZK_SMTP_PROP_HEADER_VALUE 24
/* Text, read only: builds and returns the header block that a send would use. */
#define ZK_SMTP_PROP_HEADER_TEXT 25
/* Text: the Message-Id header value; "*" (the default) means a generated one. */
#define ZK_SMTP_PROP_MESSAGE_ID 26
/* Integer: the number of recipients; setting it cuts the list or adds empty entries. */
#define ZK_SMTP_PROP_RECIPIENT_COUNT 27
/* Text, indexed: the address of recipient i. */
#define ZK_SMTP_PROP_RECIPIENT_ADDRESS 28
/* Text, indexed: the display name of recipient i. */
#define ZK_SMTP_PROP_RECIPIENT_NAME 29
/* Text, indexed: options sent after recipient i's address in RCPT TO. */
#define ZK_SMTP_PROP_RECIPIENT_OPTIONS 30
/* Integer, indexed: recipient i's type: 0 To, 1 Cc, 2 Bcc. */
#define ZK_SMTP_PROP_RECIPIENT_TYPE 31
/* Text: the message body; it reads back with every line-leading dot doubled. */
#define ZK_SMTP_PROP_MESSAGE_TEXT 32
/* Text: further header lines; beginning with CR LF they replace all other headers. */
#define ZK_SMTP_PROP_OTHER_HEADERS 33
/* Text: the AUTH password. */
#define ZK_SMTP_PROP_PASSWORD 34
/* Integer: the Priority header: 0 none, 1 Normal, 2 Urgent, 3 Non-Urgent. */
#define ZK_SMTP_PROP_PRIORITY 35
/* Text: the Disposition-Notification-To header value. */
#define ZK_SMTP_PROP_DISPOSITION_NOTIFICATION_TO 36
/* Text: the Reply-To header value. */
#define ZK_SMTP_PROP_REPLY_TO 37
/* Text: the reverse path of MAIL FROM when not empty, in place of the From address. */
#define ZK_SMTP_PROP_RETURN_PATH 38
/* Text: setting replaces the To recipients; reading formats them as a header value. */
#define ZK_SMTP_PROP_TO 39
/* Integer: the Sensitivity header: 0 none, 1 Personal, 2 Private, 3 Company-Confidential. */
#define ZK_SMTP_PROP_SENSITIVITY 40
/* Text: the Subject header value. */
#define ZK_SMTP_PROP_SUBJECT 41
/* Integer: the time limit in seconds, 60 on a new object; 0 waits without limit. */
#define ZK_SMTP_PROP_TIMEOUT 42
/* Text: the AUTH user name. */
#define ZK_SMTP_PROP_USER 43

/* Methods (SMTP_Do). */
/* Config: argument 0 "Name=value" sets a setting, "Name" queries it into argument 1. */
#define ZK_SMTP_METHOD_CONFIG 2
/* Connects, greets and logs in; the connection stays open until Disconnect. */
#define ZK_SMTP_METHOD_CONNECT 3
/* Sends QUIT and closes. */
#define ZK_SMTP_METHOD_DISCONNECT 4
/* Processes the socket messages waiting for this object once. */
#define ZK_SMTP_METHOD_DO_EVENTS 5
/* EXPN: argument 0 becomes the To recipients and is asked about; each line raises Expand. */
#define ZK_SMTP_METHOD_EXPAND 6
/* Interrupts the running method, which then fails with 301. */
#define ZK_SMTP_METHOD_INTERRUPT 7
/* Sends every queued file of the folder in argument 0 over one connection. */
#define ZK_SMTP_METHOD_PROCESS_QUEUE 8
/* Writes the message into a new queue file in the folder in argument 0; argument 1 receives
 * the file's path. */
#define ZK_SMTP_METHOD_QUEUE 9
/* Clears the recipients and the message fields. */
#define ZK_SMTP_METHOD_RESET_HEADERS 10
/* Sends the message (MAIL FROM), connecting first and disconnecting afterwards when needed. */
#define ZK_SMTP_METHOD_SEND 11
/* As Send, with SAML FROM. */
#define ZK_SMTP_METHOD_SEND_AND_MAIL 12
/* As Send, with SEND FROM. */
#define ZK_SMTP_METHOD_SEND_TO_TERMINAL 13
/* As Send, with SOML FROM. */
#define ZK_SMTP_METHOD_SEND_OR_MAIL 14
/* VRFY: argument 0 becomes the To recipients and is asked about; the answer is added as a
 * further To recipient. */
#define ZK_SMTP_METHOD_VERIFY 16

/* Events. */
/* ConnectionEvent (text), StatusCode (integer), Description (text): connection progress. */
#define ZK_SMTP_EVENT_CONNECTION_STATUS 1
/* Direction (integer): the message body has been sent. */
#define ZK_SMTP_EVENT_END_TRANSFER 2
/* ErrorCode (integer), Description (text). */
#define ZK_SMTP_EVENT_ERROR 3
/* Address (text): one line of an EXPN reply. */
#define ZK_SMTP_EVENT_EXPAND 4
/* Direction (integer: 0 sent, 1 received, 2 own message), Message (text). */
#define ZK_SMTP_EVENT_PROTOCOL_TRAIL 5
/* Direction (integer): the message body begins. */
#define ZK_SMTP_EVENT_START_TRANSFER 6
/* Direction (integer), BytesTransferred (64-bit integer by address), PercentDone (integer). */
#define ZK_SMTP_EVENT_TRANSFER 7

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_SMTP_H_ */
