/*
 * NetDial: dials and hangs up dial-up and VPN connections through the system's remote-access
 * service, with a phone-book entry or a number; lists phone-book entries, active connections
 * and dialling devices; creates and deletes entries. Dial and HangUp wait for their end and
 * report the progress as DialStatus events.
 */
#ifndef ZENTRIK_NETDIAL_H_
#define ZENTRIK_NETDIAL_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(NetDial)
#ifdef __cplusplus
}
#endif

/* Properties. Texts longer than their limit are cut. */
/* text: callback number when dialling without an entry (128 characters) */
#define ZK_NETDIAL_PROP_CALLBACK_NUMBER 1
/* text: logon domain when dialling without an entry, stored by CreateEntry (15) */
#define ZK_NETDIAL_PROP_DOMAIN 2
#define ZK_NETDIAL_PROP_DEVICE_NAME 3 /* text: the entry's device name (128) */
#define ZK_NETDIAL_PROP_DEVICE_TYPE 4 /* text: the entry's device type (16) */
/* text: the entry's DNS server, dotted; empty for none */
#define ZK_NETDIAL_PROP_DNS_SERVER 5
#define ZK_NETDIAL_PROP_IP_ADDRESS 6         /* text: the entry's IP address, the same way */
#define ZK_NETDIAL_PROP_ENTRY_PHONE_NUMBER 7 /* text: the entry's phone number (128) */
#define ZK_NETDIAL_PROP_WINS_SERVER 8        /* text: the entry's WINS server, the same way */
/* integer: the connection HangUp acts on (the last dialled, or one ActiveConnection reported) */
#define ZK_NETDIAL_PROP_CONNECTION_HANDLE 9
#define ZK_NETDIAL_PROP_IDLE 10 /* boolean, read-only: no dial or hang-up is running */
/* text: password when dialling without an entry, stored by CreateEntry (256) */
#define ZK_NETDIAL_PROP_PASSWORD 11
/* text: the phone-book file; empty is the system's default phone book (256) */
#define ZK_NETDIAL_PROP_PHONE_BOOK 12
/* text: the phone-book entry to dial, create or delete; a write loads the entry's fields
 * (an unknown name keeps those of the previous entry) (256) */
#define ZK_NETDIAL_PROP_ENTRY_NAME 13
/* text: the number to dial without an entry, stored by CreateEntry (128) */
#define ZK_NETDIAL_PROP_PHONE_NUMBER 14
/* boolean, read-only: the system's remote-access library is present */
#define ZK_NETDIAL_PROP_RAS_AVAILABLE 15
/* integer: seconds a dial waits (60) */
#define ZK_NETDIAL_PROP_TIMEOUT 16
/* text: user name when dialling without an entry, stored by CreateEntry (256) */
#define ZK_NETDIAL_PROP_USER_NAME 17

/* Methods. */
/* argument 0 "Name=value" or "Name" (InteractiveDial, UseRemoteDefaultGateway, VPNType and
 * the dial options); the answer in argument 1 */
#define ZK_NETDIAL_METHOD_CONFIG 2
#define ZK_NETDIAL_METHOD_DIAL 3         /* dials and waits until connected or failed */
#define ZK_NETDIAL_METHOD_CREATE_ENTRY 4 /* creates EntryName with the entry fields set */
#define ZK_NETDIAL_METHOD_DELETE_ENTRY 5 /* deletes EntryName from the phone book */
/* hangs ConnectionHandle up and waits until it is gone */
#define ZK_NETDIAL_METHOD_HANG_UP 6
#define ZK_NETDIAL_METHOD_DO_EVENTS 7        /* dispatches the thread's waiting messages once; 0 */
#define ZK_NETDIAL_METHOD_INTERRUPT 8        /* ends a waiting dial or hang-up; 0 */
#define ZK_NETDIAL_METHOD_LIST_CONNECTIONS 9 /* ActiveConnection events */
#define ZK_NETDIAL_METHOD_LIST_DEVICES 10    /* DeviceFound events */
#define ZK_NETDIAL_METHOD_LIST_ENTRIES 11    /* EntryFound events */
/* dials through the system's dial dialog */
#define ZK_NETDIAL_METHOD_DIAL_WITH_DIALOG 12

/* Events. */
/* ConnectionHandle (int), EntryName, DeviceType, DeviceName, StatusText (texts) */
#define ZK_NETDIAL_EVENT_ACTIVE_CONNECTION 1
#define ZK_NETDIAL_EVENT_DEVICE_FOUND 2 /* DeviceName, DeviceType (texts) */
#define ZK_NETDIAL_EVENT_ERROR 3        /* ErrorCode (int), Description (text); never raised */
#define ZK_NETDIAL_EVENT_ENTRY_FOUND 4  /* EntryName (text) */
/* State (int: 8192 connected, 8193 disconnected), ErrorCode (int), StateText, ErrorText
 * (texts; "OK" for no error): dial or hang-up progress */
#define ZK_NETDIAL_EVENT_DIAL_STATUS 5

/* Codes of NetDial; remote-access failures are returned as their own codes (600 to 955). */
#define ZK_NETDIAL_ERR_BUSY 143         /* "Busy performing current action." */
#define ZK_NETDIAL_ERR_NO_LIBRARY 300   /* the remote-access library or dial dialog is missing */
#define ZK_NETDIAL_ERR_ENTRY_EXISTS 302 /* "Entry already exists." */

#endif /* ZENTRIK_NETDIAL_H_ */
