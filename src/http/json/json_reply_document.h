#pragma once
// The JSON parser as the web components hold it: a reply body parsed into a tree, the error
// path, and the reads of the selected node. Failures are reported on the owning engine.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/engine_base.h"
#include "xml/json_parser.h"

namespace zentrik {

enum JsonEngineCode : int {
  kJsonErrorPathFound = -1,
  kJsonBadContentType = 10232,
  kJsonPathNotFound = 10233,
};

class JsonReplyDocument : public xml::JsonParser {
 public:
  explicit JsonReplyDocument(EngineBase& owner) : owner_(owner) {}

  // Feeds `text` (already cut at its first NUL byte). A text that stops inside its outermost
  // container is no document, unless the body was cut short on purpose; with `need_document`
  // neither is one in which no object or array begins.
  int ParseBody(std::string_view text, bool cut_short, bool need_document = false);
  // -1 with the node's value as the error text when the tree holds `path`; the node stays
  // selected. An empty path and "." are never looked for.
  int ApplyErrorPath(std::string_view path);
  // Selects a node; 10233 when the path selects nothing, 10234 without a tree.
  int Select(std::string_view path);

  int ChildCount() const;
  std::string ChildName(int i);
  std::string ChildText(int i);
  std::string ElementName() const;
  std::string ElementText() const;
  std::string ParentName() const;

 private:
  int NotFound();
  // The child of the selected node, or 0 after a failed index check (432 set on the owner).
  uint32_t CheckedChild(int i);

  EngineBase& owner_;
};

}  // namespace zentrik
