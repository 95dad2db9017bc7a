#pragma once

#include <string_view>

namespace zentrik::mime {

// Result codes shared by the codec formats, their streams and the MIME message.
enum CodecCode : int {
  kCodecOk = 0,
  kCodecShortUuencoded = 1,
  kCodecEndNotFound = 2,
  kCodecCannotCreate = 3,
  kCodecCannotOpen = 4,
  kCodecCannotRead = 5,
  kCodecCannotWrite = 6,
  kCodecNeedUuName = 7,
  kCodecFileExists = 8,
  kCodecOutputFull = 9,
  kCodecSplitNamesShort = 10,
  kCodecNeedEncodedName = 11,
  kCodecTooManyFiles = 12,
  kCodecPermissionDenied = 13,
  kCodecMediaFull = 14,
  kCodecTooManyOpen = 15,
  kCodecNameTooLong = 16,
  kCodecNoMoreFiles = 17,
  kCodecBeginNotFound = 18,
  kCodecNoDecoding = 19,
  kCodecYencFormat = 21,
  kCodecYencNoEnd = 22,
  kCodecEscapeAtEnd = 23,
  kCodecCrcFailed = 24,
  kCodecNoOutputLength = 25,
  kCodecOutOfMemory = 200,
  kCodecInvalidHmac = 500,
};

// The fixed text of a codec code; empty for 0 and for codes without a text.
std::string_view CodecErrorText(int code);

}  // namespace zentrik::mime
