// The engine's Config settings. Booleans are answered as "1" or "0".
#include "framework/config_table.h"
#include "messaging/xmpp/xmpp_engine.h"

namespace zentrik::xmpp {
namespace {

using E = XmppEngine;

int AnswerFlag(ConfigAnswer& answer, bool value) {
  answer.text = value ? "1" : "0";
  return 0;
}

}  // namespace

// Reads or changes one named setting, depending on the request. Names are tried in turn, and one
// that matches nothing here goes to the base class, so a name handled here hides the same name
// there.
int XmppEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  // Covers both directions for a plain text setting: a query answers the field and a change stores
  // the value as given. The flag version below does the same for a boolean.
  auto text = [&](std::string& field) {
    if (request.is_query) return AnswerText(answer, field);
    field = request.value;
    return 0;
  };
  auto flag = [&](bool& field) {
    if (request.is_query) return AnswerFlag(answer, field);
    field = request.ValueIsTrue();
    return 0;
  };
  // Answered as UTF-8 because it is received text. An attempt to set it is accepted without
  // effect.
  if (request.Is("MessageXML"))
    return request.is_query ? AnswerUtf8(answer, received_message_xml_) : 0;
  // The query goes through UserDomainValue rather than the raw field, while a change stores
  // straight into the field. ServerDomain works the same way.
  if (request.Is("Domain")) {
    if (request.is_query) return AnswerText(answer, UserDomainValue());
    return text(user_domain_);
  }
  if (request.Is("ServerDomain")) {
    if (request.is_query) return AnswerText(answer, ServerDomainValue());
    return text(server_domain_);
  }
  if (request.Is("AuthDomain")) return text(auth_domain_);
  if (request.Is("BuddyRealName")) {
    // Unlike MessageXML, setting this one is an error. The index is checked only for a query,
    // which is the only case that uses it.
    if (!request.is_query) return Fail(kXmppBadMethodList, "Setting is read-only.");
    if (!IsBuddyIndex(request.index)) return Fail(kIndexOutOfRange, "Invalid Buddy index");
    return AnswerUtf8(answer, buddies_[static_cast<std::size_t>(request.index)].real_name);
  }
  if (request.Is("IgnoreSubscriptionRequests")) return flag(ignore_subscription_requests_);
  if (request.Is("AuthorizationIdentity")) return text(authorization_identity_);
  if (request.Is("DefaultAuthMethods")) {
    if (request.is_query) return AnswerText(answer, MethodSetText(default_methods_));
    return ParseAuthMethods(request.value, default_methods_);
  }
  if (request.Is("UseCompression")) return flag(use_compression_);
  if (request.Is("SendSubscriptionResponse")) return flag(send_subscription_response_);
  if (request.Is("FireAsMessage")) {
    if (request.is_query) {
      std::string_view stored = fire_as_message_;
      // Takes off the commas added when the value was stored: ",a,b," has five characters, and the
      // middle three are "a,b". The size check covers a field that was never set.
      if (stored.size() >= 2) stored = stored.substr(1, stored.size() - 2);
      return AnswerText(answer, stored);
    }
    // With a comma at both ends, the first and last names are delimited like those in between, so
    // a search for ",a," finds a whole name only.
    fire_as_message_ = "," + request.value + ",";
    return 0;
  }
  if (request.Is("EscapeNameAndGroup")) return flag(escape_name_and_group_);
  // Two names lead to the same field, so a value set under one is read back under the other; the
  // client id below does likewise.
  if (request.Is("AccessToken") || request.Is("FacebookAccessToken")) return text(access_token_);
  if (request.Is("ClientId") || request.Is("FacebookAppId")) return text(client_id_);
  if (request.Is("RetrieveRoster")) return flag(retrieve_roster_);
  if (request.Is("IgnorePresence")) return flag(ignore_presence_);
  return TcpClient::Config(request, answer);
}

}  // namespace zentrik::xmpp
