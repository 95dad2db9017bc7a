#pragma once

// How an HTTP message's body is framed: its Content-Length, its transfer codings and the size
// lines of a chunked body. The HTTP reply parser and the CONNECT tunnels, which skip a proxy's
// answer to reach the next leg, read them alike.

#include <cstdint>
#include <string_view>
#include <vector>

namespace zentrik {

// A Content-Length: decimal digits (leading zeros allowed), or a list of the same number
// repeated. -1 when it is anything else, since a reader that guessed could take the next
// message for this body.
int64_t ParseContentLength(std::string_view value);

// A chunk-size line: hexadecimal digits, then optional blanks and a ";" that starts
// extensions. False for a size without digits, with a sign, with other bytes after it or too
// large for 63 bits: read leniently it could pass for the last chunk and let a cut body pass.
bool ParseChunkSize(std::string_view line, int64_t& size);

// The codings of a Transfer-Encoding list, in the order they were applied, without their
// parameters and without identity, which changes nothing.
std::vector<std::string_view> TransferCodings(std::string_view list);

// Whether chunked frames a body whose Transfer-Encoding list is given: it must be the last.
bool EndsInChunked(std::string_view list);

}  // namespace zentrik
