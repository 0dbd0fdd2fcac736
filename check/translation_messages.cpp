/*
 * Turns differences already found between the language columns of a text into sentences for the
 * report, in English or Chinese. The public functions take structured findings and compare nothing
 * themselves, so counts, widths and cell names are printed as given. Most build one clause per
 * difference, add a closing clause that says how to put it right, and hand the list to `joined`;
 * the others compose a single sentence around a list of languages or counts. Texts from the
 * workbook pass through `e` or `q` on the way. No state is kept between calls, so the functions
 * may be called in any order.
 */
#include "check/translation_messages.h"

#include "text/escape.h"

namespace langexport {
namespace {

// Unlike `e`, this adds quotes and passes a length limit; it serves the unknown declaration words,
// which can be arbitrary text.
std::string q(std::string_view text) { return quoted(text, EscapeMode::ReportLine, kQuotedTextMaxChars); }
std::string e(std::string_view text) { return escaped(text, EscapeMode::ReportLine); }
std::string n(std::int64_t number) { return std::to_string(number); }

// Chinese is the fallback: any language value other than English takes the Chinese branch
// throughout.
bool isEnglish(MessageLanguage language) { return language == MessageLanguage::English; }

// "English" or "日本語 (D12)": a language where its cell is not the finding's own.
std::string named(std::string_view language, std::string_view cell) {
  std::string out = e(language);
  // An empty cell means the finding already stands at that cell, so the brackets are left out
  // altogether.
  if (!cell.empty()) out.append(" (").append(e(cell)).append(")");
  return out;
}

std::string named(const ReferenceCell& reference) { return named(reference.language, reference.cell); }

// Clauses joined: "; " in English, "；" in Chinese.
std::string joined(MessageLanguage language, const std::vector<std::string>& clauses) {
  std::string out;
  for (const std::string& clause : clauses) {
    // The separator depends on `out` having text, not on the position, so clauses are expected not
    // to be empty.
    if (!out.empty()) out += isEnglish(language) ? "; " : "；";
    out += clause;
  }
  return out;
}

// "English", "English and 日本語 (D12)", "English, 日本語 (D12) and 한국어 (E12)"; "、" in Chinese.
std::string languageList(MessageLanguage language, const std::vector<LanguageCell>& languages) {
  std::string out;
  for (std::size_t k = 0; k < languages.size(); ++k) {
    // The word for "and" goes before the last name only: with three languages, k = 1 gives ", "
    // and k = 2 gives " and "; with two, k = 1 is already the last and gives " and ".
    if (k > 0) out += k + 1 == languages.size() ? (isEnglish(language) ? " and " : "和") : (isEnglish(language) ? ", " : "、");
    out += named(languages[k].language, languages[k].cell);
  }
  return out;
}

// Words one token difference from the side of the differing language, with the reference as the
// measure. For `Order`, `token` carries that language's sequence and `order` the reference's; for
// the other faults `order` is not read.
std::string tokenClause(MessageLanguage language, const ReferenceCell& reference, const TokenDifference& d,
                        bool placeholder) {
  const std::string who = named(d.language, d.cell);
  const std::string ref = named(reference);
  const std::string token = e(d.token);
  if (isEnglish(language)) {
    const std::string noun = placeholder ? "the placeholder " : "the tag ";
    // There is no default case: a value outside the five would drop out of this switch into the
    // Chinese one below, and end at the empty return. A new fault needs a case in both.
    switch (d.fault) {
      case TokenFault::Lacks: return who + " lacks " + noun + token + " that " + ref + " has";
      case TokenFault::Extra: return who + " has " + noun + token + " that " + ref + " lacks";
      case TokenFault::Order: return who + " has the placeholders " + token + " in another order than " + ref + ": " + e(d.order);
      case TokenFault::NotClosed: return who + " does not close " + noun + token + " that " + ref + " closes";
      case TokenFault::ClosesOpen: return who + " closes " + noun + token + " that " + ref + " leaves open";
    }
  }
  const std::string noun = placeholder ? "占位符 " : "标签 ";
  switch (d.fault) {
    case TokenFault::Lacks: return who + " 缺少 " + ref + " 里的" + noun + token;
    case TokenFault::Extra: return who + " 多了 " + ref + " 里没有的" + noun + token;
    case TokenFault::Order: return who + " 的占位符顺序 " + token + " 与 " + ref + " 的 " + e(d.order) + " 不同";
    case TokenFault::NotClosed: return who + " 没有闭合 " + ref + " 里闭合了的" + noun + token;
    case TokenFault::ClosesOpen: return who + " 闭合了 " + ref + " 里没有闭合的" + noun + token;
  }
  return {};
}

// Shared by the placeholder and markup messages. The advice is added after the differences, so it
// appears once however many there are, and would stand alone for an empty list.
std::string tokenMessage(MessageLanguage language, const ReferenceCell& reference,
                         const std::vector<TokenDifference>& differences, bool placeholder) {
  std::vector<std::string> clauses;
  for (const TokenDifference& d : differences) clauses.push_back(tokenClause(language, reference, d, placeholder));
  if (isEnglish(language)) {
    clauses.push_back(placeholder ? "write the same placeholders in every language (the game fills them in)"
                                  : "write the same tags in every language, closed where the reference closes them");
  } else {
    clauses.push_back(placeholder ? "请让每种语言都带同样的占位符（游戏会往里面填内容）" : "请让每种语言都带同样的标签，参照语言闭合的地方也要闭合");
  }
  return joined(language, clauses);
}

}  // namespace

std::string declarationUnknownMessage(MessageLanguage language, const std::vector<std::string>& words) {
  std::string list;
  for (const std::string& word : words) {
    if (!list.empty()) list += isEnglish(language) ? ", " : "、";
    list += q(word);
  }
  // `std::string(...)` is needed because a literal and the `const char*` chosen by the conditional
  // cannot be joined with `+`. The spellings shown here are what a user will copy, so keep them in
  // step with what declarations accept.
  return isEnglish(language)
             ? "the declaration of this mapping row's value column holds " + std::string(words.size() == 1 ? "a word" : "words") +
                   " it does not know: " + list +
                   "; write a language (en, 中文, …), source, max=<width> or off=<code>,…, separated by \";\""
             : "这一映射行对值列的声明里有认不出的词：" + list + "；请写语言（en、中文……）、源、最长=<宽度> 或 不查=<代码>,…，用“;”隔开";
}

std::string placeholderMismatchMessage(MessageLanguage language, const ReferenceCell& reference,
                                       const std::vector<TokenDifference>& differences) {
  return tokenMessage(language, reference, differences, true);
}

std::string markupMismatchMessage(MessageLanguage language, const ReferenceCell& reference,
                                  const std::vector<TokenDifference>& differences) {
  // `false` selects the tag wording. `TokenFault::Order` does not belong in this list, as its
  // sentence speaks of placeholders whatever the flag says.
  return tokenMessage(language, reference, differences, false);
}

std::string escapeMismatchMessage(MessageLanguage language, const ReferenceCell& reference,
                                  const std::vector<CountDifference>& differences) {
  std::vector<std::string> clauses;
  for (const CountDifference& d : differences) {
    clauses.push_back(isEnglish(language) ? named(d.language, d.cell) + " has " + n(d.count) + " " + e(d.escape) + " where " +
                                                named(reference) + " has " + n(d.referenceCount)
                                          : named(d.language, d.cell) + " 有 " + n(d.count) + " 个 " + e(d.escape) + "，" +
                                                named(reference) + " 有 " + n(d.referenceCount) + " 个");
  }
  // The doubled backslashes print a visible \n and \t; single ones would put a real line break and
  // tab into the message.
  clauses.push_back(isEnglish(language) ? "write as many \\n and \\t in every language" : "请让每种语言的 \\n 和 \\t 一样多");
  return joined(language, clauses);
}

std::string edgeSpaceMismatchMessage(MessageLanguage language, const ReferenceCell& reference,
                                     const std::vector<EdgeDifference>& differences) {
  std::vector<std::string> clauses;
  for (const EdgeDifference& d : differences) {
    const std::string who = named(d.language, d.cell);
    if (isEnglish(language)) {
      const std::string edge = d.atEnd ? "end" : "start";
      // `has` tells which side has the white space: true for the language, false for the
      // reference. Each difference covers one end, so a text that differs at both takes two
      // entries.
      clauses.push_back(d.has ? who + " " + (d.atEnd ? "ends" : "starts") + " with white space where " + named(reference) + " does not"
                              : who + " does not " + edge + " with white space where " + named(reference) + " does");
    } else {
      const std::string edge = d.atEnd ? "结尾" : "开头";
      clauses.push_back(d.has ? who + " " + edge + "有空白，" + named(reference) + " 没有"
                              : who + " " + edge + "没有空白，" + named(reference) + " 有");
    }
  }
  clauses.push_back(isEnglish(language) ? "make the white space at both ends alike in every language"
                                        : "请让每种语言两端的空白一致");
  return joined(language, clauses);
}

std::string translationMissingMessage(MessageLanguage language, const ReferenceCell& reference,
                                      const std::vector<LanguageCell>& empty) {
  const std::string who = languageList(language, empty);
  // The verb follows the number of languages, not of rows. The conditional needs its brackets,
  // since `+` binds tighter than `?:`.
  return isEnglish(language) ? who + (empty.size() == 1 ? " is" : " are") + " empty where " + named(reference) +
                                   " has text; write the translation"
                             : who + " 是空的，" + named(reference) + " 有文字；请补上译文";
}

std::string translationNotBegunMessage(MessageLanguage language, std::string_view column, std::string_view reference,
                                       std::int64_t empty, std::int64_t rows) {
  // The column is named without a cell, as the finding concerns many rows. The two numbers swap
  // places between the languages: English gives the empty rows first, Chinese the total first.
  return isEnglish(language)
             ? e(column) + " is empty in " + n(empty) + " of the " + n(rows) + " rows where " + e(reference) +
                   " has text: its translation has not begun; translate the column, or write off=translation-missing "
                   "in its mapping row's declaration until it has"
             : e(column) + " 在 " + e(reference) + " 有文字的 " + n(rows) + " 行里有 " + n(empty) +
                   " 行是空的：还没开始翻译；请翻译这一列，或在它的映射行的声明里先写 不查=translation-missing";
}

std::string translationsMissingUnlistedMessage(MessageLanguage language, const std::vector<LanguageCount>& counts) {
  std::int64_t total = 0;
  std::string list;
  for (const LanguageCount& c : counts) {
    // Counts must already leave out the rows listed one by one, since the sentence says "more".
    // Counts of 3 and 1 give "4 more empty translations", with each language's share in the
    // brackets; the singular is chosen by this total, not by the number of languages.
    total += c.count;
    if (!list.empty()) list += isEnglish(language) ? ", " : "，";
    list += e(c.language) + " " + n(c.count);
  }
  return isEnglish(language) ? n(total) + " more empty " + (total == 1 ? "translation" : "translations") +
                                   " not listed (" + list + "); write them"
                             : "另有 " + n(total) + " 处空译文没有列出（" + list + "）；请补上";
}

std::string sameAsSourceMessage(MessageLanguage language, const ReferenceCell& source,
                                const std::vector<LanguageCell>& same) {
  const std::string who = languageList(language, same);
  // The sentence states what was ignored in the comparison and calls the other text the source, so
  // it suits only a caller that compared in that way against a source column.
  return isEnglish(language) ? who + (same.size() == 1 ? " is" : " are") + " the same as the source " + named(source) +
                                   " once placeholders, tags, numbers and links are left out; translate it, or write "
                                   "off=same-as-source in the mapping row's declaration where it is meant so"
                             : who + " 去掉占位符、标签、数字和链接后与源语言 " + named(source) +
                                   " 相同，没有翻译；请翻译，或确实如此时在映射行的声明里写 不查=same-as-source";
}

// The one clause list here without a reference: each text is held against its own column's
// maximum. A width of 24 with a maximum of 20 reads "is 24 wide, over its max of 20".
std::string textTooLongMessage(MessageLanguage language, const std::vector<WidthFault>& faults) {
  std::vector<std::string> clauses;
  for (const WidthFault& f : faults) {
    clauses.push_back(isEnglish(language) ? named(f.language, f.cell) + " is " + n(f.width) + " wide, over its max of " + n(f.max)
                                          : named(f.language, f.cell) + " 宽 " + n(f.width) + "，超过了最长 " + n(f.max));
  }
  // Explains how the width was counted, so that the number can be understood; it must change along
  // with the measuring.
  clauses.push_back(isEnglish(language) ? "shorten the text (wide characters count 2, placeholders and tags nothing)"
                                        : "请缩短文字（宽字符算 2，占位符和标签不算）");
  return joined(language, clauses);
}

}  // namespace langexport
