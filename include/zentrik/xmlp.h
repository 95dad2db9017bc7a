/*
 * XMLp: parse XML text or files, receive the parser's events, and walk the recorded document
 * with XPath-like paths. The entry points are those of every component (zentrik.h).
 *
 * Typical use: XMLp_Do(Reset), XMLp_Do(Input) any number of times (or ParseFile, which
 * resets and flushes by itself), XMLp_Do(Flush); then set ZK_XMLP_PROP_XPATH and read the
 * element properties. The current element is the one the last XPath selected; nothing is
 * current until XPath is written.
 */
#ifndef ZENTRIK_XMLP_H_
#define ZENTRIK_XMLP_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(XMLp)

#ifdef __cplusplus
}
#endif

/* Properties. Indexed ones take the index from 0; an index that fails its check reads as an
 * empty text with the error code ZK_ERR_INDEX_RANGE and the check's text. "Live" means inside
 * the StartElement event, where the tag being started is described. */
enum {
  ZK_XMLP_PROP_BUILD_DOM = 1,        /* boolean: record the document; true also sets Validate */
  ZK_XMLP_PROP_EXTRA_NAME_CHARS = 2, /* text: further bytes accepted in names */
  ZK_XMLP_PROP_EXTRA_WHITESPACE_CHARS = 3, /* text: further bytes taken as whitespace */
  ZK_XMLP_PROP_FLUSH_TEXT_AT_LINE_END = 4, /* boolean: report text at every line feed */
  ZK_XMLP_PROP_NAMESPACE_COUNT = 5,        /* read-only int: declarations in scope */
  ZK_XMLP_PROP_NAMESPACE_PREFIX = 6,       /* read-only text, indexed */
  ZK_XMLP_PROP_NAMESPACE_URI = 7,          /* read-only text, indexed */
  ZK_XMLP_PROP_PARSE_POSITION = 8,         /* read-only int: decoded bytes parsed since Reset */
  ZK_XMLP_PROP_VALIDATE = 9,               /* boolean: namespaces and balance checks; false also
                                              clears BuildDOM */
  ZK_XMLP_PROP_ATTR_COUNT = 10,            /* read-only int */
  ZK_XMLP_PROP_ATTR_NAME = 11,             /* read-only text, indexed: local name */
  ZK_XMLP_PROP_ATTR_NAMESPACE = 12,        /* read-only text, indexed: namespace URI */
  ZK_XMLP_PROP_ATTR_PREFIX = 13,           /* read-only text, indexed */
  ZK_XMLP_PROP_ATTR_VALUE = 14,            /* read-only text, indexed */
  ZK_XMLP_PROP_CHILD_COUNT = 15,           /* read-only int: child elements of the current one */
  ZK_XMLP_PROP_CHILD_NAME = 16,            /* read-only text, indexed: qualified name */
  ZK_XMLP_PROP_CHILD_NAMESPACE = 17,       /* read-only text, indexed */
  ZK_XMLP_PROP_CHILD_PREFIX = 18,          /* read-only text, indexed */
  ZK_XMLP_PROP_CHILD_TEXT = 19,            /* read-only text, indexed */
  ZK_XMLP_PROP_ELEMENT_NAME = 20,          /* read-only text: qualified name */
  ZK_XMLP_PROP_ELEMENT_NAMESPACE = 21,     /* read-only text: namespace URI */
  ZK_XMLP_PROP_PARENT_NAME = 22,           /* read-only text: the parent's local name */
  ZK_XMLP_PROP_XPATH = 23,                 /* text: reading gives the current path; writing
                                              selects it and returns the result */
  ZK_XMLP_PROP_ELEMENT_PREFIX = 24,        /* read-only text */
  ZK_XMLP_PROP_SUB_TREE = 25,              /* read-only text: the element's markup as it came */
  ZK_XMLP_PROP_ELEMENT_TEXT = 26,          /* read-only text: the element's character data */
};

/* Methods (XMLp_Do). Each result is also the last error code. */
enum {
  ZK_XMLP_METHOD_ATTR = 2,       /* attribute name; answer: its value (107 when absent) */
  ZK_XMLP_METHOD_CONFIG = 3,     /* setting text; answer: the setting's answer */
  ZK_XMLP_METHOD_FLUSH = 4,      /* end of input: pending text and the end-state checks */
  ZK_XMLP_METHOD_INPUT = 5,      /* text: parse more input (306 with a UTF-16 encoding) */
  ZK_XMLP_METHOD_LOAD_DOM = 6,   /* file name: read a DOM file */
  ZK_XMLP_METHOD_PARSE_FILE = 7, /* file name: reset, parse the whole file, flush */
  ZK_XMLP_METHOD_RESET = 8,      /* start a new document */
  ZK_XMLP_METHOD_SAVE_DOM = 9,   /* file name: write the DOM file */
};

