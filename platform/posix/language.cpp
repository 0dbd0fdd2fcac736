/*
 * Picks the message language from three locale variables, passing an unset one as an empty string,
 * so both look alike to languageFromLocaleVariables.
 */
#include "platform/language.h"

#include "platform/environment.h"

namespace langexport {

MessageLanguage systemMessageLanguage() {
  const std::string lcAll = environmentVariable("LC_ALL").value_or("");
  const std::string lcMessages = environmentVariable("LC_MESSAGES").value_or("");
  const std::string lang = environmentVariable("LANG").value_or("");
  return languageFromLocaleVariables(lcAll, lcMessages, lang);
}

}  // namespace langexport
