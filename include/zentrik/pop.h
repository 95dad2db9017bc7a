/*
 * POP: a POP3 mailbox. It connects and logs in (USER and PASS, APOP, or the SASL mechanisms
 * CRAM-MD5, NTLM, PLAIN, DIGEST-MD5 and GSSAPI), counts and lists messages, retrieves a
 * message into memory or a file with its headers parsed into properties, deletes messages,
 * and reports the protocol exchange through events. Every method waits until the server has
 * answered, the Timeout has passed or Interrupt is called.
 */
#ifndef ZENTRIK_POP_H_
#define ZENTRIK_POP_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(POP)

/* Properties (POP_Get / POP_Set). */
/* Integer: 0 USER and PASS, 1 CRAM-MD5, 2 NTLM, 3 APOP, 4 SASL PLAIN, 5 DIGEST-MD5, 6 GSSAPI;
 * any other value connects without logging in. */
#define ZK_POP_PROP_AUTH_MECHANISM 1
/* Text, write only: sends the text as a command and reads one reply line. */
#define ZK_POP_PROP_COMMAND 2
/* Boolean: reads whether connected; true connects and logs in, false closes without QUIT. */
#define ZK_POP_PROP_CONNECTED 3
/* Boolean: take the firewall from the user's Internet Settings. */
#define ZK_POP_PROP_FIREWALL_AUTO_DETECT 4
/* Integer: 0 none, 1 HTTP tunnel, 2 SOCKS4, 3 SOCKS5, 4 NTLM tunnel, 5 Negotiate tunnel;
 * setting it also sets FirewallPort to the type's default. */
#define ZK_POP_PROP_FIREWALL_TYPE 5
/* Text: the firewall's host; read back as a dotted address. */
#define ZK_POP_PROP_FIREWALL_HOST 6
/* Text: the firewall password. */
#define ZK_POP_PROP_FIREWALL_PASSWORD 7
/* Integer: the firewall port. */
#define ZK_POP_PROP_FIREWALL_PORT 8
/* Text: the firewall user. */
#define ZK_POP_PROP_FIREWALL_USER 9
/* Boolean, read only: true when no action runs. */
#define ZK_POP_PROP_IDLE 10
/* Boolean: header lines also go to MessageText and the LocalFile. */
#define ZK_POP_PROP_INCLUDE_HEADERS 11
/* Text, read only: the last reply line received. */
#define ZK_POP_PROP_LAST_REPLY 12
/* Text: the file that Retrieve writes (whole messages only). */
#define ZK_POP_PROP_LOCAL_FILE 13
/* Text: the local address to bind; reads the bound address while connected. */
#define ZK_POP_PROP_LOCAL_HOST 14
/* Integer: the server's port (110). */
#define ZK_POP_PROP_MAIL_PORT 15
/* Text: the server's host name or address. */
#define ZK_POP_PROP_MAIL_SERVER 16
/* Integer: 0 retrieves whole messages; n > 0 retrieves the headers and n body lines. */
#define ZK_POP_PROP_MAX_LINES 17
/* Text, read only: the Cc header of the retrieved message. */
#define ZK_POP_PROP_MESSAGE_CC 18
/* Integer, read only: the number of messages (asked of the server when not known). */
#define ZK_POP_PROP_MESSAGE_COUNT 19
/* Text, read only: the raw Date header of the retrieved message. */
#define ZK_POP_PROP_MESSAGE_DATE 20
/* Text, read only: the From header of the retrieved message. */
#define ZK_POP_PROP_MESSAGE_FROM 21
/* Integer, read only: the number of header fields of the retrieved message. */
#define ZK_POP_PROP_MESSAGE_HEADER_COUNT 22
/* Text, read only, indexed: the name of header field i. */
#define ZK_POP_PROP_MESSAGE_HEADER_FIELD 23
/* Text, read only, indexed: the value of header field i. */
#define ZK_POP_PROP_MESSAGE_HEADER_VALUE 24
/* Text, read only: all header fields as "name: value" lines. */
#define ZK_POP_PROP_MESSAGE_HEADERS 25
/* Integer: the message the other actions work on; setting it empties the message fields. */
#define ZK_POP_PROP_MESSAGE_NUMBER 26
/* Integer, read only: the number of To and Cc addresses of the retrieved message. */
#define ZK_POP_PROP_MESSAGE_RECIPIENT_COUNT 27
/* Text, read only, indexed: address i. */
#define ZK_POP_PROP_MESSAGE_RECIPIENT_ADDRESS 28
/* Text, read only, indexed: the display name of address i. */
#define ZK_POP_PROP_MESSAGE_RECIPIENT_NAME 29
/* Text, read only, indexed: the extra text of address i. */
#define ZK_POP_PROP_MESSAGE_RECIPIENT_EXTRA 30
/* Integer, read only, indexed: 0 for a To address, 1 for a Cc address. */
#define ZK_POP_PROP_MESSAGE_RECIPIENT_TYPE 31
/* Text, read only: the Reply-To header of the retrieved message. */
#define ZK_POP_PROP_MESSAGE_REPLY_TO 32
/* Integer, read only: the size of message MessageNumber (asked of the server). */
#define ZK_POP_PROP_MESSAGE_SIZE 33
/* Text, read only: the Subject header of the retrieved message. */
#define ZK_POP_PROP_MESSAGE_SUBJECT 34
/* Text, read only: the retrieved message (with headers when IncludeHeaders is on). */
#define ZK_POP_PROP_MESSAGE_TEXT 35
/* Text, read only: the To header of the retrieved message. */
#define ZK_POP_PROP_MESSAGE_TO 36
/* Text, read only: the unique id of message MessageNumber (asked of the server). */
#define ZK_POP_PROP_MESSAGE_UID 37
/* Text: the password. */
#define ZK_POP_PROP_PASSWORD 38
/* Integer: seconds an action may take (60). */
#define ZK_POP_PROP_TIMEOUT 39
/* 64-bit integer, read only, by address: the mailbox size in bytes. */
#define ZK_POP_PROP_TOTAL_SIZE 40
/* Text: the user name. */
#define ZK_POP_PROP_USER 41

