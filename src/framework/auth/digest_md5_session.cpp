#include "framework/auth/digest_md5_session.h"

#include <chrono>
#include <cstdio>

#include "framework/crypto/block_buffer.h"
#include "framework/crypto/hmac.h"
#include "framework/crypto/md5.h"
#include "framework/text/encoders.h"
#include "framework/text/string_helpers.h"
#include "framework/text/text_ops.h"

namespace zentrik::auth {
namespace {

constexpr std::string_view kFailedText = "SASL DIGEST-MD5 authentication failed.";
constexpr std::string_view kIntegrityA2Tail = ":00000000000000000000000000000000";

std::string HexMd5(std::string_view text) {
  std::string hex;
  HexEncodeLowerAppend(hex, crypto::AsText(crypto::Md5(text)));
  return hex;
}

// The qop is the first of "auth" and "auth-int" in the server's list; "auth-conf" is never used.
std::string ChooseQop(std::string_view offered) {
  while (!offered.empty()) {
    const std::size_t comma = offered.find(',');
    const std::string_view piece = TrimmedWhitespace(offered.substr(0, comma));
    if (piece == "auth" || piece == "auth-int") return std::string(piece);
    if (comma == std::string_view::npos) break;
    offered.remove_prefix(comma + 1);
  }
  return {};
}

// A backslash before '"' and '\', so a value cannot close its quoted string early.
std::string Quoted(std::string_view value) {
  std::string out = "\"";
  for (const char c : value) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

uint64_t TickMilliseconds() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace

int DigestMd5Session::Reset() {
  step_ = 1;
  nonce_count_ = 1;
  for (std::string* text : {&digest_uri_, &charset_, &qop_, &algorithm_, &realm_, &nonce_, &opaque_,
                            &cnonce_, &rspauth_, &expected_rspauth_}) {
    text->clear();
  }
  return 0;
}

int DigestMd5Session::ReadDirective(std::string_view challenge, std::string_view name,
                                    std::string& out) {
  out.clear();
  const std::size_t at = challenge.find(std::string(name) + "=");
  if (at == std::string_view::npos) return 0;
  std::size_t start = at + name.size() + 1;
  bool in_quotes = start < challenge.size() && challenge[start] == '"';
  if (in_quotes) ++start;
  std::size_t end = start;
  for (; end < challenge.size(); ++end) {
    if (challenge[end] == '"') in_quotes = false;
    if (challenge[end] == ',' && !in_quotes) break;
  }
  std::string_view value = challenge.substr(start, end - start);
  if (value.ends_with('"')) value.remove_suffix(1);
  out.assign(value);
  return 0;
}

std::string DigestMd5Session::MakeCnonce() const {
  if (cnonce_source_) return cnonce_source_();
  const std::string seed =
      qop_ + algorithm_ + realm_ + nonce_ + opaque_ + std::to_string(TickMilliseconds());
  std::string cnonce;
  Base64EncodeAppend(cnonce, crypto::AsText(crypto::Md5(seed)));
  return cnonce;
}

void DigestMd5Session::ReadFirstChallenge(std::string_view challenge) {
  ReadDirective(challenge, "charset", charset_);
  ReadDirective(challenge, "qop", qop_);
  ReadDirective(challenge, "algorithm", algorithm_);
  ReadDirective(challenge, "realm", realm_);
  ReadDirective(challenge, "nonce", nonce_);
  ReadDirective(challenge, "opaque", opaque_);
  if (algorithm_.empty()) algorithm_ = "MD5";
  if (!qop_.empty()) qop_ = ChooseQop(qop_);
  if (!qop_.empty()) {
    cnonce_ = MakeCnonce();
    nonce_count_ = 1;
  }
}

int DigestMd5Session::ParseChallenge(std::string_view base64_challenge) {
  if (base64_challenge.empty()) return 0;
  std::string challenge(base64_challenge);
  Base64DecodeInPlace(challenge);
  if (step_ == 1) {
    ReadFirstChallenge(challenge);
  } else if (step_ == 2) {
    ReadDirective(challenge, "rspauth", rspauth_);
    // The server proves it knows the password too; without that proof the login fails.
    if (rspauth_.empty() || expected_rspauth_.empty() ||
        !EqualsNoCase(rspauth_, expected_rspauth_)) {
      if (error_target_ != nullptr) error_target_->assign(kFailedText);
      return kErrSaslFailed;
    }
  }
  ++step_;
  return 0;
}

bool DigestMd5Session::AuthzInA1(std::string_view authorization_id) const {
  return EqualsNoCase(algorithm_, "md5-sess") && !authorization_id.empty();
}

std::string DigestMd5Session::HexHashA1(std::string_view user, std::string_view password,
                                        std::string_view authorization_id) const {
  std::string a1 = std::string(user) + ":" + realm_ + ":" + std::string(password);
  if (EqualsNoCase(algorithm_, "md5-sess")) {
    a1 = std::string(crypto::AsText(crypto::Md5(a1))) + ":" + nonce_ + ":" + cnonce_;
    if (AuthzInA1(authorization_id)) a1.append(":").append(authorization_id);
  }
  return HexMd5(a1);
}

std::string DigestMd5Session::Digest(std::string_view hex_a1, std::string_view nc,
                                     std::string_view a2) const {
  std::string a2_text(a2);
  if (EqualsNoCase(qop_, "auth-int") || EqualsNoCase(qop_, "auth-conf")) {
    a2_text.append(kIntegrityA2Tail);
  }
  const std::string kd = std::string(hex_a1) + ":" + nonce_ + ":" + std::string(nc) + ":" +
                         cnonce_ + ":" + qop_ + ":" + HexMd5(a2_text);
  return HexMd5(kd);
}

int DigestMd5Session::BuildResponse(std::string_view user, std::string_view password,
                                    std::string_view authorization_id, std::string& out) {
  char nc[9];
  std::snprintf(nc, sizeof nc, "%08x", static_cast<unsigned>(nonce_count_));
  ++nonce_count_;
  const std::string hex_a1 = HexHashA1(user, password, authorization_id);
  const std::string response = Digest(hex_a1, nc, "AUTHENTICATE:" + digest_uri_);
  expected_rspauth_ = Digest(hex_a1, nc, ":" + digest_uri_);

  std::string text = "username=" + Quoted(user) + ",realm=\"" + realm_ + "\",nonce=\"" + nonce_ +
                     "\",cnonce=\"" + cnonce_ + "\",nc=" + nc;
  if (!qop_.empty()) text.append(",qop=").append(qop_);
  if (!digest_uri_.empty()) text.append(",digest-uri=").append(Quoted(digest_uri_));
  text.append(",response=").append(response).append(",charset=utf-8");
  if (AuthzInA1(authorization_id)) text.append(",authzid=").append(Quoted(authorization_id));
  return Base64EncodeAppend(out, text);
}

int SaslPlainResponse(std::string_view user, std::string_view password,
                      std::string_view authorization_id, std::string& out) {
  std::string message(authorization_id);
  message.push_back('\0');
  message.append(user);
  message.push_back('\0');
  message.append(password);
  out.clear();
  return Base64EncodeAppend(out, message);
}

std::string CramMd5Response(std::string_view base64_challenge, std::string_view user,
                            std::string_view password) {
  std::string challenge(base64_challenge);
  Base64DecodeInPlace(challenge);
  std::string answer = std::string(user) + " ";
  HexEncodeLowerAppend(answer, crypto::AsText(crypto::HmacMd5(password, challenge)));
  std::string encoded;
  Base64EncodeAppend(encoded, answer);
  return encoded;
}

}  // namespace zentrik::auth
