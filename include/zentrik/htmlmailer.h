/*
 * HTMLMailer: sends HTML mail over SMTP, with the local images and style files that the HTML
 * refers to carried inside the message, a plain-text alternative derived from the HTML, and
 * file attachments. Every method blocks on the calling thread.
 */
#ifndef ZENTRIK_HTMLMAILER_H_
#define ZENTRIK_HTMLMAILER_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(HTMLMailer)

/* Properties (HTMLMailer_Get / HTMLMailer_Set). */
/* Integer: the number of attachments; setting it cuts the list or adds empty entries. */
#define ZK_HTMLMAILER_PROP_ATTACHMENT_COUNT 1
/* Text, indexed: the path of attachment i. */
#define ZK_HTMLMAILER_PROP_ATTACHMENT_FILE 2
/* Text, indexed: the name of attachment i's MIME part (empty: the file's name). */
#define ZK_HTMLMAILER_PROP_ATTACHMENT_NAME 3
/* Integer: 0 AUTH LOGIN, 1 CRAM-MD5, 2 NTLM, 6 GSSAPI with Kerberos, other values no AUTH. */
#define ZK_HTMLMAILER_PROP_AUTH_MECHANISM 4
/* Text: setting replaces the Bcc recipients; reading formats them as a header value. */
#define ZK_HTMLMAILER_PROP_BCC 5
/* Text: as Bcc, for the Cc recipients. */
#define ZK_HTMLMAILER_PROP_CC 6
/* Text, write only: sent as a command (connecting first when needed) and its reply tested. */
#define ZK_HTMLMAILER_PROP_COMMAND 7
/* Boolean: reads whether connected; true connects, greets and logs in; false closes at once. */
#define ZK_HTMLMAILER_PROP_CONNECTED 8
/* Text: the Return-Receipt-To header value. */
#define ZK_HTMLMAILER_PROP_RETURN_RECEIPT_TO 9
/* Boolean: take a SOCKS firewall from the user's Internet Settings. */
#define ZK_HTMLMAILER_PROP_FIREWALL_AUTO_DETECT 10
/* Integer: 0 none, 1 HTTP CONNECT, 2 SOCKS4, 3 SOCKS5, 4 HTTP with NTLM, 5 HTTP with Negotiate. */
#define ZK_HTMLMAILER_PROP_FIREWALL_TYPE 11
/* Text: the firewall's host name or address. */
#define ZK_HTMLMAILER_PROP_FIREWALL_HOST 12
/* Text: the password for the firewall. */
#define ZK_HTMLMAILER_PROP_FIREWALL_PASSWORD 13
/* Integer: the firewall's port. */
#define ZK_HTMLMAILER_PROP_FIREWALL_PORT 14
/* Text: the user name for the firewall. */
#define ZK_HTMLMAILER_PROP_FIREWALL_USER 15
/* Text: the sender, as a header value; the envelope sender is its address. */
#define ZK_HTMLMAILER_PROP_FROM 16
/* Text: an HTML file to send; setting it makes its folder the current directory and scans it. The HTML must be trusted: every local or network path it names is embedded. */
#define ZK_HTMLMAILER_PROP_HTML_FILE 17
/* Boolean, read only: true when no method runs. */
#define ZK_HTMLMAILER_PROP_IDLE 18
/* Integer: the number of embedded images found in the HTML (at most 256). */
#define ZK_HTMLMAILER_PROP_IMAGE_COUNT 19
/* Text, indexed: image i's reference as the HTML gives it. */
#define ZK_HTMLMAILER_PROP_IMAGE_FILE 20
/* Text, indexed: image i's content id, without angle brackets. */
#define ZK_HTMLMAILER_PROP_IMAGE_ID 21
/* Text, indexed: image i's Content-Type. */
#define ZK_HTMLMAILER_PROP_IMAGE_TYPE 22
/* Integer: the Importance header: 0 none, 1 High, 2 Normal, 3 Low. */
#define ZK_HTMLMAILER_PROP_IMPORTANCE 23
/* Text, read only: the last reply line from the server. */
#define ZK_HTMLMAILER_PROP_LAST_REPLY 24
/* Text: the local address to bind to; read: the address in use. */
#define ZK_HTMLMAILER_PROP_LOCAL_HOST 25
/* Integer: the server's port, 25 on a new object. */
#define ZK_HTMLMAILER_PROP_MAIL_PORT 26
/* Text: the mail server's host name or address. */
#define ZK_HTMLMAILER_PROP_MAIL_SERVER 27
/* Text: the Date header value; "*" (the default) means the time of sending. */
#define ZK_HTMLMAILER_PROP_DATE 28
/* Text: setting scans the HTML (the text must be trusted, see HTMLFile); reading gives the HTML as it will be sent, with cid: references. */
#define ZK_HTMLMAILER_PROP_HTML 29
/* Text: the Message-Id header value; "*" (the default) means a generated one. */
#define ZK_HTMLMAILER_PROP_MESSAGE_ID 30
/* Integer: the number of recipients. */
#define ZK_HTMLMAILER_PROP_RECIPIENT_COUNT 31
/* Text, indexed: the address of recipient i. */
#define ZK_HTMLMAILER_PROP_RECIPIENT_ADDRESS 32
/* Text, indexed: the display name of recipient i. */
#define ZK_HTMLMAILER_PROP_RECIPIENT_NAME 33
/* Text, indexed: options sent after recipient i's address in RCPT TO. */
#define ZK_HTMLMAILER_PROP_RECIPIENT_OPTIONS 34
/* Integer, indexed: recipient i's type: 0 To, 1 Cc, 2 Bcc. */
#define ZK_HTMLMAILER_PROP_RECIPIENT_TYPE 35
/* Text: the plain-text alternative; every scan of the HTML derives it anew. */
#define ZK_HTMLMAILER_PROP_MESSAGE_TEXT 36
/* Text: further header lines; a missing final CR LF is added. */
#define ZK_HTMLMAILER_PROP_OTHER_HEADERS 37
/* Boolean: scan and rewrite the HTML (on) or send it unchanged (off). */
#define ZK_HTMLMAILER_PROP_PARSE_HTML 38
/* Text: the AUTH password. */
#define ZK_HTMLMAILER_PROP_PASSWORD 39
/* Integer: the Priority header: 0 none, 1 Normal, 2 Urgent, 3 Non-Urgent. */
#define ZK_HTMLMAILER_PROP_PRIORITY 40
/* Text: the Disposition-Notification-To header value. */
#define ZK_HTMLMAILER_PROP_DISPOSITION_NOTIFICATION_TO 41
/* Text: the Reply-To header value. */
#define ZK_HTMLMAILER_PROP_REPLY_TO 42
/* Text: setting replaces the To recipients; reading formats them as a header value. */
#define ZK_HTMLMAILER_PROP_TO 43
/* Integer: the Sensitivity header: 0 none, 1 Personal, 2 Private, 3 Company-Confidential. */
#define ZK_HTMLMAILER_PROP_SENSITIVITY 44
/* Text: the Subject header value. */
#define ZK_HTMLMAILER_PROP_SUBJECT 45
/* Integer: the time limit in seconds, 60 on a new object; 0 waits without limit. */
#define ZK_HTMLMAILER_PROP_TIMEOUT 46
/* Text: the AUTH user name. */
#define ZK_HTMLMAILER_PROP_USER 47

