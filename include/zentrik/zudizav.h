/*
 * ZudIzav: encode and decode data in memory or in files (UUencode, base64, quoted-printable,
 * URL escapes, JIS, yEnc, hexadecimal, HTML entities, UTF-8) and compute digests (MD5, SHA-1,
 * HMAC). The entry points are those of every component (zentrik.h).
 *
 * Typical use: set Format, put the plain data in DecodedData (or a path in DecodedFile) and
 * call Encode; the result is in EncodedData (or the file EncodedFile). Decode goes the other
 * way. A file path takes precedence over the data in memory on each side. ZudIzav opens no
 * socket and has no list properties: ZudIzav_CheckIndex always answers 0.
 */
#ifndef ZENTRIK_ZUDIZAV_H_
#define ZENTRIK_ZUDIZAV_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(ZudIzav)

#ifdef __cplusplus
}
#endif

/* Properties. */
enum {
  ZK_ZUDIZAV_PROP_DECODED_DATA = 1,   /* bytes: the plain data; Encode's source when DecodedFile
                                         is empty, Decode's result */
  ZK_ZUDIZAV_PROP_DECODED_FILE = 2,   /* text: path of the plain data's file; Encode reads it,
                                         Decode writes it; after a decode it shows the name found
                                         in the data, while the next run still uses the path set */
  ZK_ZUDIZAV_PROP_ENCODED_DATA = 3,   /* bytes: the encoded data; Encode's result when
                                         EncodedFile is empty, Decode's source */
  ZK_ZUDIZAV_PROP_ENCODED_FILE = 4,   /* text: path of the encoded data's file; a run of '?' in it
                                         asks for numbered split files (see MaxFileSize) */
  ZK_ZUDIZAV_PROP_FILE_COUNT = 5,     /* read-only int: split files the last run wrote or read
                                         (1 without splitting) */
  ZK_ZUDIZAV_PROP_FILE_NAME = 6,      /* text: the name in a UUencode begin line; taken from
                                         DecodedFile when empty (Encode), read from the data
                                         (Decode) */
  ZK_ZUDIZAV_PROP_FORMAT = 7,         /* int: one of ZK_ZUDIZAV_FORMAT_...; another value fails
                                         the next run with ZK_ZUDIZAV_ERR_NO_OUTPUT_LENGTH */
  ZK_ZUDIZAV_PROP_MODE = 8,           /* text: the UUencode file mode, at most 9 characters;
                                         "0755" in a new object, "755" after Reset */
  ZK_ZUDIZAV_PROP_OVERWRITE = 9,      /* boolean: output files may replace existing files */
  ZK_ZUDIZAV_PROP_PROGRESS_STEP = 10, /* int: percent between two Progress events; 0 = none */
};

/* Values of ZK_ZUDIZAV_PROP_FORMAT. */
enum {
  ZK_ZUDIZAV_FORMAT_UUENCODE = 0,
  ZK_ZUDIZAV_FORMAT_BASE64 = 1,
  ZK_ZUDIZAV_FORMAT_QUOTED_PRINTABLE = 2,
  ZK_ZUDIZAV_FORMAT_URL = 3, /* "%xx" escapes */
  ZK_ZUDIZAV_FORMAT_JIS = 4, /* Shift-JIS to ISO-2022-JP and back */
  ZK_ZUDIZAV_FORMAT_YENC = 5,
  ZK_ZUDIZAV_FORMAT_MD5 = 6,  /* encode only: 32 hexadecimal digits */
  ZK_ZUDIZAV_FORMAT_SHA1 = 7, /* encode only: 40 hexadecimal digits */
  ZK_ZUDIZAV_FORMAT_HEX = 8,
  ZK_ZUDIZAV_FORMAT_ENTITIES = 9, /* HTML and XML character entities */
  ZK_ZUDIZAV_FORMAT_HMAC = 10,    /* encode only: raw digest bytes (settings HMACKey and
                                     HMACAlgorithm) */
  ZK_ZUDIZAV_FORMAT_UTF8 = 11,    /* the code page's text to UTF-8 and back */
};

/* Methods (ZudIzav_Do). Each result is also the last error code; its text is the code's
 * text below, empty after success. */
