#pragma once

// The forms a text must have before it goes into a request head, and the trace form of a head.
// Every engine on HTTP builds its head through these, so one rule holds for all of them.

#include <string>
#include <string_view>

namespace zentrik::http {

// True when text is a non-empty token: the form of a method or a header field name.
bool IsToken(std::string_view text);

// True when text holds a byte below 0x20 or the byte 0x7F.
bool HasControlByte(std::string_view text);

// True when every line of lines (separated by CR LF, the last one possibly without it) is a
// header field line: a token, a colon, and a value without CR or LF. An empty line, a line
// without a colon, a continuation line or a bare CR or LF would end the head early or change
// what the server reads as the next header, so any of them makes the block unfit.
bool IsHeaderFieldBlock(std::string_view lines);

// text with the bytes that can never stand in a request target (blank, controls, 0x7F to 0xFF,
// the double quote, "<" and ">") percent-encoded. "%" and every other byte stay as given, so a
// target that is already encoded goes out unchanged.
std::string EncodeTargetBytes(std::string_view text);

// head with the credentials of every Authorization and Proxy-Authorization line replaced by
// mask; the scheme name stays readable.
std::string MaskCredentials(std::string_view head, std::string_view mask);

}  // namespace zentrik::http
