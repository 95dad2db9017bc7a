// Checks of a component's property table on an object: the value of each row, and the rows
// that refuse a write as read-only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "support/component_harness.h"

namespace zentrik::test {

// A property's value: a number, or a text when `text` is set.
struct ExpectedRow {
  int id;
  int64_t number;
  const char* text = nullptr;
};

// Empty when every row reads its value, else one line for each id that differs.
inline std::string RowMismatches(ComponentHarness& object,
                                 std::initializer_list<ExpectedRow> rows) {
  std::string out;
  for (const ExpectedRow& row : rows) {
    if (row.text != nullptr) {
      const std::string value = object.GetText(row.id);
      if (value != row.text)
        out += "id " + std::to_string(row.id) + ": '" + value + "', not '" + row.text + "'\n";
    } else if (const int64_t value = object.GetInt(row.id); value != row.number) {
      out += "id " + std::to_string(row.id) + ": " + std::to_string(value) + ", not " +
             std::to_string(row.number) + "\n";
    }
  }
  return out;
}

// Empty when a write to each id answers -1 and leaves the last error text alone, as for a
// read-only or unknown id; else one line for each id that took the write.
inline std::string WritableAmong(ComponentHarness& object, std::initializer_list<int> ids) {
  std::string out;
  for (const int id : ids) {
    const std::string before = object.LastError();
    const int code = object.SetText(id, "1");
    if (code != -1 || object.LastError() != before)
      out += "id " + std::to_string(id) + ": " + std::to_string(code) + "\n";
  }
  return out;
}

}  // namespace zentrik::test
