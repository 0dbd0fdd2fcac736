#pragma once
// Which value columns hold one text in several languages: a header that names a language (or
// a stem and a language: "名称_en", "desc(cn)"), by the built-in table of names and codes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace langexport {

struct LanguageEntry {
  std::string_view code;   // the language's code, as the designer guide lists it
  std::string_view names;  // every name and code it is known by, "|"-separated, as listed
};

// The built-in table. Names are matched without case (ASCII, Latin-1, Greek, Cyrillic),
// full-width forms and surrounding spaces; in a code `_` and `-` are alike (zh_TW, zh-TW).
// `id` alone is not Indonesian's code here: it heads key columns far more often.
inline constexpr LanguageEntry kLanguages[] = {
    {"zh-Hans", "中文|简体中文|簡體中文|简中|简体|汉语|中文简体|Chinese|Simplified Chinese|zh|zh-CN|zh-Hans|zh-SG|chs|cn|sc"},
    {"zh-Hant", "繁體中文|繁体中文|繁中|繁體|繁体|中文繁體|Traditional Chinese|zh-TW|zh-HK|zh-Hant|cht|tw|tc"},
    {"en", "English|英文|英语|英語|en|en-US|en-GB|eng"},
    {"ja", "日本語|日文|日语|日語|Japanese|ja|ja-JP|jp|jpn"},
    {"ko", "한국어|韩文|韩语|韓文|韓語|Korean|ko|ko-KR|kr|kor"},
    {"de", "Deutsch|German|德文|德语|de|de-DE|ger"},
    {"fr", "Français|French|法文|法语|fr|fr-FR|fre"},
    {"es", "Español|Spanish|西班牙文|西班牙语|es|es-ES|es-MX|spa"},
    {"ru", "Русский|Russian|俄文|俄语|ru|ru-RU|rus"},
    {"pt", "Português|Portuguese|葡萄牙文|葡萄牙语|pt|pt-BR|pt-PT|por"},
    {"it", "Italiano|Italian|意大利文|意大利语|it|it-IT|ita"},
    {"th", "ไทย|ภาษาไทย|Thai|泰文|泰语|th|th-TH|tha"},
    {"vi", "Tiếng Việt|Vietnamese|越南文|越南语|vi|vi-VN|vie"},
    {"id", "Bahasa Indonesia|Indonesian|印尼文|印尼语|印度尼西亚语|id-ID|ind"},
    {"ms", "Bahasa Melayu|Malay|马来文|马来语|ms|ms-MY|msa"},
    {"tr", "Türkçe|Turkish|土耳其文|土耳其语|tr|tr-TR|tur"},
    {"ar", "العربية|Arabic|阿拉伯文|阿拉伯语|ar|ar-SA|ara"},
};
inline constexpr std::size_t kLanguageCount = sizeof(kLanguages) / sizeof(kLanguages[0]);

// A text folded as names are matched: surrounding spaces (ASCII, no-break, ideographic) gone,
// full-width forms as ASCII, letters in lower case, `_` as `-`.
std::string foldedLanguageName(std::string_view text);

// The language (its place in kLanguages) that `word` names, whole; nothing when none.
std::optional<std::size_t> languageNamed(std::string_view word);

// A header that names a language column: the language and the stem that groups it with the
// other languages of the same text (folded as names are; empty for a bare name).
struct LanguageHeader {
  std::size_t language = 0;
  std::string stem;
};

// A bare name ("English", "中文"), a name and a region in brackets ("English (US)"), or a stem
// and a name joined by `_`, `-`, a space, or in brackets ("名称_en", "名称-cn", "名称 jp",
// "desc(cn)", "描述（英文）", "desc[en]", "desc【日文】"); nothing for any other header.
std::optional<LanguageHeader> languageHeader(std::string_view header);

}  // namespace langexport
