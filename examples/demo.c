/* A first Zentrik program: parse an XML document with XMLp, list the elements as they
 * arrive through the event callback, then walk the document tree by path. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "zentrik/xmlp.h"
#include "zentrik/zentrik.h"

static const char* text_of(int64_t value) { return (const char*)(intptr_t)value; }
static int64_t arg(const void* p) { return (int64_t)(intptr_t)p; }

static int ZK_CALL on_event(void* context, int id, int count, int64_t* values, int* lengths) {
  int* elements = (int*)context;
  (void)count;
  (void)lengths;
  if (id == ZK_XMLP_EVENT_START_ELEMENT) {
    ++*elements;
    printf("  element %s\n", text_of(values[2])); /* the qualified name */
  }
  return 0;
}

int main(void) {
  static const char document[] =
      "<catalog xmlns='urn:example:books'>"
      "<book id='b1'><title>Networks</title><year>1981</year></book>"
      "<book id='b2'><title>Protocols</title><year>1994</year></book>"
      "</catalog>";
  int elements = 0;
  int64_t args[2];
  zk_object* xml = XMLp_Create(on_event, &elements);
  if (!xml) return 1;
  printf("%s\n", text_of(XMLp_Get(xml, ZK_ID_VERSION, 0, NULL)));

  XMLp_Set(xml, ZK_XMLP_PROP_BUILD_DOM, 0, 1, 0);
  args[0] = arg(document);
  if (XMLp_Do(xml, ZK_XMLP_METHOD_INPUT, 1, args, NULL) != 0 ||
      XMLp_Do(xml, ZK_XMLP_METHOD_FLUSH, 0, NULL, NULL) != 0) {
    printf("parse failed: %s\n", XMLp_GetLastError(xml));
    XMLp_Destroy(xml);
    return 1;
  }
  printf("%d elements\n", elements);

  /* Select the second book and read its children and an attribute. */
  XMLp_Set(xml, ZK_XMLP_PROP_XPATH, 0, arg("/catalog/book[2]"), 0);
  {
    int n = (int)XMLp_Get(xml, ZK_XMLP_PROP_CHILD_COUNT, 0, NULL);
    int i;
    for (i = 0; i < n; ++i)
      printf("  %s = %s\n", text_of(XMLp_Get(xml, ZK_XMLP_PROP_CHILD_NAME, i, NULL)),
             text_of(XMLp_Get(xml, ZK_XMLP_PROP_CHILD_TEXT, i, NULL)));
  }
  args[0] = arg("id");
  args[1] = 0;
  if (XMLp_Do(xml, ZK_XMLP_METHOD_ATTR, 2, args, NULL) == 0)
    printf("  id = %s\n", text_of(args[1]));
  XMLp_Destroy(xml);
  return 0;
}
