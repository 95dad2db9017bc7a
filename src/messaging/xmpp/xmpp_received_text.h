// Received XMPP text: the stream is UTF-8, and a character may come as its own bytes or as a
// numeric reference. Both are made the same UTF-8 before the stanza is read, and what the
// application is given is converted once to the object's code page.
#pragma once

#include <string>
#include <string_view>

namespace zentrik::xmpp {

/// `markup` with every numeric character reference written as the character's UTF-8 bytes,
/// outside comments, CDATA sections and processing instructions. A reference to one of the
/// five markup characters becomes its named reference, so the markup keeps its meaning; one
/// that names no character stays as it is.
std::string ResolveCharacterReferences(std::string_view markup);

}  // namespace zentrik::xmpp
