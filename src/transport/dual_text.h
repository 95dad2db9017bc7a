#pragma once
// A file name kept in the form the application gave it: narrow in the object's code page, or
// UTF-16, so that a name the code page cannot hold still opens the right file.

#include <string>
#include <string_view>

#include "framework/component_rows.h"
#include "framework/file_handle.h"

namespace zentrik {

struct DualText {
  std::string narrow;
  std::u16string wide;
  bool is_wide = false;

  bool empty() const { return is_wide ? wide.empty() : narrow.empty(); }
  void Set(const SetArg& arg) {
    narrow.assign(arg.text);
    is_wide = arg.is_wide;
    wide = arg.is_wide ? std::u16string(arg.wide) : std::u16string();
  }
  void SetNarrow(std::string_view text) {
    narrow.assign(text);
    wide.clear();
    is_wide = false;
  }
  PropValue Get() const {
    PropValue v = PropValue::Borrow(narrow);
    if (is_wide) {
      v.wide = wide;
      v.is_wide = true;
    }
    return v;
  }
  int OpenForRead(FileHandle& file, uint64_t offset = 0) const {
    return is_wide ? file.OpenForReadW(wide, offset) : file.OpenForReadA(narrow, offset);
  }
  int OpenForWrite(FileHandle& file, uint64_t offset = 0) const {
    return is_wide ? file.OpenForWriteW(wide, offset) : file.OpenForWriteA(narrow, offset);
  }
};

}  // namespace zentrik
