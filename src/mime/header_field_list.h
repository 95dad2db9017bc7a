#pragma once

#include <string>
#include <string_view>

namespace zentrik::mime {

inline constexpr int kInvalidHeaderIndex = 432;
inline constexpr std::string_view kInvalidHeaderIndexText = "Invalid message header index.";

// Reading and editing the fields of a header text by index. The setters rewrite the fields
// up to the index in the form "name: value; parameters" CR LF and keep the rest unchanged.
int HeaderFieldCount(std::string_view headers);
// Empty when there is no field `index`.
std::string HeaderFieldName(std::string_view headers, int index);
std::string HeaderFieldValue(std::string_view headers, int index);
// Rewrites the text to hold exactly `count` fields; a negative count changes nothing.
int SetHeaderFieldCount(std::string& headers, int count);
// 432 for an index outside the fields.
int SetHeaderFieldName(std::string& headers, int index, std::string_view name);
int SetHeaderFieldValue(std::string& headers, int index, std::string_view value);

}  // namespace zentrik::mime
