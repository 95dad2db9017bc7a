/*
 * DNS: asks a DNS server one question of any record type over UDP and keeps the records of
 * the reply, so that every field of every section can be read by record index. With a
 * Timeout of 0, Query returns at once and the Response event reports the reply later.
 */
#ifndef ZENTRIK_DNS_H_
#define ZENTRIK_DNS_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(DNS)
#ifdef __cplusplus
}
#endif

/* Properties. Indexed ones take a record index in the section chosen by RecordSource. */
#define ZK_DNS_PROP_DNS_PORT 1 /* integer: the DNS server's port (53) */
/* text: the server's address; a host name reads back resolved */
#define ZK_DNS_PROP_DNS_SERVER 2
#define ZK_DNS_PROP_IDLE 3       /* boolean, read-only: no socket is open */
#define ZK_DNS_PROP_LOCAL_HOST 4 /* text: the local address to bind */
/* integer: record type asked for; 100 a reverse lookup */
#define ZK_DNS_PROP_QUERY_TYPE 5
/* integer, read-only: records in the selected section */
#define ZK_DNS_PROP_RECORD_COUNT 6
#define ZK_DNS_PROP_RECORD_DOMAIN 7 /* text, indexed: the record's owner name */
/* integer, indexed: fields of the record's type */
#define ZK_DNS_PROP_FIELD_COUNT 8
/* integer: field read by FieldName and FieldValue, -1 raw */
#define ZK_DNS_PROP_FIELD_INDEX 9
/* text, indexed: name of the field at FieldIndex */
#define ZK_DNS_PROP_FIELD_NAME 10
/* bytes, indexed: value of the field at FieldIndex; a field that cannot be read gives an empty
 * value of length 0 and leaves its code (220, 221 or 223) as the last error */
#define ZK_DNS_PROP_FIELD_VALUE 11
#define ZK_DNS_PROP_RECORD_DATA 12      /* bytes, indexed: the record's raw data */
#define ZK_DNS_PROP_RECORD_TYPE 13      /* integer, indexed: the record's type number */
#define ZK_DNS_PROP_RECORD_TYPE_NAME 14 /* text, indexed: the record's type name */
#define ZK_DNS_PROP_RECORD_TTL 15       /* integer, indexed: the record's TTL */
/* integer: 0 answer, 1 authority, 2 additional section */
#define ZK_DNS_PROP_RECORD_SOURCE 16
#define ZK_DNS_PROP_RECURSIVE 17 /* boolean: ask the server to recurse (true) */
/* integer: id of the next query; 15 bits are kept */
#define ZK_DNS_PROP_QUERY_ID 18
/* text, read-only: "OK" or the reply's status; empty while waiting */
#define ZK_DNS_PROP_STATUS_TEXT 19
/* integer, read-only: the reply's RCODE, 100 for no records */
#define ZK_DNS_PROP_STATUS_CODE 20
/* integer: seconds a query waits (60); 0 returns at once */
#define ZK_DNS_PROP_TIMEOUT 21

/* Methods. */
/* argument 0 "Name=value" or "Name"; the answer in argument 1 */
#define ZK_DNS_METHOD_CONFIG 2
/* dispatches the thread's waiting messages once; 0 */
#define ZK_DNS_METHOD_DO_EVENTS 3
/* record index, field name; the value in argument 2 */
#define ZK_DNS_METHOD_GET_FIELD_VALUE 4
#define ZK_DNS_METHOD_INTERRUPT 5 /* ends a waiting Query, which returns 301 */
#define ZK_DNS_METHOD_QUERY 6     /* argument 0: the name (an address for type 100) */

/* Events. */
/* ErrorCode (int), Description (text): a receive error */
#define ZK_DNS_EVENT_ERROR 1
/* RequestId (int), Domain (text), StatusCode (int), Description (text), Authoritative (int: 4
 * when the server is authoritative, else 0): a reply has arrived */
#define ZK_DNS_EVENT_RESPONSE 2

/* Query types with a name of their own. */
/* a reverse lookup of an IPv4 or IPv6 address, sent as PTR */
#define ZK_DNS_TYPE_REVERSE 100

/* Status code of a reply without records. */
#define ZK_DNS_STATUS_NO_RECORDS 100

/* Codes of DNS. */
/* a record index outside the section, or data outside the reply */
#define ZK_DNS_ERR_BAD_RECORD 220
/* a field index or name the record's type does not have */
#define ZK_DNS_ERR_BAD_FIELD 221
#define ZK_DNS_ERR_BAD_SOURCE 222   /* RecordSource outside 0 to 2 */
#define ZK_DNS_ERR_UNKNOWN_TYPE 223 /* a record type whose fields are not known */
#define ZK_DNS_ERR_NO_SERVER 290    /* no DNS server is known: set DNSServer */

#endif /* ZENTRIK_DNS_H_ */