/* Methods (POP_Do). */
/* Config(setting text[, answer]): sets "Name=value" or reads "Name" into argument 2. */
#define ZK_POP_METHOD_CONFIG 2
/* Connect(): connects when needed and logs in. */
#define ZK_POP_METHOD_CONNECT 3
/* Delete(): marks message MessageNumber deleted. */
#define ZK_POP_METHOD_DELETE 4
/* Disconnect(): sends QUIT and closes. */
#define ZK_POP_METHOD_DISCONNECT 5
/* DoEvents(): dispatches one waiting message of the thread. */
#define ZK_POP_METHOD_DO_EVENTS 6
/* Interrupt(): ends the running action with 301. */
#define ZK_POP_METHOD_INTERRUPT 7
/* ListMessageSizes(): raises MessageList for every message with its size. */
#define ZK_POP_METHOD_LIST_MESSAGE_SIZES 8
/* ListMessageUIDs(): raises MessageList for every message with its unique id. */
#define ZK_POP_METHOD_LIST_MESSAGE_UIDS 9
/* LocalizeDate(date text, answer): the RFC 822 date as local "MM/DD/YYYY HH:MM:SS". */
#define ZK_POP_METHOD_LOCALIZE_DATE 10
/* Reset(): undoes the deletions of this session. */
#define ZK_POP_METHOD_RESET 11
/* Retrieve(): fetches message MessageNumber (its headers and MaxLines lines with MaxLines). */
#define ZK_POP_METHOD_RETRIEVE 12
/* RetrieveHeaders(): fetches the headers and one body line of message MessageNumber. */
#define ZK_POP_METHOD_RETRIEVE_HEADERS 13

/* Events. */
/* ConnectionStatus(ConnectionEvent text, StatusCode, Description): connection progress. */
#define ZK_POP_EVENT_CONNECTION_STATUS 1
/* EndTransfer(Direction): the retrieved message is complete (Direction 1). */
#define ZK_POP_EVENT_END_TRANSFER 2
/* Error(ErrorCode, Description): a connection failure or loss (172), or a storing error. */
#define ZK_POP_EVENT_ERROR 3
/* Header(Field, Value): a header line of the retrieved message, with its raw value. */
#define ZK_POP_EVENT_HEADER 4
/* MessageList(MessageNumber, MessageUID text, MessageSize): a line of a listing. */
#define ZK_POP_EVENT_MESSAGE_LIST 5
/* ProtocolTrace(Direction, Message): a command sent (0), a reply (1), information (2). */
#define ZK_POP_EVENT_PROTOCOL_TRACE 6
/* StartTransfer(Direction): the headers of the retrieved message have ended. */
#define ZK_POP_EVENT_START_TRANSFER 7
/* Transfer(Direction, BytesTransferred 64-bit by address, PercentDone, Text bytes, EOL): a
 * body line received; EOL is 1 when the text ends a line. */
#define ZK_POP_EVENT_TRANSFER 8

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_POP_H_ */
