/*
 * IMAP: an IMAP4 mailbox server. It connects and logs in (LOGIN, or the SASL mechanisms
 * CRAM-MD5, NTLM, PLAIN, DIGEST-MD5 and GSSAPI), lists, creates, renames, subscribes and
 * deletes mailboxes, selects one, searches and sorts its messages, fetches summaries with
 * envelopes and body structures, headers, texts and parts into memory or a file, sets flags,
 * copies, moves and appends messages, manages access rights and waits in IDLE. Every method
 * waits until the server has answered, the Timeout has passed or Interrupt is called.
 */
#ifndef ZENTRIK_IMAP_H_
#define ZENTRIK_IMAP_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(IMAP)

/* Properties (IMAP_Get / IMAP_Set). */
/* Integer: 0 LOGIN, 1 CRAM-MD5, 2 NTLM, 3 no login, 4 SASL PLAIN, 5 DIGEST-MD5, 6 GSSAPI. */
#define ZK_IMAP_PROP_AUTH_MECHANISM 1
/* Boolean: fetched texts and parts are decoded (base64, quoted-printable) and converted from
 * their charset. */
#define ZK_IMAP_PROP_AUTO_DECODE_PARTS 2
/* Text, write only: sends the text as a tagged command (or starts IDLE, see EnableIMAPIDLE);
 * reads as null. */
#define ZK_IMAP_PROP_COMMAND 3
/* Boolean: reads whether connected; true connects and logs in, false closes without LOGOUT. */
#define ZK_IMAP_PROP_CONNECTED 4
/* Integer: last byte (inclusive) of a partial fetch, 0 for none; a value set while StartByte
 * is 0 makes StartByte 1. */
#define ZK_IMAP_PROP_END_BYTE 5
/* Boolean: take the firewall from the user's Internet Settings. */
#define ZK_IMAP_PROP_FIREWALL_AUTO_DETECT 6
/* Integer: 0 none, 1 HTTP tunnel, 2 SOCKS4, 3 SOCKS5, 4 NTLM tunnel, 5 Negotiate tunnel;
 * setting it also sets FirewallPort. */
#define ZK_IMAP_PROP_FIREWALL_TYPE 7
/* Text: the firewall's host; read back as a dotted address. */
#define ZK_IMAP_PROP_FIREWALL_HOST 8
/* Text: the firewall password. */
#define ZK_IMAP_PROP_FIREWALL_PASSWORD 9
/* Integer: the firewall port. */
#define ZK_IMAP_PROP_FIREWALL_PORT 10
/* Text: the firewall user. */
#define ZK_IMAP_PROP_FIREWALL_USER 11
/* Boolean, read only: true when no action runs. */
#define ZK_IMAP_PROP_IDLE 12
/* Text, read only: the last reply line received. */
#define ZK_IMAP_PROP_LAST_REPLY 13
/* Text: the file that receives fetched texts and parts; empty keeps them in MessageText. */
#define ZK_IMAP_PROP_LOCAL_FILE 14
/* Text: the local address to bind; reads the bound address while connected. */
#define ZK_IMAP_PROP_LOCAL_HOST 15
/* Text: the mailbox the mailbox actions work on, the LIST pattern and the COPY and APPEND
 * target ("Inbox"). */
#define ZK_IMAP_PROP_MAILBOX 16
/* Text, read only: the FLAGS list of the selected mailbox. */
#define ZK_IMAP_PROP_MAILBOX_FLAGS 17
/* Integer, read only: the number of mailboxes listed. */
#define ZK_IMAP_PROP_MAILBOX_LIST_COUNT 18
/* Text, read only, indexed: the flags of listed mailbox i. */
#define ZK_IMAP_PROP_MAILBOX_LIST_FLAGS 19
/* Text, read only, indexed: the name of listed mailbox i. */
#define ZK_IMAP_PROP_MAILBOX_LIST_NAME 20
/* Text, read only, indexed: the hierarchy separator of listed mailbox i. */
#define ZK_IMAP_PROP_MAILBOX_LIST_SEPARATOR 21
/* Integer: the server's port (143). */
#define ZK_IMAP_PROP_MAIL_PORT 22
/* Text: the server's host name or address. */
#define ZK_IMAP_PROP_MAIL_SERVER 23
/* Text, read only: the transfer encoding of the last fetched single-part message. */
#define ZK_IMAP_PROP_MESSAGE_CONTENT_ENCODING 24
/* Text, read only: the lower-case content type of the last fetched message. */
#define ZK_IMAP_PROP_MESSAGE_CONTENT_TYPE 25
/* Integer, read only: the number of messages in the selected mailbox (EXISTS). */
#define ZK_IMAP_PROP_MESSAGE_COUNT 26
/* Text, read only: the envelope date of the last fetched message. */
#define ZK_IMAP_PROP_MESSAGE_DATE 27
/* Text, read only: the server's internal date of the last fetched message. */
#define ZK_IMAP_PROP_MESSAGE_INTERNAL_DATE 28
/* Text: the flags of the last fetched message; also the flags that the flag actions and
 * AppendToMailbox send. */
