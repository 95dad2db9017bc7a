#pragma once
// Result codes that the framework itself produces; protocols add their own.

namespace zentrik {

enum ErrorCode : int {
  kOk = 0,
  kUnknownSetting = -1,
  kOutOfMemory = 200,
  kLimitReached = 213,
  kBadListIndex = 280,
  kInterrupted = 301,
  kIndexOutOfRange = 432,
  kMalformedData = 508,
  kInvalidArgument = 10022,
};

}  // namespace zentrik
