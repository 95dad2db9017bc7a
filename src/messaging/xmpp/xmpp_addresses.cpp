// Addresses and the small text builders that every stanza uses.
#include <cstdio>

#include "framework/text/string_helpers.h"
#include "messaging/xmpp/xmpp_engine.h"

namespace zentrik::xmpp {
namespace {

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsUpperHexLetter(char c) { return c >= 'A' && c <= 'F'; }

int HexValue(char c) {
  if (c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The bytes that node escaping writes as a backslash and two hex digits.
constexpr std::string_view kEscapedBytes = " \"&'/:<>@\\";

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

// The length of a character or entity reference at the start of `text` ("&amp;", "&#38;",
// "&#x26;"), or 0.
std::size_t ReferenceLength(std::string_view text) {
  std::size_t i = 1;
  if (i < text.size() && text[i] == '#') {
    ++i;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    const std::size_t start = i;
    while (i < text.size() && (hex ? IsHex(text[i]) : (text[i] >= '0' && text[i] <= '9'))) ++i;
    if (i == start) return 0;
  } else {
    const std::size_t start = i;
    while (i < text.size() && IsNameChar(text[i])) ++i;
    if (i == start) return 0;
  }
  return (i < text.size() && text[i] == ';') ? i + 1 : 0;
}

}  // namespace

void XmppEngine::ParseJid(Jid& jid, std::string_view text, std::string_view default_domain,
                          std::string_view default_resource) {
  std::string_view bare = text;
  if (const std::size_t slash = text.find('/'); slash == std::string_view::npos) {
    jid.resource.assign(default_resource);
  } else {
    jid.resource.assign(text.substr(slash + 1));
    bare = text.substr(0, slash);
  }
  if (const std::size_t at = bare.find('@'); at == std::string_view::npos) {
    jid.domain.assign(default_domain);
    jid.node.assign(bare);
  } else {
    jid.domain.assign(bare.substr(at + 1));
    jid.node.assign(bare.substr(0, at));
  }
}

void XmppEngine::EscapeNode(std::string& node) {
  const std::string_view text = TrimBlanks(node);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
      out.push_back(c);
    } else if (kEscapedBytes.find(c) != std::string_view::npos) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "\\%02x", static_cast<unsigned char>(c));
      out.append(escaped);
    } else {
      out.push_back(c);
    }
  }
  node = std::move(out);
}

void XmppEngine::UnescapeNode(std::string& node, bool strict) {
  const std::string_view text = TrimBlanks(node);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
      const char byte = static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      // Escaping writes lower-case digits: "\3C" names another account than "\3c" does.
      const bool written = kEscapedBytes.find(byte) != std::string_view::npos &&
                           !IsUpperHexLetter(text[i + 1]) && !IsUpperHexLetter(text[i + 2]);
      if (!strict || written) {
        out.push_back(byte);
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  node = std::move(out);
}

const std::string& XmppEngine::JidToText(Jid& jid, bool escape) {
  if (escape) {
    EscapeNode(jid.node);
  } else {
    UnescapeNode(jid.node, false);
  }
  if (!jid.node.empty() && !jid.domain.empty()) {
    jid.full = jid.node + "@" + jid.domain;
  } else {
    jid.full = jid.node.empty() ? jid.domain : jid.node;
  }
  if (!jid.resource.empty()) jid.full += "/" + jid.resource;
  return jid.full;
}

std::string XmppEngine::Addressee(std::string_view address) {
  Jid jid;
  ParseJid(jid, address, user_domain_.empty() ? own_.domain : user_domain_, {});
  return EscapeMarkup(JidToText(jid, true));
}

void XmppEngine::PlainAuthenticationId(std::string& out) {
  EscapeNode(own_.node);
  out += own_.node;
  std::string domain;
  if (!auth_domain_.empty()) {
    domain = auth_domain_;
  } else if (!EqualsNoCase(user_domain_, ServerDomainValue())) {
    domain = user_domain_;
  } else if (!EqualsNoCase(server_domain_, im_server_)) {
    domain = server_domain_;
  }
  if (!domain.empty()) out += "@" + domain;
}

std::string XmppEngine::EscapeXmlText(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "&quot;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        if ((c >= 32 && c <= 126) || c == 9 || c == 10 || c == 13 || code_page() != 0) {
          out.push_back(ch);
        } else {
          out += "&#" + std::to_string(c) + ";";
        }
    }
  }
  return out;
}

std::string XmppEngine::EscapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '<') {
      out += "&lt;";
    } else if (c == '\'') {
      out += "&apos;";
    } else if (c == '&' && ReferenceLength(text.substr(i)) == 0) {
      out += "&amp;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

void XmppEngine::AppendElement(std::string& out, std::string_view name, std::string_view text) {
  out.append("<").append(name).append(">").append(text).append("</").append(name).append(">");
}

}  // namespace zentrik::xmpp
