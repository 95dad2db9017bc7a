// Selecting a DOM element by a small XPath-like path.
#include <algorithm>
#include <string>

#include "framework/text/string_helpers.h"
#include "xml/xml_codes.h"
#include "xml/xml_push_parser.h"

namespace zentrik::xml {

namespace {

// True for empty text as well. SelectPath relies on this for a bare "*", and SelectIndexStep for
// "last()" without an offset.
bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (!(c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Decimal value of a run of digits, saturated so that a huge index simply matches nothing.
long long DecimalValue(std::string_view digits) {
  long long value = 0;
  // Capping at each digit, not at the end, keeps the product far from overflow: the value never
  // exceeds 2^40 before it is multiplied by 10.
  for (char c : digits) value = std::min<long long>(value * 10 + (c - '0'), 1LL << 40);
  return value;
}

// Keeps the narrowing to int in range: a saturated 2^40 becomes 2^30.
int ClampIndex(long long n) {
  return static_cast<int>(std::max<long long>(std::min<long long>(n, 1 << 30), -(1 << 30)));
}

}  // namespace

// At top level "*n" selects the record at offset n and a leading '/' starts from the root; other
// paths go on from the current element. Steps take effect one by one, so when a later step fails
// the selection and current path stay where the earlier ones left them.
int XmlPushParser::SelectPath(std::string_view path, bool top_level) {
  path = path.substr(0, path.find('\0'));
  if (path.empty()) return kXmlOk;
  if (dom_.Root() == 0) return SetError(kXmlNoDom);
  if (top_level && path[0] == '*') {
    std::string_view digits = path.substr(1);
    if (!AllDigits(digits)) return SetError(kXmlInvalidPath);
    long long offset = DecimalValue(digits);
    if (offset == 0) {
      dom_.SetCurrent(dom_.Root());
      return kXmlOk;
    }
    // An offset past the end is no error and leaves the selection alone.
    if (offset >= dom_.Size()) return kXmlOk;
    // Only the true start of an element record counts, never bytes that merely look like one.
    uint32_t at = 0;
    while (at < offset && dom_.Field(at, 4) >= 4) at += dom_.Field(at, 4);
    // The walk adds up record lengths until it reaches or passes the offset. With records of 8 and
    // 12 bytes, offset 10 takes it through 0, 8 and 20, and 20 is refused. A length below 4 stops
    // it early, since a zero length would loop forever.
    if (at != offset || !dom_.IsRecord(at, DomTag::kElement)) return SetError(kXmlInvalidPath);
    dom_.SetCurrent(at);
    return kXmlOk;
  }
  std::string_view rest = path;
  if (top_level && path[0] == '/') {
    if (int rc = SelectAbsolute(rest)) return rc;
  }
  return SelectSteps(rest);
}

int XmlPushParser::SelectAbsolute(std::string_view& rest) {
  current_path_.assign(1, '/');
  // Selected before the name is checked, so after a mismatch the root is current and the path is
  // "/".
  dom_.SetCurrent(dom_.Root());
  rest.remove_prefix(1);
  uint32_t root = dom_.Root();
  if (!rest.empty()) {
    std::string_view step = rest.substr(0, rest.find('/'));
    bool is_name = !step.empty() && IsNameStart(static_cast<unsigned char>(step[0]));
    for (char c : step) is_name = is_name && IsNameChar(static_cast<unsigned char>(c));
    if (!is_name) return SetError(kXmlInvalidPath);
    // The root may be spelled in three ways, but the current path gets the qualified name. For
    // "/a/b" on root a, `rest` is left as "/b".
    if (step != dom_.ExpandedName(root) && step != dom_.QualifiedName(root) &&
        step != dom_.ElementName(root)) {
      return SetError(kXmlTopMismatch);
    }
    rest.remove_prefix(step.size());
  }
  current_path_ += dom_.QualifiedName(root);
  return kXmlOk;
}

// Each step handler that succeeds removes at least one character from `rest`, which is what ends
// the loop. Runs of slashes count as one, so "a//b" means "a/b".
int XmlPushParser::SelectSteps(std::string_view rest) {
  for (;;) {
    while (!rest.empty() && rest[0] == '/') rest.remove_prefix(1);
    if (rest.empty()) return kXmlOk;
    int rc;
    if (rest[0] == '[') {
      rc = SelectIndexStep(rest);
    } else if (rest[0] == '.') {
      rc = SelectParentStep(rest);
    } else {
      rc = SelectNameStep(rest);
    }
    if (rc != 0) return rc;
  }
}

void XmlPushParser::AppendPathStep(std::string_view name, int n) {
  // A path of just "/" already ends in the separator. Index 1 is left out after a name but written
  // for a nameless step: "/a" grows to "/a/b", "/a/b[2]" or "/a/[1]".
  if (current_path_.size() > 1) current_path_ += '/';
  current_path_ += name;
  if (n > 1 || name.empty()) {
    current_path_ += '[';
    current_path_ += std::to_string(n);
    current_path_ += ']';
  }
}

int XmlPushParser::SelectIndexStep(std::string_view& rest) {
  size_t close = rest.find(']');
  std::string_view inside = rest.substr(1, close == std::string_view::npos ? rest.npos : close - 1);
  rest.remove_prefix(close == std::string_view::npos ? rest.size() : close + 1);
  long long n;
  if (inside.starts_with("last()") || inside.starts_with("Last()") ||
      inside.starts_with("LAST()")) {
    std::string_view offset = inside.substr(6);
    bool negative = !offset.empty() && offset[0] == '-';
    if (!offset.empty() && (offset[0] == '-' || offset[0] == '+')) offset.remove_prefix(1);
    if (!AllDigits(offset)) return SetError(kXmlInvalidPath);
    // Only zero or negative offsets pass, as nothing follows the last child. With three children
    // "last()-1" gives 3 - 1 = 2.
    long long k = negative ? -DecimalValue(offset) : DecimalValue(offset);
    if (k > 0) return SetError(kXmlInvalidPath);
    if (dom_.Current() == 0) dom_.SetCurrent(dom_.Root());
    n = dom_.ChildCount(dom_.Current()) + k;
  } else {
    if (inside.empty() || !AllDigits(inside)) return SetError(kXmlInvalidPath);
    n = DecimalValue(inside);
  }
  int index = ClampIndex(n);
  if (int rc = dom_.SelectChild(index)) return SetError(rc);
  // The path records the resolved number, not the "last()" form.
  AppendPathStep("", index);
  return kXmlOk;
}

int XmlPushParser::SelectParentStep(std::string_view& rest) {
  // Only ".." followed by a slash or the end of the path is taken; a single "." is an error.
  if (!rest.starts_with("..") || (rest.size() > 2 && rest[2] != '/')) {
    return SetError(kXmlInvalidPath);
  }
  rest.remove_prefix(2);
  if (int rc = dom_.SelectParent()) return SetError(rc);
  while (current_path_.size() > 1 && current_path_.back() != '/') current_path_.pop_back();
  // Drops the separator too: "/a/b" was cut to "/a/" and becomes "/a", while "/a" ends as "/".
  if (current_path_.size() > 1) current_path_.pop_back();
  return kXmlOk;
}

int XmlPushParser::SelectNameStep(std::string_view& rest) {
  // SelectSteps has skipped the slashes, so the step has at least one character. It ends at the
  // next slash, quoted or not, so an attribute value in a path can't contain one.
  std::string_view step = rest.substr(0, rest.find('/'));
  rest.remove_prefix(step.size());
  if (!IsNameStart(static_cast<unsigned char>(step[0]))) return SetError(kXmlInvalidPath);
  size_t end = 1;
  while (end < step.size() && IsNameChar(static_cast<unsigned char>(step[end]))) ++end;
  std::string_view name = step.substr(0, end);
  std::string_view predicate = step.substr(end);
  long long n = 1;
  std::string_view attr_name, attr_value;
  bool attr_test = false, value_test = false;
  if (!predicate.empty()) {
    if (predicate[0] != '[' || predicate.back() != ']' || predicate.size() < 2) {
      return SetError(kXmlInvalidPath);
    }
    std::string_view inside = predicate.substr(1, predicate.size() - 2);
    if (inside.starts_with('@')) {
      attr_test = true;
      inside.remove_prefix(1);
      size_t equals = inside.find('=');
      attr_name = inside.substr(0, equals);
      if (equals != std::string_view::npos) {
        // Tells "[@id=]", which tests for an empty value, from "[@id]", which gives no value to
        // compare.
        value_test = true;
        attr_value = inside.substr(equals + 1);
        // Quotes are optional but are stripped only as a matching pair: [@id='7'] and [@id=7] both
        // look for 7.
        if (attr_value.size() >= 2 && (attr_value[0] == '\'' || attr_value[0] == '"') &&
            attr_value.back() == attr_value[0]) {
          attr_value = attr_value.substr(1, attr_value.size() - 2);
        }
      }
    } else if (AllDigits(inside)) {
      n = DecimalValue(inside);  // "[]" gives 0, which matches nothing
    } else {
      return SetError(kXmlInvalidPath);
    }
  }
  int index = ClampIndex(n);
  if (int rc = dom_.SelectChildByName(name, index, attr_name, attr_value, attr_test, value_test)) {
    return SetError(rc);
  }
  AppendPathStep(dom_.GetQualifiedName(), index);
  return kXmlOk;
}

}  // namespace zentrik::xml