#define ZK_IMAP_PROP_MESSAGE_FLAGS 29
/* Text, read only: the envelope From addresses of the last fetched message. */
#define ZK_IMAP_PROP_MESSAGE_FROM 30
/* Integer: the number of header fields; setting it cuts the list or adds empty fields. */
#define ZK_IMAP_PROP_MESSAGE_HEADER_COUNT 31
/* Text, indexed: the name of header field i. */
#define ZK_IMAP_PROP_MESSAGE_HEADER_FIELD 32
/* Text, indexed: the value of header field i. */
#define ZK_IMAP_PROP_MESSAGE_HEADER_VALUE 33
/* Text: all header fields as "name: value" lines; setting it splits the text into fields. */
#define ZK_IMAP_PROP_MESSAGE_HEADERS_TEXT 34
/* Text, read only: the sequence number (or UID) of the last fetched message. */
#define ZK_IMAP_PROP_MESSAGE_ID 35
/* Integer, read only: the number of message summaries. */
#define ZK_IMAP_PROP_MESSAGE_INFO_COUNT 36
/* Text, read only, indexed: the date of summary i. */
#define ZK_IMAP_PROP_MESSAGE_INFO_DATE 37
/* Text, read only, indexed: the flags of summary i. */
#define ZK_IMAP_PROP_MESSAGE_INFO_FLAGS 38
/* Text, read only, indexed: the From addresses of summary i. */
#define ZK_IMAP_PROP_MESSAGE_INFO_FROM 39
/* Text, read only, indexed: the message id of summary i. */
#define ZK_IMAP_PROP_MESSAGE_INFO_MESSAGE_ID 40
/* Integer, read only, indexed: the size of summary i. */
#define ZK_IMAP_PROP_MESSAGE_INFO_SIZE 41
/* Text, read only, indexed: the subject of summary i. */
#define ZK_IMAP_PROP_MESSAGE_INFO_SUBJECT 42
/* Text, read only: the envelope In-Reply-To of the last fetched message. */
#define ZK_IMAP_PROP_MESSAGE_IN_REPLY_TO 43
/* Text, read only: the envelope Message-ID of the last fetched message. */
#define ZK_IMAP_PROP_MESSAGE_NET_ID 44
/* Integer, read only: the number of body parts of the last fetched message. */
#define ZK_IMAP_PROP_MESSAGE_PART_COUNT 45
/* Text, read only, indexed: the transfer encoding of part i. */
#define ZK_IMAP_PROP_MESSAGE_PART_CONTENT_ENCODING 46
/* Text, read only, indexed: the content type of part i. */
#define ZK_IMAP_PROP_MESSAGE_PART_CONTENT_TYPE 47
/* Text, read only, indexed: the file name of part i. */
#define ZK_IMAP_PROP_MESSAGE_PART_FILENAME 48
/* Text, read only, indexed: the part id of part i ("1", "2.1" ...). */
#define ZK_IMAP_PROP_MESSAGE_PART_ID 49
/* Text, read only, indexed: the multipart subtype that holds part i. */
#define ZK_IMAP_PROP_MESSAGE_PART_MULTIPART_MODE 50
/* Text, read only, indexed: the parameter list of part i as received. */
#define ZK_IMAP_PROP_MESSAGE_PART_PARAMETERS 51
/* Integer, read only, indexed: the size of part i. */
#define ZK_IMAP_PROP_MESSAGE_PART_SIZE 52
/* Integer, read only: the number of To, Cc and Bcc addresses of the last fetched message. */
#define ZK_IMAP_PROP_MESSAGE_RECIPIENT_COUNT 53
/* Text, read only, indexed: address i. */
#define ZK_IMAP_PROP_MESSAGE_RECIPIENT_ADDRESS 54
/* Text, read only, indexed: the display name of address i. */
#define ZK_IMAP_PROP_MESSAGE_RECIPIENT_NAME 55
/* Text, read only, indexed: the extra text of address i. */
#define ZK_IMAP_PROP_MESSAGE_RECIPIENT_EXTRA 56
/* Integer, read only, indexed: 0 To, 1 Cc, 2 Bcc. */
#define ZK_IMAP_PROP_MESSAGE_RECIPIENT_TYPE 57
/* Text, read only: the envelope Reply-To addresses of the last fetched message. */
#define ZK_IMAP_PROP_MESSAGE_REPLY_TO 58
/* Text, read only: the envelope Sender addresses of the last fetched message. */
#define ZK_IMAP_PROP_MESSAGE_SENDER 59
/* Text: the message numbers or UIDs the message actions work on; searches replace it. */
#define ZK_IMAP_PROP_MESSAGE_SET 60
/* Integer, read only: the size of the last fetched message. */
#define ZK_IMAP_PROP_MESSAGE_SIZE 61
/* Text, read only: the subject of the last fetched message. */
#define ZK_IMAP_PROP_MESSAGE_SUBJECT 62
/* Text: the fetched text or part when no LocalFile is set; the body that AppendToMailbox
 * sends. */
