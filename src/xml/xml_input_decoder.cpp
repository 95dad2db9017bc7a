// Turning input bytes into the 8-bit characters that the tokenizer reads.
#include <string>

#include "framework/text/byte_scan.h"
#include "xml/xml_codes.h"
#include "xml/xml_push_parser.h"

namespace zentrik::xml {

int XmlPushParser::Input(std::string_view text) {
  if (encoding_ == XmlEncoding::kUtf16Le || encoding_ == XmlEncoding::kUtf16Be) {
    error_text_ = "UTF-16 support not currently available.";
    return kXmlUtf16Unsupported;
  }
  // A C text ends at its first NUL. The scan is inline: in the DLL the C runtime's byte search
  // is several times slower over a whole document.
  return PutBytes(text.substr(0, FindStopByte(text.data(), text.size(), '\0', '\0', '\0', false)));
}

// The sink is asked at every feeding call, so that an engine derived from its sink's class,
// whose answer is not yet known while the base is constructed, still gets the hook.
void XmlPushParser::AskSinkForHook() {
  hook_wanted_ = sink_ != nullptr && sink_->WantsCharacterHook();
}

int XmlPushParser::PutByte(unsigned char byte) {
  if (feeding_) return Queue(std::string_view(reinterpret_cast<const char*>(&byte), 1));
  FeedScope scope(*this);
  AskSinkForHook();
  int rc = DecodeByte(byte);
  return rc == 0 && follow_up_ ? FollowUp() : rc;
}

int XmlPushParser::Queue(std::string_view bytes) {
  pending_input_.append(bytes);
  follow_up_ = true;
  return kXmlOk;
}

int XmlPushParser::FollowUp() {
  follow_up_ = false;
  reset_in_step_ = false;
  while (!pending_input_.empty()) {
    // Taken out first: the steps of these bytes may queue input of their own.
    std::string bytes;
    bytes.swap(pending_input_);
    if (int rc = Feed(bytes)) return rc;
  }
  return kXmlOk;
}

int XmlPushParser::DecodeByte(unsigned char byte) {
  switch (encoding_) {
    case XmlEncoding::kUtf8:
      return DecodeUtf8(byte);
    case XmlEncoding::kUtf16Le:
    case XmlEncoding::kUtf16Be:
      return DecodeUtf16(byte);
    default:
      return PutChar(byte);
  }
}

int XmlPushParser::DecodeUtf8(unsigned char byte) {
  if (byte < 0x80) {
    decode_count_ = 0;
    decode_value_ = 0;
    return PutChar(byte);
  }
  if (decode_count_ > 0) {
    // Any byte from 0x80 continues a pending sequence, a lead byte included.
    --decode_count_;
    decode_value_ |= static_cast<uint32_t>(byte & 0x3F) << (6 * decode_count_);
    if (decode_count_ > 0) return kXmlOk;
    uint32_t value = decode_value_;
    decode_value_ = 0;
    // An overlong form would let bytes such as C0 BC smuggle markup in; it is dropped.
    return value < decode_minimum_ ? kXmlOk : PutChar(value);
  }
  if (byte >= 0xF0 && byte <= 0xF7) {
    decode_count_ = 3;
    decode_value_ = static_cast<uint32_t>(byte & 0x07) << 18;
    decode_minimum_ = 0x10000;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    decode_count_ = 2;
    decode_value_ = static_cast<uint32_t>(byte & 0x0F) << 12;
    decode_minimum_ = 0x800;
  } else if (byte >= 0xC0 && byte <= 0xDF) {
    decode_count_ = 1;
    decode_value_ = static_cast<uint32_t>(byte & 0x1F) << 6;
    decode_minimum_ = 0x80;
  }
  return kXmlOk;
}

int XmlPushParser::DecodeUtf16(unsigned char byte) {
  bool little = encoding_ == XmlEncoding::kUtf16Le;
  if (decode_count_ == 0) {
    decode_value_ = little ? byte : static_cast<uint32_t>(byte) << 8;
    decode_count_ = 1;
    return kXmlOk;
  }
  uint32_t unit = decode_value_ | (little ? static_cast<uint32_t>(byte) << 8 : byte);
  decode_count_ = 0;
  decode_value_ = 0;
  if (position_ == 0 && unit == 0xFFFE) {
    encoding_ = little ? XmlEncoding::kUtf16Be : XmlEncoding::kUtf16Le;
    return kXmlOk;
  }
  if (high_surrogate_ != 0) {
    uint32_t code_point = (((high_surrogate_ & 0x3FF) << 10) | (unit & 0x3FF)) + 0x10000;
    high_surrogate_ = 0;
    return PutChar(code_point);
  }
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    high_surrogate_ = unit;
    return kXmlOk;
  }
  return PutChar(unit);
}

int XmlPushParser::PutChar(uint32_t code_point) {
  if (code_point <= 0xFF) return PutDecodedByte(static_cast<unsigned char>(code_point));
  char reference[16];
  int length = 0;
  reference[length++] = '&';
  reference[length++] = '#';
  std::string digits = std::to_string(code_point);
  for (char d : digits) reference[length++] = d;
  reference[length++] = ';';
  uint32_t generation = generation_;
  // HTML starts a tag only with an ASCII letter, so there the reference stays text.
  in_wide_reference_ = !settings_.html_comments;
  int rc = kXmlOk;
  for (int i = 0; i < length && rc == kXmlOk && !WasReset(generation); ++i)
    rc = PutDecodedByte(static_cast<unsigned char>(reference[i]));
  in_wide_reference_ = false;
  return rc;
}

}  // namespace zentrik::xml
