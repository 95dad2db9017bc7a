/*
 * Zentrik: internet-protocol components behind a flat C interface.
 *
 * Calling model
 * -------------
 * Every component X offers the same ten entry points (X_Create ... X_StaticDestroy, declared
 * by ZK_DECLARE_COMPONENT below). An application creates an object with a callback and a
 * context, reads and writes numbered properties with X_Get and X_Set, calls numbered methods
 * with X_Do and receives numbered events through the callback. Each component's own header
 * names its property, method and event ids.
 *
 * Texts are 8-bit strings in the object's code page (the "CodePage" setting; 0 means the
 * system's ANSI code page). Every property and method also has a UTF-16 form:
 *   X_Get  id + ZK_WIDE   (10000)  returns texts and byte strings in UTF-16;
 *   X_Get  id + ZK_BYTES  (20000)  the same as id + ZK_WIDE;
 *   X_Set  id + ZK_WIDE             takes a NUL-terminated UTF-16 text;
 *   X_Set  id + ZK_BYTES            takes bytes with their given length, like the plain id;
 *   X_Do   id + ZK_WIDE             takes and answers texts in UTF-16.
 * An event callback that answers ZK_EVENT_RETRY_WIDE receives the same event once more, as
 * id + ZK_WIDE, with its texts in UTF-16.
 *
 * Ownership: a text or byte string returned by the library belongs to the object and stays
 * valid until the next call that changes the same property, method answer or error text, or
 * until the object is destroyed. Whatever the application passes in is copied.
 *
 * 64-bit numbers (byte counts, sizes) always travel by address: X_Get returns the address of
 * the value, X_Set and X_Do take the address of an int64_t, and an event argument is the
 * address of the value with length 0.
 *
 * An object is used from one thread at a time: the thread whose message queue receives its
 * socket notifications. Waiting methods pump that thread's messages.
 */
#ifndef ZENTRIK_ZENTRIK_H_
#define ZENTRIK_ZENTRIK_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && !defined(ZENTRIK_STATIC)
#if defined(ZENTRIK_BUILDING_LIBRARY)
#define ZK_API __declspec(dllexport)
#else
#define ZK_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define ZK_API __attribute__((visibility("default")))
#else
#define ZK_API
#endif

#if defined(_WIN32)
#define ZK_CALL __stdcall
#else
#define ZK_CALL
#endif

/* The library's version text, answered by X_Get of ZK_ID_VERSION in every component. */
#define ZK_VERSION_TEXT "ZENTRIK_VERSION_8_1_4415"

/* Opaque handle of a component object. */
typedef struct zk_object zk_object;

/*
 * The application's event function.
 *   context      the value given to X_Create;
 *   event_id     the event's number, or that number + ZK_WIDE in the UTF-16 retry;
 *   arg_count    the number of arguments;
 *   arg_values   one 64-bit slot an argument: an int32 sign-extended, the address of an
 *                int64_t, or the address of a NUL-terminated text or of a byte string.
 *                By-reference arguments may be overwritten; the library reads them back;
 *   arg_lengths  the byte count of each byte-string argument, 0 for every other kind, and one
 *                more entry set to 0.
 * Returns an answer; ZK_EVENT_RETRY_WIDE asks for the UTF-16 retry.
 */
typedef int(ZK_CALL* zk_event_callback)(void* context, int event_id, int arg_count,
                                        int64_t* arg_values, int* arg_lengths);

/* Id offsets and ids shared by every component. */
#define ZK_WIDE 10000        /* UTF-16 form of a property or method id */
#define ZK_BYTES 20000       /* X_Get: UTF-16 form; X_Set: bytes with their given length */
#define ZK_ID_VERSION 0      /* X_Get: address of ZK_VERSION_TEXT (never converted) */
#define ZK_ID_CODE_PAGE 2010 /* X_Get: the object's code page */

/* The callback's answer that asks for the UTF-16 retry of an event. */
#define ZK_EVENT_RETRY_WIDE (-10000)

/* Result codes shared by every component. Windows Sockets codes (10004 and up, 11001 to
 * 11004) pass through unchanged; their texts read "[code] description". */
#define ZK_OK 0
#define ZK_ERR_UNKNOWN_ID (-1)      /* X_Set of an id the component does not define */
#define ZK_ERR_UNKNOWN_SETTING (-1) /* Config: "Unknown config setting." */
#define ZK_ERR_OUT_OF_MEMORY 200    /* "Out of memory." */
#define ZK_ERR_BAD_INDEX 280        /* X_CheckIndex: index outside a list property */
#define ZK_ERR_INTERRUPTED 301      /* a wait ended: "Interrupted." or "Timeout." */
#define ZK_ERR_INDEX_RANGE 432      /* an index out of range in a list or a text */
#define ZK_ERR_MALFORMED 508        /* malformed message data */

/* Socket-layer codes shared by the network components. */
#define ZK_ERR_CHANGE_REMOTE_PORT 100 /* RemotePort changed while connecting or connected */
#define ZK_ERR_CHANGE_REMOTE_HOST 101 /* RemoteHost changed while connecting or connected */
#define ZK_ERR_INVALID_ADDRESS 102    /* invalid address */
#define ZK_ERR_ALREADY_CONNECTED 104  /* already connected or listening */
#define ZK_ERR_CHANGE_LOCAL_PORT 106  /* LocalPort changed while active */
#define ZK_ERR_CHANGE_LOCAL_HOST 107  /* LocalHost changed while active or listening */
#define ZK_ERR_CHANGE_LINE_LENGTH 112 /* MaxLineLength changed while connected */
#define ZK_ERR_PORT_ZERO 116          /* port 0 */
#define ZK_ERR_FIREWALL 118           /* firewall (proxy) negotiation failed */
#define ZK_ERR_BAD_CONNECTION_ID 126  /* no such connection */
#define ZK_ERR_LOCAL_FILE 302         /* the local file cannot be opened */
#define ZK_ERR_NEEDS_TIMEOUT 702      /* the operation needs a nonzero Timeout */
#define ZK_ERR_BUSY 703               /* the object is busy with another operation */
#define ZK_ERR_INVALID_ARGUMENT 10022 /* e.g. a line break in a single-line argument */

/* Declares the ten entry points of component X. */
#define ZK_DECLARE_COMPONENT(X)                                                                   \
  ZK_API zk_object* ZK_CALL X##_Create(zk_event_callback callback, void* context);                \
  ZK_API int ZK_CALL X##_Destroy(zk_object* object);                                              \
  ZK_API int64_t ZK_CALL X##_Get(zk_object* object, int property_id, int index, int* length);     \
  ZK_API int ZK_CALL X##_Set(zk_object* object, int property_id, int index, int64_t value,        \
                             int length);                                                         \
  ZK_API int ZK_CALL X##_Do(zk_object* object, int method_id, int arg_count, int64_t* arg_values, \
                            int* arg_lengths);                                                    \
  ZK_API int ZK_CALL X##_CheckIndex(zk_object* object, int property_id, int index);               \
  ZK_API const char* ZK_CALL X##_GetLastError(zk_object* object);                                 \
  ZK_API int ZK_CALL X##_GetLastErrorCode(zk_object* object);                                     \
  ZK_API int ZK_CALL X##_StaticInit(void* module);                                                \
  ZK_API int ZK_CALL X##_StaticDestroy(void);

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_ZENTRIK_H_ */
