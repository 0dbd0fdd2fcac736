#pragma once
// The language the user reads messages in: Chinese, else English.
#include <string_view>

namespace langexport {

enum class MessageLanguage { English, Chinese };

// The user's language as the system states it (POSIX: the locale variables;
// Windows: the user's interface language).
MessageLanguage systemMessageLanguage();

// Chinese when the first non-empty of the three values starts with "zh" in any case;
// an unset variable is passed as "".
MessageLanguage languageFromLocaleVariables(std::string_view lcAll, std::string_view lcMessages,
                                            std::string_view lang);

}  // namespace langexport
