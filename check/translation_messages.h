#pragma once
// The messages of the checks across the languages of one text, in English or Chinese (see
// check/messages.h for the rules every message keeps). A language is named by its column's
// header; `cell` is a cell's address ("D12"), empty for the cell the finding stands at.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/language.h"

namespace langexport {

// The words of a mapping row's declaration that it does not know, as written.
std::string declarationUnknownMessage(MessageLanguage language, const std::vector<std::string>& words);

// The reference a translation is compared with: its language and cell.
struct ReferenceCell {
  std::string language;
  std::string cell;
};

// How one language's placeholders or tags differ from the reference's.
enum class TokenFault {
  Lacks,       // the reference has `token` more often
  Extra,       // the language has `token` more often
  Order,       // the same printf placeholders in another order: `token` the language's, `order` the reference's
  NotClosed,   // a tag the reference closes, left open
  ClosesOpen,  // a tag closed that the reference leaves open
};

struct TokenDifference {
  std::string language;
  std::string cell;
  TokenFault fault = TokenFault::Lacks;
  std::string token;
  std::string order;
};

std::string placeholderMismatchMessage(MessageLanguage language, const ReferenceCell& reference,
                                       const std::vector<TokenDifference>& differences);
std::string markupMismatchMessage(MessageLanguage language, const ReferenceCell& reference,
                                  const std::vector<TokenDifference>& differences);

// Of `\n` or `\t` (`escape`), the language holds `count` where the reference holds `referenceCount`.
struct CountDifference {
  std::string language;
  std::string cell;
  std::string escape;
  std::uint32_t count = 0;
  std::uint32_t referenceCount = 0;
};
std::string escapeMismatchMessage(MessageLanguage language, const ReferenceCell& reference,
                                  const std::vector<CountDifference>& differences);

// The language starts (or ends, `atEnd`) with white space where the reference does not, or
// (`has` false) does not where the reference does.
struct EdgeDifference {
  std::string language;
  std::string cell;
  bool atEnd = false;
  bool has = false;
};
std::string edgeSpaceMismatchMessage(MessageLanguage language, const ReferenceCell& reference,
                                     const std::vector<EdgeDifference>& differences);

// A language named with its cell (empty for the cell the finding stands at).
struct LanguageCell {
  std::string language;
  std::string cell;
};

// The languages empty in this row where the reference has text.
std::string translationMissingMessage(MessageLanguage language, const ReferenceCell& reference,
                                      const std::vector<LanguageCell>& empty);
// A column empty in `empty` of the `rows` rows where the reference language has text.
std::string translationNotBegunMessage(MessageLanguage language, std::string_view column, std::string_view reference,
                                       std::int64_t empty, std::int64_t rows);
// Empty translations past those listed: how many of each language.
struct LanguageCount {
  std::string language;
  std::int64_t count = 0;
};
std::string translationsMissingUnlistedMessage(MessageLanguage language, const std::vector<LanguageCount>& counts);

// The languages whose text is the declared source's.
std::string sameAsSourceMessage(MessageLanguage language, const ReferenceCell& source,
                                const std::vector<LanguageCell>& same);

// A language's text `width` wide where its mapping row declares at most `max`.
struct WidthFault {
  std::string language;
  std::string cell;
  std::int64_t width = 0;
  std::int64_t max = 0;
};
std::string textTooLongMessage(MessageLanguage language, const std::vector<WidthFault>& faults);

}  // namespace langexport
