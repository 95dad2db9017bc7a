#pragma once
// A small component that exists only in the framework's tests: it exercises every kind of
// row (numbers, booleans, 64-bit values, texts, bytes, file names, lists, methods, events).
#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(Probe)
#ifdef __cplusplus
}
#endif

enum {
  PROBE_PROP_NUMBER = 1,
  PROBE_PROP_FLAG = 2,
  PROBE_PROP_SIZE = 3, /* 64-bit */
  PROBE_PROP_TEXT = 4,
  PROBE_PROP_DATA = 5,  /* bytes */
  PROBE_PROP_ITEMS = 6, /* list of texts */
  PROBE_PROP_ITEM_COUNT = 7,
  PROBE_PROP_FILE = 8,     /* file name kept as given */
  PROBE_PROP_STATUS = 9,   /* read-only */
  PROBE_PROP_KEYED = 10,   /* list of texts checked by the engine, which explains a bad index;
                              a Set outside it returns 432 without the epilogue */
  PROBE_PROP_DECODED = 11, /* read-only bytes: Data, or nothing with length 223 when it is empty */
};

enum {
  PROBE_METHOD_CONFIG = 2,
  PROBE_METHOD_ECHO = 3,  /* text in, answer in argument 1 */
  PROBE_METHOD_FIRE = 4,  /* raises Data(bytes) and Entity(text ref, Text or "default");
                             answer in argument 0 */
  PROBE_METHOD_FAIL = 5,  /* fails with code argument 0 and no text; 777 keeps no text */
  PROBE_METHOD_ADD64 = 6, /* adds argument 1 to the 64-bit value at argument 0 */
  PROBE_METHOD_GROW = 7,  /* appends argument 0 bytes to Text */
};

enum {
  PROBE_EVENT_DATA = 1,   /* Text (bytes), Count (int64 by address) */
  PROBE_EVENT_ENTITY = 2, /* Name (text), Value (text, by reference), Accept (int, by reference) */
};