/* Events. Their answers do not affect the parse. */
enum {
  ZK_XMLP_EVENT_CHARACTERS = 1,             /* text, length (int) */
  ZK_XMLP_EVENT_COMMENT = 2,                /* text */
  ZK_XMLP_EVENT_END_ELEMENT = 3,            /* namespace URI, local name, qualified name,
                                               empty-element flag (int) */
  ZK_XMLP_EVENT_END_PREFIX_MAPPING = 4,     /* prefix */
  ZK_XMLP_EVENT_ERROR = 5,                  /* code (int), text: an ignored bad prefix */
  ZK_XMLP_EVENT_EVALUATE_ENTITY = 6,        /* entity name, value (text by reference: the text
                                               left there replaces the entity) */
  ZK_XMLP_EVENT_IGNORABLE_WHITESPACE = 7,   /* text */
  ZK_XMLP_EVENT_META = 8,                   /* text of a '<!...>' declaration */
  ZK_XMLP_EVENT_PROCESSING_INSTRUCTION = 9, /* text */
  ZK_XMLP_EVENT_SPECIAL_SECTION = 10,       /* keyword (such as "CDATA"), content */
  ZK_XMLP_EVENT_START_ELEMENT = 11,         /* namespace URI, local name, qualified name,
                                               empty-element flag (int) */
  ZK_XMLP_EVENT_START_PREFIX_MAPPING = 12,  /* prefix, namespace URI */
};

/* Codes of the parser (besides those of zentrik.h). */
#define ZK_XMLP_ERR_BAD_ATTR_INDEX 101         /* "Invalid attribute index." */
#define ZK_XMLP_ERR_NO_ATTRIBUTES 102          /* "No attributes available." */
#define ZK_XMLP_ERR_BAD_NAMESPACE_INDEX 103    /* "Invalid namespace index." */
#define ZK_XMLP_ERR_NO_NAMESPACES 104          /* "No namespaces available." */
#define ZK_XMLP_ERR_BAD_ELEMENT_INDEX 105      /* "Invalid element index." */
#define ZK_XMLP_ERR_NO_ELEMENTS 106            /* "No elements available." */
#define ZK_XMLP_ERR_NO_SUCH_ATTRIBUTE 107      /* "Attribute does not exist." */
#define ZK_XMLP_ERR_UNBALANCED_TAG 201         /* an end tag that does not close the open element */
#define ZK_XMLP_ERR_UNKNOWN_ELEMENT_PREFIX 202 /* an element prefix with no namespace declared */
#define ZK_XMLP_ERR_UNKNOWN_ATTR_PREFIX 203    /* an attribute prefix with no namespace declared */
#define ZK_XMLP_ERR_INVALID_MARKUP 204         /* "Invalid XML markup." */
#define ZK_XMLP_ERR_BAD_END_STATE 205          /* the input ended inside markup */
#define ZK_XMLP_ERR_UNBALANCED_DOCUMENT 206    /* elements still open at the end */
#define ZK_XMLP_ERR_INVALID_XPATH 207          /* "Invalid XPath." */
#define ZK_XMLP_ERR_NO_SUCH_CHILD 208          /* a path step names no child that exists */
#define ZK_XMLP_ERR_TOP_MISMATCH 209           /* the path's first step is not the root */
#define ZK_XMLP_ERR_NO_DOM 210                 /* nothing recorded: set BuildDOM and parse again */
#define ZK_XMLP_ERR_SEVERAL_ROOTS 211     /* a second root element (AllowMoreThanOneRoot off) */
#define ZK_XMLP_ERR_TEXT_OUTSIDE_ROOT 212 /* text beside the root (AllowTextOutsideRoot off) */
#define ZK_XMLP_ERR_LIMIT_REACHED 213     /* 256 nested elements, attributes or namespaces */
#define ZK_XMLP_ERR_NO_SUBTREE 214        /* KeepOriginalText is off */
#define ZK_XMLP_ERR_UTF16_INPUT 306       /* Input with a UTF-16 encoding */
#define ZK_XMLP_ERR_DOM_FILE_SHORT (-1)   /* a DOM file shorter than its header */
#define ZK_XMLP_ERR_DOM_FILE_DAMAGED (-2) /* a DOM file of the wrong kind or damaged */

#endif /* ZENTRIK_XMLP_H_ */
