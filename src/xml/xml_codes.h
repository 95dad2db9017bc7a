#pragma once

namespace zentrik::xml {

// Result codes of the XML core, its DOM and its wrapper. 0 is success.
enum XmlCode : int {
  kXmlOk = 0,
  kXmlBadAttrIndex = 101,
  kXmlNoAttributes = 102,
  kXmlBadNamespaceIndex = 103,
  kXmlNoNamespaces = 104,
  kXmlBadElementIndex = 105,
  kXmlNoElements = 106,
  kXmlNoSuchAttribute = 107,
  kXmlOutOfMemory = 200,
  kXmlUnbalancedTag = 201,
  kXmlUnknownElementPrefix = 202,
  kXmlUnknownAttrPrefix = 203,
  kXmlInvalidMarkup = 204,
  kXmlBadEndState = 205,
  kXmlUnbalancedDocument = 206,
  kXmlInvalidPath = 207,
  kXmlNoSuchChild = 208,
  kXmlTopMismatch = 209,
  kXmlNoDom = 210,
  kXmlSeveralRoots = 211,
  kXmlTextOutsideRoot = 212,
  // A fixed bound of the parser (nesting depth, attributes, namespaces in scope) was reached.
  kXmlLimitReached = 213,
  kXmlNoSubTree = 214,
  kXmlCantOpenFile = 302,
  kXmlUtf16Unsupported = 306,
  kDomFileTooShort = -1,
  kDomFileDamaged = -2,
};

// The standard text of a core code; codes the core does not know share one text.
const char* XmlCodeText(int code);

}  // namespace zentrik::xml
