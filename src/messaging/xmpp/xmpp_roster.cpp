// The roster mirrored as the buddy list: the roster request, results and pushes, and the
// changes that the application asks the server for.
#include "framework/text/string_helpers.h"
#include "messaging/xmpp/xmpp_engine.h"

namespace zentrik::xmpp {
namespace {

// A buddy's subscription number is the index in this table, "both" being 3 for instance, and
// kRemove must stay the index of "remove". Reordering the names would change the numbers that
// BuddySubscription hands out.
constexpr std::string_view kSubscriptions[] = {"none", "to", "from", "both", "remove"};
constexpr int kRemove = 4;

// Finds an attribute by its exact name and skips prefixed ones, so "x:name" is not taken for
// "name". A missing attribute and an empty one both give an empty string.
std::string DomAttr(const xml::XmlDomBuffer& dom, uint32_t element, std::string_view name) {
  const uint32_t count = dom.Field(element, xml::kElemAttrCount);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t attr = dom.AttributeRecord(element, i);
    if (dom.AttributeName(attr) == name &&
        dom.NamespacePrefix(dom.AttributeNamespace(attr)).empty())
      return std::string(dom.AttributeValue(attr));
  }
  return {};
}

// The comma-separated names of a group list, without the blanks around them.
std::vector<std::string_view> GroupNames(std::string_view groups) {
  // The result holds views into the argument, so the string behind it must outlive the list. "
  // Friends, Work,," gives "Friends" and "Work"; empty names are dropped.
  std::vector<std::string_view> names;
  std::size_t start = 0;
  while (start <= groups.size()) {
    std::size_t end = groups.find(',', start);
    if (end == std::string_view::npos) end = groups.size();
    std::string_view name = groups.substr(start, end - start);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  return names;
}

// Group names are compared exactly, case included, unlike addresses in FindBuddy.
bool Contains(const std::vector<std::string_view>& names, std::string_view name) {
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

int ItemError(XmppEngine& engine, std::string_view expected, std::string_view found) {
  return engine.Fail(kXmppInvalidXml, "XML data is invalid: expected \"" + std::string(expected) +
                                          "\" tag but found \"" + std::string(found) + "\".");
}

}  // namespace

// Requests the whole buddy list and waits for the reply that carries the same id.
int XmppEngine::RetrieveRoster() {
  TraceLine(Trace::kInformation, "Retrieving roster (buddy list).");
  const std::string id = NextStanzaId();
  return SendAndWait("<iq id='" + id + "' type='get'><query xmlns='" + kRosterNs + "'/></iq>", "iq",
                     {}, id);
}

// Reads the items under the current element, which the caller must have selected as the query. A
// "result" replaces the whole buddy list, while a "set" is a push whose items are applied one at a
// time.
int XmppEngine::HandleRosterIq(std::string_view type) {
  const xml::XmlDomBuffer& dom = stanza_.Core().Dom();
  const uint32_t query = dom.CurrentOrRoot();
  const int n = dom.ChildCountOrZero(query);
  const bool result = EqualsNoCase(type, "result");
  const bool push = EqualsNoCase(type, "set");
  // The items first, in one walk, so that reading their groups does not walk the list again.
  std::vector<uint32_t> items;
  items.reserve(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) {
    const uint32_t item = dom.ChildElement(query, k);
    if (item == 0) return Fail(kXmppInvalidXml, "XML data is invalid: No such child.");
    items.push_back(item);
  }
  // Sized up front so that item k of the reply lands at index k. An empty result therefore empties
  // the list.
  if (result) buddies_.assign(static_cast<std::size_t>(n), Buddy{});
  for (int k = 0; k < n; ++k) {
    Buddy buddy;
    const uint32_t item = items[static_cast<std::size_t>(k)];
    if (const std::string name = dom.QualifiedName(item); name != "item")
      return ItemError(*this, "item", name);
    buddy.jid = DomAttr(dom, item, "jid");
    // Names and groups are kept as received, so that their UTF-16 readings are whole; what
    // goes back to the server is first made the application's text again.
    buddy.real_name = DomAttr(dom, item, "name");
    buddy.ask = DomAttr(dom, item, "ask");
    const std::string subscription = DomAttr(dom, item, "subscription");
    // The comparison ignores case, and a text that is not in the table leaves the subscription at
    // the value a new Buddy starts with.
    for (int s = 0; s <= kRemove; ++s)
      if (EqualsNoCase(subscription, kSubscriptions[s])) buddy.subscription = s;
    const int groups = dom.ChildCountOrZero(item);
    for (int g = 1; g <= groups; ++g) {
      const uint32_t group = dom.ChildElement(item, g);
      if (group == 0) return Fail(kXmppInvalidXml, "XML data is invalid: No such child.");
      if (const std::string name = dom.QualifiedName(group); name != "group")
        return ItemError(*this, "group", name);
      // Groups are kept as one comma-separated text: the elements "Friends" and "Work" become
      // "Friends,Work", which GroupNames later splits again.
      if (g >= 2) buddy.groups += ",";
      buddy.groups += dom.ElementText(group);
    }
    if (result) {
      buddies_[static_cast<std::size_t>(k)] = std::move(buddy);
    } else if (push) {
      ApplyRosterPush(buddy);
    }
  }
  // Raised once for the whole stanza, after its items are in the list; the pushes inside it have
  // raised their own events by then.
  Raise(kRosterChanged);
  return 0;
}

// Returns the index of the first entry with this address, ignoring case, or -1. The index holds
// only until the list next changes.
int XmppEngine::FindBuddy(std::string_view address) const {
  for (std::size_t i = 0; i < buddies_.size(); ++i)
    if (EqualsNoCase(buddies_[i].jid, address)) return static_cast<int>(i);
  return -1;
}

// Adds or replaces one entry from the server's push. This is also how the application's own
// changes arrive here, since RosterUpdate sends the request without editing the list.
void XmppEngine::ApplyRosterPush(const Buddy& buddy) {
  int i = FindBuddy(buddy.jid);
  if (buddy.subscription != kRemove) {
    if (i < 0) {
      buddies_.push_back(buddy);
      i = BuddyCount() - 1;
    } else {
      buddies_[static_cast<std::size_t>(i)] = buddy;
    }
    Raise(kBuddyUpdated, {EventArg::Int(i)});
    return;
  }
  // A removal of somebody who is not listed has nothing to report.
  if (i < 0) return;
  // The entry first takes the removed state and is erased only after the event, so a handler can
  // still look up the index it is given and find subscription 4 there.
  buddies_[static_cast<std::size_t>(i)] = buddy;
  Raise(kBuddyUpdated, {EventArg::Int(i)});
  // The handler may have changed the list.
  if (i < BuddyCount()) buddies_.erase(buddies_.begin() + i);
}

// Sends one item with its name and groups. A roster set replaces the item on the server, so the
// caller must pass the complete group list; groups left out are lost.
int XmppEngine::RosterUpdate(std::string_view address, std::string_view name,
                             std::string_view groups) {
  // Names and groups may come from the server: they can add no markup either way.
  auto escape = [&](std::string_view text) {
    return escape_name_and_group_ ? EscapeXmlText(text) : EscapeMarkup(text);
  };
  std::string group_elements;
  std::size_t start = 0;
  // Makes one group element for each name that is not empty, so "Friends,,Work" yields two.
  while (start < groups.size()) {
    std::size_t end = groups.find(',', start);
    if (end == std::string_view::npos) end = groups.size();
    if (end > start)
      AppendElement(group_elements, "group", escape(groups.substr(start, end - start)));
    start = end + 1;
  }
  // A listed buddy's address goes back as the server gave it: a bare domain stays a domain.
  const int listed = FindBuddy(address);
  const std::string item = listed >= 0
                               ? EscapeMarkup(buddies_[static_cast<std::size_t>(listed)].jid)
                               : Addressee(address);
  const std::string id = NextStanzaId();
  std::string text = "<iq from='" + EscapeMarkup(OwnAddress()) + "' type='set' id='" + id +
                     "'><query xmlns='jabber:iq:roster'><item jid='" + item + "'";
  if (!name.empty()) text += " name='" + escape(name) + "'";
  text += ">" + group_elements + "</item></query></iq>";
  return SendAndWait(text, "iq", {}, id);
}

// Adds an address, or puts a listed buddy into further groups without losing the present ones.
// With "Friends,Work" stored and "Work,Family" given, the request carries "Work,Family,Friends".
int XmppEngine::Add(std::string_view address, std::string_view name, std::string_view groups) {
  ActionScope action(*this);
  const int i = FindBuddy(address);
  if (i < 0) return RosterUpdate(address, name, groups);
  std::string merged(groups);
  const std::vector<std::string_view> wanted = GroupNames(groups);
  // The stored groups are UTF-8 while the argument is in the code page. Both must be in one
  // encoding for the comparison to find equal names. The local string also keeps the views of
  // GroupNames valid.
  const std::string existing = ToCodePage(buddies_[static_cast<std::size_t>(i)].groups);
  for (std::string_view group : GroupNames(existing)) {
    if (Contains(wanted, group)) continue;
    if (!merged.empty()) merged += ",";
    merged += group;
  }
  return RosterUpdate(address, name, merged);
}

// Without groups the buddy is removed altogether; with groups it only leaves those. Dropping
// "Work" from "Friends,Work" sends "Friends", and dropping the last group leaves the buddy listed
// without one. An address that is not listed returns 0 and sends nothing.
int XmppEngine::Remove(std::string_view address, std::string_view name, std::string_view groups) {
  ActionScope action(*this);
  const int i = FindBuddy(address);
  if (i < 0) return 0;
  if (groups.empty()) {
    const std::string id = NextStanzaId();
    return SendAndWait("<iq from='" + EscapeMarkup(OwnAddress()) + "' type='set' id='" + id +
                           "'><query xmlns='jabber:iq:roster'><item jid='" +
                           EscapeMarkup(buddies_[static_cast<std::size_t>(i)].jid) +
                           "' subscription='remove'/></query></iq>",
                       "iq", {}, id);
  }
  const std::vector<std::string_view> dropped = GroupNames(groups);
  std::string kept;
  const std::string existing = ToCodePage(buddies_[static_cast<std::size_t>(i)].groups);
  for (std::string_view group : GroupNames(existing)) {
    if (Contains(dropped, group)) continue;
    if (!kept.empty()) kept += ",";
    kept += group;
  }
  return RosterUpdate(address, name, kept);
}

std::string XmppEngine::BuddyField(int i, std::string Buddy::*field) {
  if (!IsBuddyIndex(i)) {
    // Fail sets the error text, and the next call stores the code, because an empty string alone
    // could also be a valid field.
    Fail(kIndexOutOfRange, "Invalid Buddy index");
    set_last_error_code(kIndexOutOfRange);
    return {};
  }
  return buddies_[static_cast<std::size_t>(i)].*field;
}

int XmppEngine::BuddySubscription(int i) {
  if (!IsBuddyIndex(i)) {
    Fail(kIndexOutOfRange, "Invalid Buddy index");
    set_last_error_code(kIndexOutOfRange);
    // No entry of the subscription table has this value, so it cannot be mistaken for a real
    // state.
    return -1;
  }
  return buddies_[static_cast<std::size_t>(i)].subscription;
}

// Replaces the buddy's groups on the server. The list here changes only when the server's push
// arrives.
int XmppEngine::SetBuddyGroup(int i, std::string_view groups) {
  if (!IsBuddyIndex(i)) return Fail(kIndexOutOfRange, "Invalid Buddy index");
  // A copy, because RosterUpdate takes views and waits for the reply, and a push handled in that
  // time may replace or erase the entry.
  const Buddy buddy = buddies_[static_cast<std::size_t>(i)];
  return RosterUpdate(buddy.jid, ToCodePage(buddy.real_name), groups);
}

// The note stays in this list and is not sent to the server. A roster result or push builds its
// entries anew, so they do not carry it over.
int XmppEngine::SetBuddyNote(int i, std::string_view note) {
  if (!IsBuddyIndex(i)) return Fail(kIndexOutOfRange, "Invalid Buddy index");
  buddies_[static_cast<std::size_t>(i)].note.assign(note);
  return 0;
}

}  // namespace zentrik::xmpp