#define ZK_IMAP_PROP_MESSAGE_TEXT 63
/* Text: the password. */
#define ZK_IMAP_PROP_PASSWORD 64
/* Boolean: fetches leave the \Seen flag alone (BODY.PEEK). */
#define ZK_IMAP_PROP_PEEK_MODE 65
/* Integer, read only: the number of recent messages in the selected mailbox. */
#define ZK_IMAP_PROP_RECENT_MESSAGE_COUNT 66
/* Text: sort keys; when set, searches sort and message-set actions sort first. */
#define ZK_IMAP_PROP_SORT_CRITERIA 67
/* Integer: first byte (counted from 1) of a partial fetch, 0 for none. */
#define ZK_IMAP_PROP_START_BYTE 68
/* Integer: seconds an action may take (60). */
#define ZK_IMAP_PROP_TIMEOUT 69
/* Boolean: the message actions use UIDs; cannot change while an action runs. */
#define ZK_IMAP_PROP_UID_MODE 70
/* Text, read only: the UIDVALIDITY of the selected mailbox. */
#define ZK_IMAP_PROP_UID_VALIDITY 71
/* Text: the user name. */
#define ZK_IMAP_PROP_USER 72

/* Methods (IMAP_Do). */
/* AddMessageFlags(flags text): adds the flags to the messages of MessageSet. */
#define ZK_IMAP_METHOD_ADD_MESSAGE_FLAGS 2
/* AppendToMailbox(): stores MessageHeaders and MessageText as a message in Mailbox. */
#define ZK_IMAP_METHOD_APPEND_TO_MAILBOX 3
/* CheckMailbox(): asks for a checkpoint of the selected mailbox. */
#define ZK_IMAP_METHOD_CHECK_MAILBOX 4
/* CloseMailbox(): closes the selected mailbox, removing deleted messages. */
#define ZK_IMAP_METHOD_CLOSE_MAILBOX 5
/* Config(setting text[, answer]): sets "Name=value" or reads "Name" into argument 2. */
#define ZK_IMAP_METHOD_CONFIG 6
/* Connect(): connects when needed and logs in. */
#define ZK_IMAP_METHOD_CONNECT 7
/* CopyToMailbox(): copies the messages of MessageSet to Mailbox. */
#define ZK_IMAP_METHOD_COPY_TO_MAILBOX 8
/* CreateMailbox(): creates Mailbox. */
#define ZK_IMAP_METHOD_CREATE_MAILBOX 9
/* DeleteFromMailbox(): flags the messages of MessageSet deleted. */
#define ZK_IMAP_METHOD_DELETE_FROM_MAILBOX 10
/* DeleteMailbox(): deletes Mailbox. */
#define ZK_IMAP_METHOD_DELETE_MAILBOX 11
/* DeleteMailboxACL(user text): removes the user's rights on Mailbox. */
#define ZK_IMAP_METHOD_DELETE_MAILBOX_ACL 12
/* Disconnect(): logs out and closes. */
#define ZK_IMAP_METHOD_DISCONNECT 13
/* DoEvents(): dispatches one waiting message of the thread. */
#define ZK_IMAP_METHOD_DO_EVENTS 14
/* ExamineMailbox(): selects Mailbox read-only. */
#define ZK_IMAP_METHOD_EXAMINE_MAILBOX 15
/* ExpungeMailbox(): removes the deleted messages of the selected mailbox. */
#define ZK_IMAP_METHOD_EXPUNGE_MAILBOX 16
/* FetchMessageHeaders(): fetches the headers of MessageSet into MessageHeaders. */
#define ZK_IMAP_METHOD_FETCH_MESSAGE_HEADERS 17
/* FetchMessageInfo(): fetches summaries, envelopes and body structures of MessageSet. */
#define ZK_IMAP_METHOD_FETCH_MESSAGE_INFO 18
/* FetchMessagePart(part id text): fetches one body part. */
#define ZK_IMAP_METHOD_FETCH_MESSAGE_PART 19
/* FetchMessageText(): fetches the message text. */
#define ZK_IMAP_METHOD_FETCH_MESSAGE_TEXT 20
/* GetMailboxACL(): raises MailboxACL for every identifier with rights on Mailbox. */
#define ZK_IMAP_METHOD_GET_MAILBOX_ACL 21
/* Interrupt(): ends the running action with 301. */
#define ZK_IMAP_METHOD_INTERRUPT 22
/* ListMailboxes(): lists the mailboxes that match Mailbox. */
#define ZK_IMAP_METHOD_LIST_MAILBOXES 23
/* ListSubscribedMailboxes(): lists the subscribed mailboxes that match Mailbox. */
#define ZK_IMAP_METHOD_LIST_SUBSCRIBED_MAILBOXES 24
/* LocalizeDate(date text, answer): the RFC 822 date as local "MM/DD/YYYY HH:MM:SS". */
#define ZK_IMAP_METHOD_LOCALIZE_DATE 25
/* MoveToMailbox(): copies the messages of MessageSet to Mailbox and flags them deleted. */
#define ZK_IMAP_METHOD_MOVE_TO_MAILBOX 26
/* Noop(): asks for news of the selected mailbox. */
#define ZK_IMAP_METHOD_NOOP 27
/* RenameMailbox(new name text): renames Mailbox. */
#define ZK_IMAP_METHOD_RENAME_MAILBOX 28
/* SetMessageFlags(): replaces the flags of MessageSet with MessageFlags. */
#define ZK_IMAP_METHOD_SET_MESSAGE_FLAGS 29
/* SearchMailbox(criteria text): searches the selected mailbox (and fetches the summaries
 * found). */
