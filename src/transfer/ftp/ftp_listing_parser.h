// Turns one line of a name or detailed directory listing into a directory entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik::ftp {

/// One directory entry as the listing line gives it.
struct FtpListingEntry {
  std::string line;  // the whole line as received
  std::string name;
  std::int64_t size = 0;
  std::string time;
  bool is_directory = false;
};

/// Parses a line without its line end. A detailed line is read in the DOS form when it starts
/// with a digit, else in the Unix form; a name listing line is the name alone. Answers false,
/// with `entry` unchanged, for the "total" line of a detailed listing, which makes no entry.
bool ParseListingLine(std::string_view line, bool detailed, FtpListingEntry& entry);

}  // namespace zentrik::ftp
