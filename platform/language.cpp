#include "platform/language.h"

namespace langexport {

MessageLanguage languageFromLocaleVariables(std::string_view lcAll, std::string_view lcMessages,
                                            std::string_view lang) {
  // The C library's own precedence: the first one set decides, later ones are not consulted.
  std::string_view chosen = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
  const bool chinese = chosen.size() >= 2 && (chosen[0] == 'z' || chosen[0] == 'Z') &&
                       (chosen[1] == 'h' || chosen[1] == 'H');
  return chinese ? MessageLanguage::Chinese : MessageLanguage::English;
}

}  // namespace langexport
