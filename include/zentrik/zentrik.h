/*
 * Zentrik: internet-protocol components behind a flat C interface.
 *
 * Calling model
 * -------------
 * Every component X offers the same ten entry points (X_Create ... X_StaticDestroy, declared
 * by ZK_DECLARE_COMPONENT below and described there). An application creates an object with a
 * callback and a context, reads and writes numbered properties with X_Get and X_Set, calls
 * numbered methods with X_Do and receives numbered events through the callback. Each
 * component's own header names its property, method and event ids.
 *
 * Texts are 8-bit strings in the object's code page (the "CodePage" setting; 0 means the
 * system's ANSI code page). Every property and method also has a UTF-16 form, chosen by adding
 * an offset to the id (ids are compared as signed 32-bit values):
 *   X_Get  id + ZK_WIDE   (10001..20000)  texts and byte strings returned in UTF-16;
 *   X_Get  id + ZK_BYTES  (above 20000)   the same as id + ZK_WIDE;
 *   X_Set  id + ZK_WIDE   (10001..20000)  a text value is a NUL-terminated UTF-16 text;
 *   X_Set  id + ZK_BYTES  (above 20000)   bytes with their given length, like the plain id;
 *   X_Do   id + ZK_WIDE   (above 10000)   text arguments and text answers in UTF-16; there is
 *                                         no second offset (method 20005 is method 10005).
 * Numbers are the same in every form. 10000 itself is a plain id and 20000 is the UTF-16 form
 * of id 10000.
 *
 * An event callback that answers ZK_EVENT_RETRY_WIDE receives the same event once more, as
 * id + ZK_WIDE, with its texts in UTF-16; a byte string keeps its narrow byte count in the
 * lengths array and its UTF-16 text is padded with zeros to at least that many units. The
 * retry is made once: an answer of ZK_EVENT_RETRY_WIDE to it is not retried again.
 *
 * Who owns which text
 * -------------------
 * Everything the library returns belongs to the object; the application never frees it.
 *   - A narrow text or byte string from X_Get stays valid until that property changes (by the
 *     application or by the object's own work), is read again, or the object is destroyed.
 *   - A UTF-16 text from X_Get stays valid until the next UTF-16 X_Get of the same property.
 *   - A method's answer texts stay valid until the next call of the same method.
 *   - X_GetLastError's text stays valid until the next call on the object.
 *   - Event arguments are valid only while the callback runs. To replace a by-reference text,
 *     store the address of the application's own text in its slot; the library copies it
 *     (converting it from UTF-16 in the retry) as soon as the callback returns.
 * Whatever the application passes in (texts, byte strings, 64-bit values) is read during the
 * call and copied; the library keeps no pointer to it.
 *
 * 64-bit numbers (byte counts, sizes) always travel by address: X_Get returns the address of
 * the value, X_Set and X_Do take the address of an int64_t, and an event argument is the
 * address of the value with length 0.
 *
 * Errors: X_Set and X_Do return a result code (0 for success), which is also kept as the
 * object's last error code; X_GetLastError gives its text. A code the operation left without
 * a text gets one derived from it ("Out of memory.", "Interrupted.", "[10061] Connection
 * refused", "[12345] (no description available)"). A success leaves an older text in place,
 * and X_Get sets the code to 0 but leaves the text.
 *
 * Config: every component has a Config method. Argument 0 is "Name=value" to change a setting
 * or "Name" alone to read one (names ignore case; a number in brackets after the name is an
 * index); argument 1 receives the answer text. Booleans are answered "True" or "False" (a few
 * settings answer "TRUE" or "FALSE") and are set true by "True", "yes" or "1" in any case. A
 * name no part of the object knows gives ZK_ERR_UNKNOWN_SETTING and "Unknown config setting.".
 * Every object knows "CodePage" and "CharsetMode".
 *
 * Threads: an object is used from one thread at a time: the thread whose message queue
 * receives its socket notifications. Waiting methods pump that thread's messages. Different
 * objects may be used on different threads; the library starts no threads of its own.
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
 * The application's event function, called on the thread that is inside the library.
 *   context      the value given to X_Create;
 *   event_id     the event's number, or that number + ZK_WIDE in the UTF-16 retry;
 *   arg_count    the number of arguments of that event;
 *   arg_values   one 64-bit slot an argument: an int32 sign-extended, the address of an
 *                int64_t, or the address of a NUL-terminated text or of a byte string (never
 *                null: an absent text arrives as an empty one). By-reference arguments (the
 *                component's header marks them) may be overwritten: a number with the new
 *                value, a text with the address of the new text; the library reads them back
 *                after the call;
 *   arg_lengths  the byte count of each byte-string argument, 0 for every other kind, and one
 *                more entry set to 0.
 * Returns the application's answer; ZK_EVENT_RETRY_WIDE asks for the UTF-16 retry. The
 * callback may call any entry point of the object, X_Destroy included: an object destroyed from
 * inside its own event raises no further events and is freed when the library's outermost call
 * on it returns.
 */
