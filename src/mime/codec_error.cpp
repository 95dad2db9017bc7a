/*
 * Turns a codec result code into fixed English text with a single switch. It keeps no state and
 * allocates nothing, so a caller can ask for the text whenever it holds a code.
 */
#include "mime/codec_error.h"

namespace zentrik::mime {

// The views refer to string literals and stay valid for the whole program, so a caller may keep
// one without copying it. The empty result has a null data(), so test empty() before handing
// data() to a function that expects a C string.
std::string_view CodecErrorText(int code) {
  switch (code) {
    case kCodecShortUuencoded:
      return "Short uuencoded file";
    case kCodecEndNotFound:
      return "The closing `end' was not found";
    case kCodecCannotCreate:
      return "Can't create the file for write (illegal name ?)";
    case kCodecCannotOpen:
      return "Can't open the file for read (doesn't exist?)";
    case kCodecCannotRead:
      return "Can't read from file";
    case kCodecCannotWrite:
      return "Can't write to file";
    case kCodecNeedUuName:
      return "Please supply a filename for uuencoded data";
    case kCodecFileExists:
      return "File exists and Overwrite is set to FALSE.";
    case kCodecOutputFull:
      return "There's not enough space in output string";
    case kCodecSplitNamesShort:
      return "The given filenames are insuficent to split all the encoded data";
    case kCodecNeedEncodedName:
      return "Please supply a filename for the encoded data";
    case kCodecTooManyFiles:
      return "Encoded data is required to be written in more than 100 files.";
    case kCodecPermissionDenied:
      return "Couldn't write to file. Permission denied.";
    case kCodecMediaFull:
      return "Couldn't write to file. Media is full!";
    case kCodecTooManyOpen:
      return "Too many open files. No more file handles are available; so no more files can be "
             "opened.";
    case kCodecNameTooLong:
      return "The given filename doesn't exist";
    case kCodecNoMoreFiles:
      return "There are no more files where to read from or write to";
    case kCodecBeginNotFound:
      return "The starting `begin' was not found. Is this uuencoded data?";
    case kCodecNoDecoding:
      return "The current format does not support decoding.";
    case kCodecYencFormat:
      return "Format error when YDecoding.";
    case kCodecYencNoEnd:
      return "No '=yend' found when YDecoding.";
    case kCodecEscapeAtEnd:
      return "Escape character found at end of line.";
    case kCodecCrcFailed:
      return "CRC check failed when YDecoding (Corrupt data).";
    case kCodecNoOutputLength:
      return "Output buffer length was not calculated.";
    // Reached for 0, for 200 and 500, which have enumerators but no text, and for 20, which has no
    // enumerator. Since the switch is on an int, a new code without a case falls through to the
    // empty text.
    default:
      return {};
  }
}

}  // namespace zentrik::mime
