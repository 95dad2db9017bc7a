/*
 * Turns result codes of the XML core into fixed English texts through a single switch. The texts
 * are string literals, so the returned pointer stays valid for the whole run and must not be
 * freed.
 */
#include "xml/xml_codes.h"

namespace zentrik::xml {

const char* XmlCodeText(int code) {
  switch (code) {
    case kXmlOutOfMemory:
      return "Out of memory.";
    case kXmlUnbalancedTag:
      return "Unbalanced element tag.";
    case kXmlUnknownElementPrefix:
      return "Unknown element prefix (can't find namespace).";
    case kXmlUnknownAttrPrefix:
      return "Unknown attribute prefix (can't find namespace).";
    case kXmlInvalidMarkup:
      return "Invalid XML markup.";
    case kXmlBadEndState:
      return "Invalid end state for parser.";
    case kXmlUnbalancedDocument:
      return "Document contains unbalanced elements.";
    case kXmlInvalidPath:
      return "Invalid XPath.";
    case kXmlNoSuchChild:
      return "No such child.";
    case kXmlTopMismatch:
      return "Top element does not match start of path.";
    case kXmlNoDom:
      return "DOM tree unavailable (set BuildDOM to TRUE and reparse).";
    case kXmlSeveralRoots:
      return "Invalid XML: the document has more than one root element.";
    case kXmlTextOutsideRoot:
      return "Invalid XML: the document contains text outside the root element.";
    case kXmlLimitReached:
      return "XML parser: limit reached.";
    case kXmlNoSubTree:
      return "Subtree not available unless KeepOriginalText is set.";
    // Codes without a case of their own end here, kXmlOk and kXmlBadElementIndex among them, so
    // the result is never null. A caller has to test for success before it asks for a text.
    default:
      return "XML parser: unknown error";
  }
}

}  // namespace zentrik::xml