typedef int(ZK_CALL* zk_event_callback)(void* context, int event_id, int arg_count,
                                        int64_t* arg_values, int* arg_lengths);

/* Id offsets and ids shared by every component. */
#define ZK_WIDE 10000  /* UTF-16 form of a property or method id */
#define ZK_BYTES 20000 /* X_Get: UTF-16 form; X_Set: bytes with their given length */
/* X_Get: the address of ZK_VERSION_TEXT, narrow and never converted; ZK_WIDE and ZK_BYTES
 * (the offsets applied to this id) answer the same. */
#define ZK_ID_VERSION 0
/* X_Get: the object's code page as a signed integer, in every form of the id. */
#define ZK_ID_CODE_PAGE 2010

/* The callback's answer that asks for the UTF-16 retry of an event. */
#define ZK_EVENT_RETRY_WIDE (-10000)

/* Result codes shared by every component. Windows Sockets codes (10004 and up, 11001 to
 * 11004) pass through unchanged; their texts read "[code] description". */
#define ZK_OK 0
#define ZK_ERR_UNKNOWN_ID (-1)      /* X_Set of an undefined or read-only id; no epilogue */
#define ZK_ERR_UNKNOWN_SETTING (-1) /* Config: "Unknown config setting." */
#define ZK_ERR_OUT_OF_MEMORY 200    /* "Out of memory." */
#define ZK_ERR_LIMIT_REACHED 213    /* a document passed a fixed parser bound; the text names it */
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

/*
 * Declares the ten entry points of component X.
 *
 * X_Create(callback, context)
 *   A new object with its defaults, or NULL when memory runs out. callback may be NULL: the
 *   object then raises no events. context is handed back on every event.
 * X_Destroy(object)
 *   Closes what the object holds and frees it; NULL does nothing. Returns 0.
 * X_Get(object, property_id, index, length)
 *   The property's value: a number sign-extended, a boolean 0 or 1, the address of an int64_t,
 *   or the address of a NUL-terminated text or byte string (an absent text is ""). index
 *   selects the entry of a list property. length, when not NULL, receives the byte count of a
 *   byte-string property, or in the UTF-16 form its number of UTF-16 units (a few byte-string
 *   properties report a failed read there as an error code, their headers say which); it is
 *   not written for texts and numbers. Sets the last error code to 0 and leaves its text. An id the
 *   component does not define answers 0, as does a UTF-16 form whose copy cannot be made.
 * X_Set(object, property_id, index, value, length)
 *   Stores value (a number, the address of an int64_t, or the address of a text or of
 *   length bytes) and returns the result code, which becomes the last error code. An
 *   undefined or read-only id returns ZK_ERR_UNKNOWN_ID and leaves the last error alone.
 * X_Do(object, method_id, arg_count, arg_values, arg_lengths)
 *   Calls the method with arg_count arguments (numbers, int64_t addresses, text or byte-string
 *   addresses with their byte counts in arg_lengths, which may be NULL when no argument is a
 *   byte string) and returns the result code, which becomes the last error code. The method
 *   writes its answers (a number, or the address of an answer text) into arg_values at the
 *   places its documentation gives; in the UTF-16 form an answer text is converted only when
 *   the call succeeded. An undefined method id does nothing and returns 0.
 * X_CheckIndex(object, property_id, index)
 *   ZK_ERR_BAD_INDEX when property_id is a list property and index is negative or not below
 *   its count; 0 otherwise, also for property_id -1 and for properties that are not lists. The
 *   last error code is not changed.
 * X_GetLastError(object)
 *   The last error text, narrow, never NULL; it also carries the answer of a Config query.
 * X_GetLastErrorCode(object)
 *   The code of the last X_Set or X_Do (0 after any X_Get).
 * X_StaticInit(module), X_StaticDestroy()
 *   The process-wide set-up and clean-up (Windows Sockets, the hidden window class, optional
 *   system libraries), shared by use count. The library's entry function calls them for every
 *   component on load and unload; applications need not call them. Both return 0.
 */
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
