/* Parses an XML document and prints its outline as the parser reports the elements, then
 * selects one element of the recorded document by its path and prints its children.
 * Usage: xml [file [path]]   (a small catalogue of its own and the path /catalog/book[2];
 *        for a file the path defaults to its root element, "/") */
#include <stdio.h>

#include "example.h"
#include "zentrik/xmlp.h"

static const char catalogue[] =
    "<?xml version=\"1.0\"?>\n"
    "<catalog>\n"
    "  <book id=\"b1\" lang=\"en\"><title>Sockets by Example</title><year>2019</year></book>\n"
    "  <book id=\"b2\" lang=\"de\"><title>Netze &amp; Dienste</title><year>2021</year></book>\n"
    "</catalog>\n";

struct outline {
  zk_object* xml;
  int depth;
  int lines; /* a long document gets the first lines of its outline */
};

/* StartElement(namespace, local name, qualified name, empty): the attributes of the element
 * being started are readable during the event. */
static int ZK_CALL on_event(void* context, int id, int count, int64_t* values, int* lengths) {
  struct outline* o = context;
  int i, attrs;
  (void)count;
  (void)lengths;
  if (id == ZK_XMLP_EVENT_END_ELEMENT) --o->depth;
  if (id != ZK_XMLP_EVENT_START_ELEMENT) return 0;
  if (o->depth++ < 3 && ++o->lines <= 12) {
    printf("%*s<%s", 2 * (o->depth - 1), "", zk_text(values[2]));
    attrs = (int)XMLp_Get(o->xml, ZK_XMLP_PROP_ATTR_COUNT, 0, NULL);
    for (i = 0; i < attrs; ++i)
      printf(" %s=\"%s\"", zk_text(XMLp_Get(o->xml, ZK_XMLP_PROP_ATTR_NAME, i, NULL)),
             zk_text(XMLp_Get(o->xml, ZK_XMLP_PROP_ATTR_VALUE, i, NULL)));
    printf(">\n");
  }
  return 0;
}

int main(int argc, char** argv) {
  struct outline o = {NULL, 0, 0};
  const char* path = arg_or(argc, argv, 2, argc > 1 ? "/" : "/catalog/book[2]");
  int64_t args[1];
  int rc, i, children;

  o.xml = XMLp_Create(on_event, &o);
  if (!o.xml) return 1;
  /* BuildDOM keeps the document for the paths; ParseFile resets and flushes by itself. */
  XMLp_Set(o.xml, ZK_XMLP_PROP_BUILD_DOM, 0, 1, 0);
  if (argc > 1) {
    args[0] = zk_arg(argv[1]);
    rc = XMLp_Do(o.xml, ZK_XMLP_METHOD_PARSE_FILE, 1, args, NULL);
  } else {
    args[0] = zk_arg(catalogue);
    rc = XMLp_Do(o.xml, ZK_XMLP_METHOD_INPUT, 1, args, NULL);
    if (rc == 0) rc = XMLp_Do(o.xml, ZK_XMLP_METHOD_FLUSH, 0, NULL, NULL);
  }
  /* Writing XPath selects the element and returns the result. */
  if (rc == 0) rc = XMLp_Set(o.xml, ZK_XMLP_PROP_XPATH, 0, zk_arg(path), 0);
  if (rc != 0) {
    printf("XML failed: %d %s\n", rc, XMLp_GetLastError(o.xml));
  } else {
    children = (int)XMLp_Get(o.xml, ZK_XMLP_PROP_CHILD_COUNT, 0, NULL);
    printf("%s has %d children\n", zk_text(XMLp_Get(o.xml, ZK_XMLP_PROP_XPATH, 0, NULL)), children);
    for (i = 0; i < children && i < 10; ++i)
      printf("  %s: %.60s\n", zk_text(XMLp_Get(o.xml, ZK_XMLP_PROP_CHILD_NAME, i, NULL)),
             zk_text(XMLp_Get(o.xml, ZK_XMLP_PROP_CHILD_TEXT, i, NULL)));
  }
  XMLp_Destroy(o.xml);
  return rc != 0;
}