#define ZK_IMAP_METHOD_SEARCH_MAILBOX 30
/* SelectMailbox(): selects Mailbox. */
#define ZK_IMAP_METHOD_SELECT_MAILBOX 31
/* SetMailboxACL(user text, rights text): sets the user's rights on Mailbox. */
#define ZK_IMAP_METHOD_SET_MAILBOX_ACL 32
/* SubscribeMailbox(): subscribes Mailbox. */
#define ZK_IMAP_METHOD_SUBSCRIBE_MAILBOX 34
/* DeleteMessageFlags(): removes MessageFlags from the messages of MessageSet. */
#define ZK_IMAP_METHOD_DELETE_MESSAGE_FLAGS 35
/* UnsubscribeMailbox(): unsubscribes Mailbox. */
#define ZK_IMAP_METHOD_UNSUBSCRIBE_MAILBOX 36

/* Events. */
/* ConnectionStatus(ConnectionEvent text, StatusCode, Description): connection progress. */
#define ZK_IMAP_EVENT_CONNECTION_STATUS 1
/* EndTransfer(Direction): a fetched text or part is complete (Direction 1). */
#define ZK_IMAP_EVENT_END_TRANSFER 2
/* Error(ErrorCode, Description): a socket or file error. */
#define ZK_IMAP_EVENT_ERROR 3
/* Header(Field, Value): a header line of a header fetch. */
#define ZK_IMAP_EVENT_HEADER 4
/* MailboxACL(Mailbox, User, Rights): an identifier and its rights. */
#define ZK_IMAP_EVENT_MAILBOX_ACL 5
/* MailboxList(Mailbox, Separator, Flags): a listed mailbox. */
#define ZK_IMAP_EVENT_MAILBOX_LIST 6
/* MessageInfo(MessageId, Subject, MessageDate, From, Flags, Size): a message summary. */
#define ZK_IMAP_EVENT_MESSAGE_INFO 7
/* MessagePart(PartId, Size, ContentType, Filename, ContentEncoding, Parameters,
 * MultipartMode): a body part. */
#define ZK_IMAP_EVENT_MESSAGE_PART 8
/* ProtocolTrace(Direction, Message): a command sent (0), a reply (1), information (2). */
#define ZK_IMAP_EVENT_PROTOCOL_TRACE 9
/* StartTransfer(Direction): a fetched text or part begins (Direction 1). */
#define ZK_IMAP_EVENT_START_TRANSFER 10
/* Transfer(Direction, BytesTransferred 64-bit by address, PercentDone, Text): a piece of
 * fetched data. */
#define ZK_IMAP_EVENT_TRANSFER 11

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_IMAP_H_ */
