/*
 * MIME: build a MIME message from header fields and parts (texts or files), or parse one and
 * read its header fields and parts, decoding each part's content on demand. The entry points
 * are those of every component (zentrik.h). MIME opens no socket.
 *
 * Building: set PartCount, fill each part with PartDecodedString (data) or PartDecodedFile
 * (a file), optionally its type and names, then call EncodeToString (the message lands in
 * Message) or EncodeToFile (Message holds the file's path). Parsing: put the message (or a
 * file path) in Message, call DecodeFromString or DecodeFromFile, then read the properties.
 * MessageHeaders and ContentType left by one message act on the next: call ResetData in
 * between.
 *
 * Indexed properties take a header index (6, 7) or a part index (10 to 21) from 0. A read with
 * a bad index answers an empty text or 0 and sets the last error code to ZK_ERR_INDEX_RANGE;
 * a write with a bad index returns ZK_ERR_INDEX_RANGE and leaves the last error code alone.
 * MIME_CheckIndex answers ZK_ERR_BAD_INDEX for a bad header or part index.
 *
 * A part read (PartDecodedFile, PartDecodedString) that fails has no code to return: the
 * code waits as pending and is returned by the next MIME_Set or MIME_Do that succeeds
 * without an error text of its own.
 *
 * While a parse, a build or a part read runs (that is, inside its events), the methods
 * DecodeFromFile, DecodeFromString, EncodeToFile, EncodeToString and ResetData, and writes of
 * Message, PartCount, PartDecodedFile and PartDecodedString, return ZK_MIME_ERR_BUSY.
 */
#ifndef ZENTRIK_MIME_H_
#define ZENTRIK_MIME_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(MIME)

#ifdef __cplusplus
}
#endif

/* Properties. */
enum {
  ZK_MIME_PROP_BOUNDARY = 1,                  /* text: the multipart boundary (at most 80 bytes);
                                                 empty: a build makes one */
  ZK_MIME_PROP_CONTENT_TYPE = 2,              /* text: the message's media type */
  ZK_MIME_PROP_CONTENT_TYPE_ATTR = 3,         /* text: the parameters of that media type */
  ZK_MIME_PROP_MESSAGE = 4,                   /* bytes: the message in memory, or the path of the
                                                 message file for DecodeFromFile and EncodeToFile */
  ZK_MIME_PROP_MESSAGE_HEADER_COUNT = 5,      /* int: number of fields in MessageHeaders; a write
                                                 drops or adds fields at the end */
  ZK_MIME_PROP_MESSAGE_HEADER_FIELD = 6,      /* text, header index: the field's name */
  ZK_MIME_PROP_MESSAGE_HEADER_VALUE = 7,      /* text, header index: the field's value with its
                                                 parameters */
  ZK_MIME_PROP_MESSAGE_HEADERS = 8,           /* text: the message's header lines */
  ZK_MIME_PROP_PART_COUNT = 9,                /* int: number of parts; a write adds empty parts or
                                                 drops parts at the end */
  ZK_MIME_PROP_PART_CONTENT_DISPOSITION = 10, /* text, part index: e.g. "attachment" */
  ZK_MIME_PROP_PART_CONTENT_DISPOSITION_ATTR = 11, /* text, part index: its parameters */
  ZK_MIME_PROP_PART_CONTENT_ID = 12,               /* text, part index: the Content-Id value */
  ZK_MIME_PROP_PART_CONTENT_TYPE = 13,             /* text, part index: the media type */
  ZK_MIME_PROP_PART_CONTENT_TYPE_ATTR = 14,        /* text, part index: its parameters */
  ZK_MIME_PROP_PART_DECODED_FILE = 15,   /* text, part index: read: a file holding the part's
                                            content (a parsed part is decoded into a temporary
                                            file, which stays for the application to remove);
                                            write: make the part a file part, choosing type and
                                            encoding from the extension unless set before */
  ZK_MIME_PROP_PART_DECODED_STRING = 16, /* bytes, part index: read: the part's content (on
                                            failure an empty text, with the code in the
                                            length);
                                            write: make the part a data part */
  ZK_MIME_PROP_PART_ENCODING = 17,       /* int, part index: one of ZK_MIME_ENCODING_... */
  ZK_MIME_PROP_PART_FILENAME = 18,       /* text, part index: the "filename" parameter */
  ZK_MIME_PROP_PART_HEADERS = 19,        /* text, part index: the part's header lines; a
                                            write replaces them as given, until the next write
                                            of another part property regenerates them */
  ZK_MIME_PROP_PART_NAME = 20,           /* text, part index: the "name" parameter */
  ZK_MIME_PROP_PART_SIZE = 21,           /* read-only int, part index: the content's size
                                            (low 32 bits; an estimate until decoded) */
};