/* Methods (HTMLMailer_Do). */
/* Adds the file in argument 0 as an attachment. */
#define ZK_HTMLMAILER_METHOD_ADD_ATTACHMENT 2
/* Config: argument 0 "Name=value" sets a setting, "Name" queries it into argument 1. */
#define ZK_HTMLMAILER_METHOD_CONFIG 3
/* Connects, greets and logs in; the connection stays open until Disconnect. */
#define ZK_HTMLMAILER_METHOD_CONNECT 4
/* Sends QUIT and closes. */
#define ZK_HTMLMAILER_METHOD_DISCONNECT 5
/* Processes the socket messages waiting for this object once. */
#define ZK_HTMLMAILER_METHOD_DO_EVENTS 6
/* Interrupts the running method, which then fails with 301, and closes the connection. */
#define ZK_HTMLMAILER_METHOD_INTERRUPT 7
/* Sends every queued file of the folder in argument 0 over one connection. */
#define ZK_HTMLMAILER_METHOD_PROCESS_QUEUE 8
/* Writes the message into a new queue file in the folder in argument 0; argument 1 receives its path. */
#define ZK_HTMLMAILER_METHOD_QUEUE 9
/* Clears the recipients, the message fields, OtherHeaders and the attachment list. */
#define ZK_HTMLMAILER_METHOD_RESET_HEADERS 10
/* Composes the HTML message with its images, plain text and attachments and sends it. */
#define ZK_HTMLMAILER_METHOD_SEND 11

/* Events. */
/* Status (text), StatusCode (integer), Description (text): connection progress. */
#define ZK_HTMLMAILER_EVENT_CONNECTION_STATUS 1
/* Direction (integer): the message body has been sent. */
#define ZK_HTMLMAILER_EVENT_END_TRANSFER 2
/* ErrorCode (integer), Description (text). */
#define ZK_HTMLMAILER_EVENT_ERROR 3
/* Direction (integer: 0 sent, 1 received, 2 own message), Message (text). */
#define ZK_HTMLMAILER_EVENT_PROTOCOL_TRAIL 4
/* Direction (integer): the message body begins. */
#define ZK_HTMLMAILER_EVENT_START_TRANSFER 5
/* Direction (integer), BytesTransferred (64-bit integer by address), PercentDone (integer). */
#define ZK_HTMLMAILER_EVENT_TRANSFER 6

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_HTMLMAILER_H_ */
