#pragma once
// A failure text a finding quotes, in the designer's language: the one table of the reasons
// the system gives, each in both languages. The failures are worded in English where they are
// made (the decoders, the file functions); the run prints them so, and the check and the
// watch put them into Chinese here, so that the export's own reports stay as they are.
#include <string>
#include <string_view>

#include "platform/language.h"
#include "workbook/decode_workbook.h"

namespace langexport {

// The check's own reasons, for a file that holds no element, and for one that holds nothing.
inline constexpr std::string_view kNoElementReason = "the file holds no XML element";
inline constexpr std::string_view kEmptyFileReason = "the file is empty (perhaps it is still being saved)";

// One reason in both languages. A "%" in `english` stands for a text the reason names (a
// quoted value, a tag, a number), which the Chinese shows at its own "%", in the same order.
struct ReasonWording {
  std::string_view english;
  std::string_view chinese;
};

// `reason` as it is in English. In Chinese: a decoder's reason by its entry of the table; a
// file operation's failure ("open <path>: <system reason>") with its operation and its system
// reason put into Chinese where they are known (not found, access denied, a folder, no space,
// read-only, in use by another program, not a regular file); any other as it is. Not escaped.
std::string reasonText(MessageLanguage language, std::string_view reason);

// The table's entry for a decoder's `reason`: one without a "%" when the reason is worded
// whole, else the first one with a "%" that fits it; nullptr when none does.
const ReasonWording* reasonWording(std::string_view reason);

// What describeDecodeFailure says of a failed decoding, in the designer's language: the XML
// line or the zipped workbook's part and its line, and the reason. Not escaped.
std::string decodeFailureText(MessageLanguage language, std::string_view bytes, const DecodeFailure& failure);

}  // namespace langexport
