#include "platform/language.h"

#include <windows.h>

namespace langexport {

MessageLanguage systemMessageLanguage() {
  // The display language the user chose, not the formats region: a Chinese interface is what they read.
  const LANGID language = ::GetUserDefaultUILanguage();
  return PRIMARYLANGID(language) == LANG_CHINESE ? MessageLanguage::Chinese : MessageLanguage::English;
}

}  // namespace langexport