/* Values of ZK_MIME_PROP_PART_ENCODING (the Content-Transfer-Encoding). */
enum {
  ZK_MIME_ENCODING_7BIT = 0,
  ZK_MIME_ENCODING_QUOTED_PRINTABLE = 1,
  ZK_MIME_ENCODING_BASE64 = 2,
  ZK_MIME_ENCODING_8BIT = 3,
  ZK_MIME_ENCODING_BINARY = 4,
  ZK_MIME_ENCODING_UNKNOWN = 5, /* copied as it is; also any other value */
};

/* Methods (MIME_Do). Each result is also the last error code. */
enum {
  ZK_MIME_METHOD_CONFIG = 2,             /* setting text; answer in argument 1. The
                                            component's own settings: TempFilePath (folder of
                                            temporary and decoded files; empty: the system's),
                                            IncludeHeaders (a build also writes the header
                                            block into Message), SpaceAroundBoundary (a parse
                                            accepts blanks around "=" of boundary),
                                            RequireVersionHeader (a parse checks MIME-Version) */
  ZK_MIME_METHOD_DECODE_FROM_FILE = 3,   /* parse the message file whose path is Message */
  ZK_MIME_METHOD_DECODE_FROM_STRING = 5, /* parse the message held in Message */
  ZK_MIME_METHOD_ENCODE_TO_FILE = 6,     /* build the message into the file whose path is
                                            Message */
  ZK_MIME_METHOD_ENCODE_TO_STRING = 8,   /* build the message into Message; without parts it
                                            does nothing */
  ZK_MIME_METHOD_RESET_DATA = 9,         /* empty Boundary, ContentType, ContentTypeAttr,
                                            Message, MessageHeaders and the parts */
};

/* Events. */
enum {
  ZK_MIME_EVENT_1 = 1,        /* code (int), text: never raised by this component */
  ZK_MIME_EVENT_HEADER = 2,   /* 0 (int), field name (text), value (bytes with length): each
                                 header field of a parsed message, first the message's,
                                 then each part's */
  ZK_MIME_EVENT_PROGRESS = 3, /* percent (int): while a message is parsed or built */
};

/* Result codes (besides those of zentrik.h and the file codes 1 to 25 of zudizav.h). */
#define ZK_MIME_ERR_INVALID_PART 280 /* "Invalid PartIdx" */
#define ZK_MIME_ERR_UNKNOWN_VERSION                    \
  281 /* "Unknown MIME type": a MIME-Version the parse \
         does not know (RequireVersionHeader) */
#define ZK_MIME_ERR_NO_BOUNDARY                                                        \
  282                                  /* "No MIME-boundary found", or "Could not find \
                                          final boundary." */
#define ZK_MIME_ERR_FILE_NOT_FOUND 283 /* "File not found: " and the path */
#define ZK_MIME_ERR_BUSY 284           /* a parse, build or part read is running */
#define ZK_MIME_ERR_NO_TEMP_FILE                          \
  285 /* "Could not create a temporary file to decode the \
         data" */
#define ZK_MIME_ERR_CANNOT_READ_MESSAGE                \
  286 /* "Can't read from Message file": the part lies \
         outside the present Message */

#endif /* ZENTRIK_MIME_H_ */
