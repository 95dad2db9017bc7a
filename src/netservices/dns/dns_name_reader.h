// Reads compressed domain names and character-strings out of a DNS message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zentrik::dns {

/// Reads the name at `offset` into `out`, following compression pointers, each at most once.
/// Returns the offset just after the name where it is written (after its first pointer, if any);
/// a damaged name keeps what was read and returns the message length.
std::size_t ReadDnsName(std::string_view message, std::size_t offset, std::string& out);

/// Reads one length-prefixed string, cut to the bytes present; returns the offset after it.
std::size_t ReadCharacterString(std::string_view message, std::size_t offset, std::string& out);

}  // namespace zentrik::dns
