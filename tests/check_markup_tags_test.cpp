#include "check/markup_tags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace langexport {
namespace {

// Each tag as "+written" (open), "-written" (close) or "*written" (void), then the counts of
// each tag as name:opens/closes/closed/voids.
std::string shown(std::string_view text) {
  TextMarkup found;
  readMarkup(text, found);
  std::string out;
  for (const MarkupTag& t : found.tags) {
    out += t.role == TagRole::Open ? '+' : t.role == TagRole::Close ? '-' : '*';
    out += t.written;
    out += ' ';
  }
  std::string scratch;
  for (const TagCount& c : found.counts) {
    out += std::string(tagDisplay(c.tag, scratch)) + ":" + std::to_string(c.opens) + "/" + std::to_string(c.closes) +
           "/" + std::to_string(c.closed) + "/" + std::to_string(c.voids) + " ";
  }
  return out;
}

struct Case {
  std::string_view text;
  std::string_view markup;
};

TEST(MarkupTags, ListedTagsAndWhatIsText) {
  const std::vector<Case> cases = {
      {"<color=#ff0000>红</color>", "+<color=#ff0000> -</color> <color>:1/1/1/0 "},
      {"<b>x</b>", "+<b> -</b> <b>:1/1/1/0 "},
      {"<B>x</B>", "+<B> -</B> <b>:1/1/1/0 "},
      {"<size=120%>x</size >", "+<size=120%> -</size > <size>:1/1/1/0 "},
      {"<link=\"id\">x</link>", "+<link=\"id\"> -</link> <link>:1/1/1/0 "},
      {"<font=\"Bold SDF\">", "+<font=\"Bold SDF\"> <font>:1/0/0/0 "},
      {"<mark=#ffff00aa><alpha=#80><align=center>", "+<mark=#ffff00aa> +<alpha=#80> +<align=center> <mark>:1/0/0/0 <align>:1/0/0/0 <alpha>:1/0/0/0 "},
      {"<sup>2</sup><sub>1</sub><u>u</u><s>s</s><i>i</i>",
       "+<sup> -</sup> +<sub> -</sub> +<u> -</u> +<s> -</s> +<i> -</i> <i>:1/1/1/0 <u>:1/1/1/0 <s>:1/1/1/0 <sup>:1/1/1/0 <sub>:1/1/1/0 "},
      // Void tags stand alone.
      {"a<br>b<br/>c", "*<br> *<br/> <br>:0/0/0/2 "},
      {"<sprite=3><sprite name=\"coin\"><page>", "*<sprite=3> *<sprite name=\"coin\"> *<page> <sprite>:0/0/0/2 <page>:0/0/0/1 "},
      {"</br>", ""},
      // Nesting: a closing tag closes the innermost open one of its name; a stray one closes none.
      {"<b><i>x</i></b>", "+<b> +<i> -</i> -</b> <b>:1/1/1/0 <i>:1/1/1/0 "},
      {"<b><b>x</b>", "+<b> +<b> -</b> <b>:2/1/1/0 "},
      {"x</b>", "-</b> <b>:0/1/0/0 "},
      {"<color=red>a<color=blue>b</color>c</color>", "+<color=red> +<color=blue> -</color> -</color> <color>:2/2/2/0 "},
      // BBCode.
      {"[b]x[/b][color=red]y[/color][url=http://a]z[/url]",
       "+[b] -[/b] +[color=red] -[/color] +[url=http://a] -[/url] [b]:1/1/1/0 [color]:1/1/1/0 [url]:1/1/1/0 "},
      {"[size=20][i][u][s]", "+[size=20] +[i] +[u] +[s] [i]:1/0/0/0 [u]:1/0/0/0 [s]:1/0/0/0 [size]:1/0/0/0 "},
      // Text: `<` or `[` not followed by a listed name, a tag left open at the end, a self-closed pair tag.
      {"a < b and c > d", ""},
      {"[note] [1] [colour]", ""},
      {"<bold>x</bold>", ""},
      {"<div>x</div>", ""},
      {"<color=red", ""},
      {"<b/>", ""},
      {"<b", ""},
      {"[/b", ""},
      {"<color=<b>>", "+<b> <b>:1/0/0/0 "},
      {"[br]", ""},
      {"<url=x>", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.text), c.markup) << c.text;
}

TEST(MarkupTags, MayHoldIsTrueWhereverOneIs) {
  EXPECT_FALSE(mayHoldMarkup("plain {0} text"));
  EXPECT_TRUE(mayHoldMarkup("<b>"));
  EXPECT_TRUE(mayHoldMarkup("[b]"));
}

}  // namespace
}  // namespace langexport
