// The MIME component: its ids bound to the message engine.
#include "framework/component_object.h"
#include "mime/mime_component_engine.h"
#include "zentrik/mime.h"

namespace zentrik::mime {
namespace {

using E = MimeComponentEngine;
using T = MimeMessage::PartText;

// Reads come from the member Field and writes go to SetPartText under Kind. Nothing ties the two
// template arguments together, so a row must name the same field in both, or it would read one
// text and change another.
template <std::string MimePart::*Field, T Kind>
constexpr Property<E> PartTextRow(int id) {
  return List<E, &E::PartCount>(
      TextProp<E, &E::template PartField<Field>, &E::template SetPartField<Kind>>(id));
}

// A name is held twice, as received bytes and as UTF-8, and a read hands over both. A write goes
// through SetPartText, which stores the new bytes and clears the UTF-8 member, so no old decoded
// name stays beside a new one.
template <std::string MimePart::*Field, std::string MimePart::*Utf8, T Kind>
constexpr Property<E> PartNameRow(int id) {
  return List<E, &E::PartCount>(
      TextProp<E, &E::template PartName<Field, Utf8>, &E::template SetPartField<Kind>>(id));
}

// Rows that name a data member twice read and write it directly. Others go through engine methods
// that add a rule: SetBoundary cuts long text, while SetMessage and SetPartCount answer 284 during
// a running operation. PartSize has no setter, since the size follows from the content.
const Property<E> kProperties[] = {
    TextProp<E, &E::boundary, &E::SetBoundary>(ZK_MIME_PROP_BOUNDARY),
    TextProp<E, &E::content_type, &E::content_type>(ZK_MIME_PROP_CONTENT_TYPE),
    TextProp<E, &E::content_type_attr, &E::content_type_attr>(ZK_MIME_PROP_CONTENT_TYPE_ATTR),
    BytesProp<E, &E::message, &E::SetMessage>(ZK_MIME_PROP_MESSAGE),
    // Each field added is a line of its own, ":" and CR LF, in MessageHeaders.
    CountProp<E, &E::HeaderCount, &E::SetHeaderCount, 3>(ZK_MIME_PROP_MESSAGE_HEADER_COUNT),
    CheckedList<E, &E::CheckHeaderListIndex>(
        TextProp<E, &E::HeaderField, &E::SetHeaderFieldAt>(ZK_MIME_PROP_MESSAGE_HEADER_FIELD)),
    CheckedList<E, &E::CheckHeaderListIndex>(
        TextProp<E, &E::HeaderValue, &E::SetHeaderValueAt>(ZK_MIME_PROP_MESSAGE_HEADER_VALUE)),
    TextProp<E, &E::message_headers, &E::message_headers>(ZK_MIME_PROP_MESSAGE_HEADERS),
    CountProp<E, &E::PartCount, &E::SetPartCount, sizeof(MimePart)>(ZK_MIME_PROP_PART_COUNT),
    PartTextRow<&MimePart::content_disposition, T::kContentDisposition>(
        ZK_MIME_PROP_PART_CONTENT_DISPOSITION),
    PartTextRow<&MimePart::content_disposition_attr, T::kContentDispositionAttr>(
        ZK_MIME_PROP_PART_CONTENT_DISPOSITION_ATTR),
    PartTextRow<&MimePart::content_id, T::kContentId>(ZK_MIME_PROP_PART_CONTENT_ID),
    PartTextRow<&MimePart::content_type, T::kContentType>(ZK_MIME_PROP_PART_CONTENT_TYPE),
    PartTextRow<&MimePart::content_type_attr, T::kContentTypeAttr>(
        ZK_MIME_PROP_PART_CONTENT_TYPE_ATTR),
    List<E, &E::PartCount>(
        TextProp<E, &E::PartDecodedFile, &E::SetPartDecodedFile>(ZK_MIME_PROP_PART_DECODED_FILE)),
    List<E, &E::PartCount>(BytesProp<E, &E::PartDecodedString, &E::SetPartDecodedString>(
        ZK_MIME_PROP_PART_DECODED_STRING)),
    List<E, &E::PartCount>(
        IntProp<E, &E::PartEncoding, &E::SetPartEncodingAt>(ZK_MIME_PROP_PART_ENCODING)),
    PartNameRow<&MimePart::filename, &MimePart::filename_utf8, T::kFilename>(
        ZK_MIME_PROP_PART_FILENAME),
    PartTextRow<&MimePart::headers, T::kHeaders>(ZK_MIME_PROP_PART_HEADERS),
    PartNameRow<&MimePart::name, &MimePart::name_utf8, T::kName>(ZK_MIME_PROP_PART_NAME),
    List<E, &E::PartCount>(IntProp<E, &E::PartSize>(ZK_MIME_PROP_PART_SIZE)),
};

// The decode, encode and reset calls go through RunProcess, which answers 284 while a parse, a
// build or a decoding read is active. A handler of an event raised by one of them therefore cannot
// start another on the same data.
const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_MIME_METHOD_CONFIG),
    Call<E, &E::DecodeFromFile>(ZK_MIME_METHOD_DECODE_FROM_FILE),
    Call<E, &E::DecodeFromString>(ZK_MIME_METHOD_DECODE_FROM_STRING),
    Call<E, &E::EncodeToFile>(ZK_MIME_METHOD_ENCODE_TO_FILE),
    Call<E, &E::EncodeToString>(ZK_MIME_METHOD_ENCODE_TO_STRING),
    Call<E, &E::ResetData>(ZK_MIME_METHOD_RESET_DATA),
};

// MimeMessage raises events by MimeEvent number; these rows translate the numbers to the
// component's ids.
const EventBinding kEvents[] = {
    {static_cast<int>(MimeEvent::kHeader), ZK_MIME_EVENT_HEADER},
    {static_cast<int>(MimeEvent::kProgress), ZK_MIME_EVENT_PROGRESS},
};

}  // namespace
}  // namespace zentrik::mime

using zentrik::mime::kEvents;
using zentrik::mime::kMethods;
using zentrik::mime::kProperties;
using zentrik::mime::MimeComponentEngine;
// The macro is used at global scope, so the using lines above must bring in the names passed to
// it.
ZENTRIK_EXPORT_COMPONENT(MIME, MimeComponentEngine, kProperties, kMethods, kEvents,
                         zentrik::StaticKind::kNone)
