#include "framework/auth/http_challenges.h"

#include "framework/text/string_helpers.h"

namespace zentrik::auth {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The bytes of a token68, before its trailing "=" signs.
bool IsToken68Char(char c) {
  return IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '+' || c == '/';
}

// A cursor over one header value: the list of challenges is read in one pass, with no
// backtracking beyond the one element being tried as a token.
class ChallengeReader {
 public:
  explicit ChallengeReader(std::string_view text) : text_(UpToNul(text)) {}

  std::vector<HttpChallenge> ReadAll() {
    std::vector<HttpChallenge> out;
    while (!AtEnd()) {
      SkipBlanks();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      const std::string_view name = Token();
      if (name.empty()) {
        SkipElement();
        continue;
      }
      const std::size_t after_name = at_;
      SkipBlanks();
      if (Peek() == '=') {
        // name=value belongs to the challenge before it.
        ++at_;
        SkipBlanks();
        std::string value = Value();
        if (!out.empty()) out.back().params.emplace_back(name, std::move(value));
        SkipElement();
        continue;
      }
      HttpChallenge& challenge = out.emplace_back();
      challenge.scheme = name;
      if (at_ > after_name) TryToken68(challenge.token);
    }
    return out;
  }

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(Peek())) ++at_;
  }
  std::string_view Token() {
    const std::size_t start = at_;
    while (!AtEnd() && IsHttpTokenChar(Peek())) ++at_;
    return text_.substr(start, at_ - start);
  }

  // A token68 after the scheme: taken when the element ends after it. Otherwise the element
  // is the challenge's first parameter and is read again as one.
  void TryToken68(std::string& token) {
    const std::size_t start = at_;
    while (!AtEnd() && IsToken68Char(Peek())) ++at_;
    const bool any = at_ > start;
    while (!AtEnd() && Peek() == '=') ++at_;
    const std::size_t end = at_;
    SkipBlanks();
    if (any && (AtEnd() || Peek() == ',')) {
      token = text_.substr(start, end - start);
      return;
    }
    at_ = start;
  }

  // A quoted string, unescaped, or the bytes up to the next comma, without trailing blanks.
  std::string Value() {
    std::string value;
    if (Peek() != '"') {
      while (!AtEnd() && Peek() != ',') value.push_back(text_[at_++]);
      while (!value.empty() && IsBlank(value.back())) value.pop_back();
      return value;
    }
    ++at_;
    while (!AtEnd() && Peek() != '"') {
      if (Peek() == '\\' && at_ + 1 < text_.size()) ++at_;
      value.push_back(text_[at_++]);
    }
    if (!AtEnd()) ++at_;  // the closing quote
    return value;
  }

  // Up to the comma that ends the element; a comma inside quotes does not.
  void SkipElement() {
    bool quoted = false;
    for (; !AtEnd(); ++at_) {
      const char c = Peek();
      if (quoted && c == '\\') {
        ++at_;
      } else if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        return;
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

bool IsHttpTokenChar(char c) {
  return IsAlnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::vector<HttpChallenge> ReadHttpChallenges(std::string_view value) {
  return ChallengeReader(value).ReadAll();
}

}  // namespace zentrik::auth
