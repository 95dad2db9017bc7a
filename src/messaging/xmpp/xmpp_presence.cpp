// The user's own presence, directed presence and subscriptions, and received presence.
#include "framework/text/string_helpers.h"
#include "messaging/xmpp/xmpp_engine.h"

namespace zentrik::xmpp {
namespace {

struct Availability {
  std::string_view show;
  std::string_view status;
};
constexpr Availability kAvailability[] = {{"offline", "Offline."},
                                          {"chat", "Available for Chat."},
                                          {"away", "Away."},
                                          {"xa", "Extended Away."},
                                          {"dnd", "Do Not Disturb."}};
constexpr int kNoShow = 255;

std::string_view StatusTextOf(int code) {
  return (code >= 0 && code <= 4) ? kAvailability[code].status : std::string_view();
}

}  // namespace

int XmppEngine::SendPresence() {
  std::string text = "<presence>";
  if (presence_ != kNoShow) {
    AppendElement(text, "show",
                  (presence_ >= 0 && presence_ <= 4) ? kAvailability[presence_].show : "");
  }
  AppendElement(text, "status", EscapeMarkup(status_));
  text += "</presence>";
  return SendXml(text);
}

int XmppEngine::SetStatus(std::string_view text) {
  status_.assign(text);
  return ConnectionUp() ? SendPresence() : 0;
}

int XmppEngine::ChangePresence(int code, std::string_view status) {
  presence_ = code;
  status_.assign(status);
  return ConnectionUp() ? SendPresence() : 0;
}

int XmppEngine::SetPresenceCode(int code) { return ChangePresence(code, StatusTextOf(code)); }

int XmppEngine::AnnounceAvailability(bool available) {
  if (ConnectionUp() && !ignore_presence_) {
    if (available) {
      if (const int code = SendXml("<presence/>"); code != 0) return code;
      if (const int code = ChangePresence(presence_, std::string(status_)); code != 0) return code;
    } else if (available_) {
      if (const int code = SendXml("<presence type='unavailable'/>"); code != 0) return code;
    }
  }
  available_ = available;
  return 0;
}

int XmppEngine::DirectedPresence(std::string_view address, std::string_view type) {
  return SendXml("<presence to='" + Addressee(address) + "' type='" + std::string(type) + "'/>");
}

int XmppEngine::SubscribeTo(std::string_view address) {
  return DirectedPresence(address, "subscribe");
}

int XmppEngine::UnsubscribeTo(std::string_view address) {
  return DirectedPresence(address, "unsubscribe");
}

int XmppEngine::Cancel(std::string_view address) {
  return DirectedPresence(address, "unsubscribed");
}

int XmppEngine::HandlePresence() {
  const std::string from = AttrExact("from");
  const std::string type = AttrExact("type");
  if (EqualsNoCase(type, "error")) return StanzaErrorText();
  if (EqualsNoCase(type, "subscribe") && send_subscription_response_) {
    Jid sender;
    ParseJid(sender, from, {}, {});
    UnescapeNode(sender.node, true);
    int32_t accept = 1;
    Raise(kSubscriptionRequested,
          {EventArg::Utf8(sender.node), EventArg::Utf8(sender.domain), EventArg::IntRef(&accept)});
    if (!ignore_subscription_requests_) {
      // The answer goes to the address as received: a bare domain stays a domain.
      const std::string to = EscapeMarkup(from);
      if (accept != 0) {
        if (const int code = SendXml("<presence to='" + to + "' type='subscribed'/>"); code != 0)
          return code;
        return SendXml("<presence to='" + to + "'/>");
      }
      return SendXml("<presence to='" + to + "' type='unsubscribed'/>");
    }
    return 0;
  }
  int availability = type.empty() ? 1 : 0;
  std::string status;
  const int count = CurrentChildCount();
  for (int i = 1; i <= count; ++i) {
    if (SelectChild(i) != 0) return InvalidXml();
    const std::string name = CurrentName();
    if (EqualsNoCase(name, "show")) {
      const std::string show = CurrentText();
      for (int code = 0; code <= 4; ++code) {
        if (!EqualsNoCase(show, kAvailability[code].show)) continue;
        availability = code;
        if (status.empty()) status = kAvailability[code].status;
      }
    } else if (EqualsNoCase(name, "status")) {
      status = CurrentText();
    }
    if (Select("..") != 0) return InvalidXml();
  }
  Jid sender;
  ParseJid(sender, from, {}, {});
  if (status.empty()) status = StatusTextOf(availability);
  UnescapeNode(sender.node, true);
  Raise(kPresenceReceived,
        {EventArg::Utf8(sender.node), EventArg::Utf8(sender.domain),
         EventArg::Utf8(sender.resource), EventArg::Int(availability), EventArg::Utf8(status)});
  return 0;
}

}  // namespace zentrik::xmpp