enum {
  ZK_ZUDIZAV_METHOD_CONFIG = 2, /* setting text; answer in argument 1. The component's own
                                   settings: MaxFileSize (0: no splitting), HMACKey (a text,
                                   or hexadecimal digits after "0x"), HMACAlgorithm ("MD5",
                                   "SHA1", optionally with a length in bits: "SHA1-96") */
  ZK_ZUDIZAV_METHOD_DECODE = 3, /* decode the encoded data into the plain data */
  ZK_ZUDIZAV_METHOD_ENCODE = 4, /* encode the plain data */
  ZK_ZUDIZAV_METHOD_RESET = 5,  /* empty data and file properties and HMACKey, restore the
                                   defaults (Mode "755"); FileName keeps its value */
};

/* Events. */
enum {
  ZK_ZUDIZAV_EVENT_1 = 1,        /* code (int), text: never raised by this component */
  ZK_ZUDIZAV_EVENT_PROGRESS = 2, /* percent (int): each ProgressStep mark reached while the
                                    input is read, and the completion marks */
};

/* Result codes of Encode and Decode, with their texts. */
#define ZK_ZUDIZAV_ERR_SHORT_UUENCODED 1    /* UUencoded data ends too early */
#define ZK_ZUDIZAV_ERR_END_NOT_FOUND 2      /* the closing line is missing */
#define ZK_ZUDIZAV_ERR_CANNOT_CREATE 3      /* an output file cannot be created */
#define ZK_ZUDIZAV_ERR_CANNOT_OPEN 4        /* an input file cannot be opened */
#define ZK_ZUDIZAV_ERR_CANNOT_READ 5        /* reading a file failed */
#define ZK_ZUDIZAV_ERR_CANNOT_WRITE 6       /* writing a file failed (a full disk among others) */
#define ZK_ZUDIZAV_ERR_NEED_FILE_NAME 7     /* UUencode needs FileName or DecodedFile */
#define ZK_ZUDIZAV_ERR_FILE_EXISTS 8        /* the output file exists and Overwrite is off */
#define ZK_ZUDIZAV_ERR_OUTPUT_FULL 9        /* the output in memory outgrew its size estimate */
#define ZK_ZUDIZAV_ERR_SPLIT_NAMES_SHORT 10 /* too few '?' for the number of split files */
#define ZK_ZUDIZAV_ERR_NEED_ENCODED_NAME 11 /* splitting needs EncodedFile */
#define ZK_ZUDIZAV_ERR_TOO_MANY_FILES 12    /* more than 100 split files would be needed */
#define ZK_ZUDIZAV_ERR_PERMISSION_DENIED 13 /* a file cannot be written: access denied */
#define ZK_ZUDIZAV_ERR_MEDIA_FULL 14        /* a file cannot be written: the disk is full */
#define ZK_ZUDIZAV_ERR_TOO_MANY_OPEN 15     /* no more file handles */
#define ZK_ZUDIZAV_ERR_NAME_TOO_LONG 16     /* a file name is unusable */
#define ZK_ZUDIZAV_ERR_NO_MORE_FILES 17     /* no further numbered split file to use */
#define ZK_ZUDIZAV_ERR_BEGIN_NOT_FOUND 18   /* no "begin" line in UUencoded data */
#define ZK_ZUDIZAV_ERR_NO_DECODING 19       /* "The current format does not support decoding." */
#define ZK_ZUDIZAV_ERR_YENC_FORMAT 21       /* malformed yEnc header */
#define ZK_ZUDIZAV_ERR_YENC_NO_END 22       /* "=yend" is missing */
#define ZK_ZUDIZAV_ERR_ESCAPE_AT_END 23     /* a yEnc escape ends the data */
#define ZK_ZUDIZAV_ERR_CRC_FAILED 24        /* the yEnc CRC is missing or does not match */
#define ZK_ZUDIZAV_ERR_NO_OUTPUT_LENGTH 25  /* Format is not one of the formats above */
#define ZK_ZUDIZAV_ERR_INVALID_HMAC 500     /* "Invalid HMACAlgorithm." */

#endif /* ZENTRIK_ZUDIZAV_H_ */
