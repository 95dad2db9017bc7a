/*
 * SMPP: sends and receives short messages through a short-message centre over SMPP 5.0, 3.4
 * or 3.3 (TCP port 2775). The object binds as transceiver, transmitter or receiver, submits
 * to one recipient or a list, queries, cancels and replaces submitted messages, and answers
 * the centre's deliveries and link checks by itself while it waits.
 */
#ifndef ZENTRIK_SMPP_H_
#define ZENTRIK_SMPP_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(SMPP)
#ifdef __cplusplus
}
#endif

/* Properties. */
/* boolean, read-only: connected and bound */
#define ZK_SMPP_PROP_CONNECTED 1
/* boolean: take the proxy settings from the system */
#define ZK_SMPP_PROP_FIREWALL_AUTO_DETECT 2
/* integer: proxy type 0-5; also sets FirewallPort */
#define ZK_SMPP_PROP_FIREWALL_TYPE 3
#define ZK_SMPP_PROP_FIREWALL_HOST 4     /* text: proxy host */
#define ZK_SMPP_PROP_FIREWALL_PASSWORD 5 /* text: proxy password */
#define ZK_SMPP_PROP_FIREWALL_PORT 6     /* integer: proxy port */
#define ZK_SMPP_PROP_FIREWALL_USER 7     /* text: proxy user */
/* boolean, read-only: false while a request waits for its response */
#define ZK_SMPP_PROP_IDLE 8
#define ZK_SMPP_PROP_LOCAL_HOST 9 /* text: the local address to bind */
/* text: validity_period of submissions */
#define ZK_SMPP_PROP_VALIDITY_PERIOD 10
/* text, read-only: message_id of the last response that carried one */
#define ZK_SMPP_PROP_MESSAGE_ID 11
#define ZK_SMPP_PROP_PRIORITY 12 /* integer: priority_flag, 0-3 */
/* text: password of the bind; cannot change while bound */
#define ZK_SMPP_PROP_PASSWORD 13
#define ZK_SMPP_PROP_RECIPIENT_COUNT 14 /* integer: number of recipients, 0-255 */
/* text, indexed: address of recipient i */
#define ZK_SMPP_PROP_RECIPIENT_ADDRESS 15
/* integer, indexed: 0 an SME address, 1 a distribution list */
#define ZK_SMPP_PROP_RECIPIENT_TYPE 16
/* text: schedule_delivery_time of submissions */
#define ZK_SMPP_PROP_SCHEDULE_DELIVERY_TIME 17
/* text: source_addr of every request; "localhost" stands for LocalHost */
#define ZK_SMPP_PROP_SENDER_ADDRESS 18
/* integer: service_type 0 (none), CMT, CPT, VMN, VMA, WAP, USSD, CBS (7) */
#define ZK_SMPP_PROP_SERVICE_TYPE 19
#define ZK_SMPP_PROP_REMOTE_PORT 20 /* integer: the centre's port (2775) */
#define ZK_SMPP_PROP_REMOTE_HOST 21 /* text: the centre's host */
/* integer: 0 SMPP 5.0, 1 SMPP 3.4, 2 SMPP 3.3; cannot change while bound */
#define ZK_SMPP_PROP_SMPP_VERSION 22
#define ZK_SMPP_PROP_SYSTEM_TYPE 23 /* text: system_type of the bind, at most 12 bytes */
#define ZK_SMPP_PROP_TIMEOUT 24     /* integer: seconds a request waits (60) */
/* text: system_id of the bind; cannot change while bound */
#define ZK_SMPP_PROP_USER_ID 25

/* Methods. */
/* argument 0: type (0 SME address, 1 distribution list); argument 1: address */
#define ZK_SMPP_METHOD_ADD_RECIPIENT 2
/* argument 0: message id; cancels it for recipient 0 */
#define ZK_SMPP_METHOD_CANCEL_MESSAGE 3
#define ZK_SMPP_METHOD_CHECK_LINK 4 /* sends enquire_link and waits for its answer */
/* argument 0: message id; raises QueryResult */
#define ZK_SMPP_METHOD_QUERY_MESSAGE 5
/* argument 0 "Name=value" or "Name"; the answer in argument 1 */
#define ZK_SMPP_METHOD_CONFIG 6
/* argument 0: user id; argument 1: password; connects and binds */
#define ZK_SMPP_METHOD_CONNECT 7
#define ZK_SMPP_METHOD_DISCONNECT 8 /* unbinds when bound, then closes */
/* dispatches the thread's waiting messages once; 0 */
#define ZK_SMPP_METHOD_DO_EVENTS 9
/* disconnects, and every running wait ends with 301 */
#define ZK_SMPP_METHOD_INTERRUPT 10
/* argument 0: message id; argument 1: the new text */
#define ZK_SMPP_METHOD_REPLACE_MESSAGE 11
/* argument 0: command id; argument 1: the body (bytes); argument 2 receives the response body */
#define ZK_SMPP_METHOD_SEND_COMMAND 12
/* argument 0: data (bytes) sent in data_sm; argument 1 receives the message id */
#define ZK_SMPP_METHOD_SEND_DATA 13
/* argument 0: the text; argument 1 receives the message id */
#define ZK_SMPP_METHOD_SEND_MESSAGE 14

/* Events. */
#define ZK_SMPP_EVENT_CONNECTED 1 /* StatusCode (int), Description (text) */
/* ConnectionEvent (text), StatusCode (int), Description (text) */
#define ZK_SMPP_EVENT_CONNECTION_STATUS 2
#define ZK_SMPP_EVENT_DISCONNECTED 3 /* StatusCode (int), Description (text) */
#define ZK_SMPP_EVENT_ERROR 4        /* ErrorCode (int), Description (text) */
/* SourceAddress, ScheduleDeliveryTime, ValidityPeriod (texts), Message (bytes: the argument's
   length holds their count) */
#define ZK_SMPP_EVENT_MESSAGE_IN 5
/* MessageId (text), MessageState (int), ErrorCode (int), FinalDate (text) */
#define ZK_SMPP_EVENT_QUERY_RESULT 6
/* Direction (int, 0 sent, 1 received), PDU (bytes), Length (int), CommandId (int),
   CommandName (text), StatusText (text), SequenceNumber (int) */
#define ZK_SMPP_EVENT_PDU_TRACE 7

/* Codes of SMPP. */
#define ZK_SMPP_ERR_PROTOCOL 660            /* an error response, with its status text */
#define ZK_SMPP_ERR_USER_ID_BUSY 661        /* UserId set while bound */
#define ZK_SMPP_ERR_PASSWORD_BUSY 662       /* Password set while bound */
#define ZK_SMPP_ERR_VERSION_BUSY 663        /* SMPPVersion set while bound */
#define ZK_SMPP_ERR_OUT_OF_RANGE 664        /* a value outside its range */
#define ZK_SMPP_ERR_UNSUPPORTED_VERSION 665 /* SMPPVersion above 2 */
#define ZK_SMPP_ERR_RECIPIENT_INDEX 666     /* a recipient index outside the list */
#define ZK_SMPP_ERR_TOO_LONG 667            /* a message or data too long */

#endif /* ZENTRIK_SMPP_H_ */
