/*
 * Turns the options and seed into a complete project plan without touching the disk. Each workbook
 * gets its own random stream, a theme chosen by its number, and a series of worksheets whose
 * columns are laid out by one of two helpers. While a mapped worksheet is built, its mapping rows
 * and list line are derived from the same columns and names, so they agree with what will be
 * written. The order of random draws is part of the result: adding, removing or moving one changes
 * the later choices within that workbook.
 */
#include "plan.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "rng.h"

namespace genproject {
namespace {

// The views point at string literals, so they stay valid for the whole run. A table may carry a
// folder, as "ui/ui_lang" does.
struct Theme {
  std::string_view folder, filePrefix, sheetPrefix, table;
};

constexpr std::array<Theme, 9> kThemes = {{
    {"道具", "道具表", "Item", "item_lang"},
    {"任务/主线", "任务配置", "Quest", "quest_lang"},
    {"任务/支线", "支线任务", "SideQuest", "quest_lang"},
    {"技能", "skill_config", "Skill", "skill_lang"},
    {"NPC", "npc对话", "Npc", "npc_lang"},
    {"UI/界面", "界面文本", "UiText", "ui/ui_lang"},
    {"活动/节日", "festival", "Festival", "activity_lang"},
    {"副本", "副本配置", "Dungeon", "dungeon_lang"},
    {"成就", "成就表", "Achieve", "achieve_lang"},
}};
// Indexed by the number of the mapped sheet within its workbook, so there must be at least as many
// entries as the largest number of mapped sheets, 4. The empty first entry leaves the base name as
// it is.
constexpr std::array<std::string_view, 4> kSheetSuffixes = {"", "_Tips", "_Story", "_Extra"};
constexpr std::array<std::string_view, 4> kKeyHeaders = {"Key", "键", "TextKey", "key"};
constexpr std::array<std::string_view, 4> kNameHeaders = {"中文", "名称", "Name_CN", "name"};
constexpr std::array<std::string_view, 4> kDescriptionHeaders = {"描述", "Desc", "desc_cn", "说明文本"};
constexpr std::array<std::string_view, 10> kNumberHeaders = {
    "攻击", "防御", "生命", "等级", "价格", "权重", "冷却", "概率", "数量", "品质"};

template <std::size_t N>
std::string pickText(Rng& r, const std::array<std::string_view, N>& a) {
  return std::string(a[r.below(static_cast<std::uint32_t>(N))]);
}

std::string threeDigits(int i) {
  char tmp[16];
  std::snprintf(tmp, sizeof tmp, "%03d", i);
  return tmp;
}

// The headers of a text in three languages, as studios write them.
constexpr std::array<std::array<std::string_view, 3>, 4> kLanguageHeaders = {{
    {"中文", "English", "日本語"}, {"名称_cn", "名称_en", "名称_jp"}, {"Name_CN", "Name_EN", "Name_JP"}, {"name_zh", "name_en", "name_ja"}}};
// Entry k belongs to header k + 1 in a language row, since header 0 is the name column's own.
constexpr std::array<std::string_view, 2> kTranslationCodes = {"en", "ja"};

// Columns of a mapped sheet: an id, the key, one or two texts, then optional extras,
// with now and then an empty column between them as designers leave.
void layMappedColumns(Rng& r, SheetPlan& sheet) {
  int pos = 0;
  auto add = [&](ColumnKind kind, std::string header, std::string caption, bool optional) {
    // Gaps start at column 2, so the id is always in column 0 and the key in column 1. A name that
    // draws a gap lands in column 3.
    if (pos >= 2 && r.permille(250)) ++pos;  // a gap: no header, rarely a cell
    sheet.columns.push_back(Column{pos, kind, std::move(header), std::move(caption), optional, false});
    ++pos;
  };
  add(ColumnKind::Id, "ID", "编号", false);
  add(ColumnKind::Key, pickText(r, kKeyHeaders), "文本键", false);
  add(ColumnKind::Name, pickText(r, kNameHeaders), "名字", false);
  if (sheet.languages) {
    const auto& headers = kLanguageHeaders[r.below(static_cast<std::uint32_t>(kLanguageHeaders.size()))];
    // The last column is still the name just added; its header is replaced so that all three come
    // from one row.
    sheet.columns.back().header = std::string(headers[0]);
    for (std::size_t k = 0; k < kTranslationCodes.size(); ++k) {
      add(ColumnKind::Translation, std::string(headers[k + 1]), "译文", false);
      sheet.columns.back().language = std::string(kTranslationCodes[k]);
    }
  }
  add(ColumnKind::Description, pickText(r, kDescriptionHeaders), "描述（支持换行）", true);
  if (r.permille(700)) add(ColumnKind::Icon, "图标", "资源路径", true);
  int numbers = r.between(0, 3);
  // Each pass picks from its own group of three headers, such as entries 3 to 5 for i = 1, so no
  // header repeats within the sheet.
  for (int i = 0; i < numbers; ++i) add(ColumnKind::Number, std::string(kNumberHeaders[static_cast<std::size_t>(i * 3 + r.between(0, 2))]), "数值", true);
  if (numbers > 0 && r.permille(600)) add(ColumnKind::Formula, "总计", "公式", false);
  add(ColumnKind::Remark, "备注", "策划备注", true);
  if (r.permille(400)) {
    sheet.columns.back().headerMerged = true;
    // The merged header covers one more column, which is reserved here and so counts towards
    // columnCount.
    ++pos;
  }
  sheet.columnCount = pos;
}

void layNumericColumns(Rng& r, SheetPlan& sheet) {
  int count = r.between(6, 12);
  sheet.columns.push_back(Column{0, ColumnKind::Id, "ID", "编号", false, false});
  for (int i = 1; i <= count; ++i) {
    bool formula = r.permille(200);
    std::string header = std::string(kNumberHeaders[static_cast<std::size_t>(i - 1) % kNumberHeaders.size()]);
    // Past the tenth column the headers start over, and the number keeps them distinct: column 11
    // becomes "攻击11".
    if (i > static_cast<int>(kNumberHeaders.size())) header += std::to_string(i);
    sheet.columns.push_back(Column{i, formula ? ColumnKind::Formula : ColumnKind::Number, header, "数值", !formula && r.permille(300), false});
  }
  sheet.columnCount = count + 1;
}

int scaledRows(Rng& r, int rows, int lo, int hi) {
  // The bounds are thousandths: 2000 rows with 500 to 1500 give 1000 to 3000. The product is taken
  // in long long to avoid overflow, and the result is at least 1.
  long long v = static_cast<long long>(rows) * r.between(lo, hi) / 1000;
  return static_cast<int>(v < 1 ? 1 : v);
}

}  // namespace

ProjectPlan planProject(const Options& opt) {
  ProjectPlan plan;
  // The folder that the table "ui/ui_lang" needs.
  plan.tableFolders.push_back("ui");
  for (int i = 0; i < opt.workbooks; ++i) {
    // Seeding by workbook number keeps one workbook's draws from shifting those of the next.
    Rng r = streamFor(opt.seed, static_cast<std::uint64_t>(i));
    const Theme& theme = kThemes[static_cast<std::size_t>(i) % kThemes.size()];
    WorkbookPlan workbook;
    workbook.seed = r.next();
    // One workbook in twenty is an old one nobody lists any more.
    workbook.listed = i % 20 != 19;
    workbook.path = std::string(workbook.listed ? theme.folder : "废弃") + "/" + std::string(theme.filePrefix) + "_" + threeDigits(i) + ".xml";
    std::string base = std::string(theme.sheetPrefix) + threeDigits(i);

    if (r.permille(500)) workbook.sheets.push_back(SheetPlan{"说明", false, false, r.between(4, 14), {}, 0});
    int mapped = r.between(2, 4);
    for (int m = 0; m < mapped; ++m) {
      SheetPlan sheet;
      sheet.name = base + std::string(kSheetSuffixes[static_cast<std::size_t>(m)]);
      sheet.mapped = true;
      sheet.languages = opt.languages > 1;
      sheet.rows = scaledRows(r, opt.rows, 500, 1500);
      layMappedColumns(r, sheet);
      // layMappedColumns adds a key, a name and a description to every sheet, so all three
      // pointers are set before use. They point into sheet.columns, so no column may be added
      // while they are in use.
      const Column* key = nullptr;
      const Column* name = nullptr;
      const Column* desc = nullptr;
      for (const Column& c : sheet.columns) {
        if (c.kind == ColumnKind::Key) key = &c;
        if (c.kind == ColumnKind::Name) name = &c;
        if (c.kind == ColumnKind::Description) desc = &c;
      }
      std::string table(theme.table);
      plan.mappings.push_back(MappingRow{sheet.name, key->header, name->header, r.permille(150) ? "common_lang" : table});
      for (const Column& c : sheet.columns) {
        // Translations go to the theme's table with the language appended, such as "item_lang_en",
        // even when the name itself went to "common_lang".
        if (c.kind == ColumnKind::Translation) plan.mappings.push_back(MappingRow{sheet.name, key->header, c.header, table + "_" + c.language});
      }
      if (r.permille(400)) plan.mappings.push_back(MappingRow{sheet.name, key->header, desc->header, table + "_desc"});
      if (workbook.listed) plan.listLines.push_back(workbook.path + ":" + sheet.name + (r.permille(50) ? ":lua" : ""));
      // The sheet is moved from here, so the rows and list line that read its name and columns
      // must come before.
      workbook.sheets.push_back(std::move(sheet));
      // Now and then a mapping row names a worksheet that the plan does not contain, such as
      // "Item000_Removed0".
      if (r.permille(80)) plan.mappings.push_back(MappingRow{base + "_Removed" + std::to_string(m), "Key", "中文", table});
    }
    SheetPlan numeric{"数值", false, true, scaledRows(r, opt.rows, 300, 900), {}, 0};
    layNumericColumns(r, numeric);
    // This puts a worksheet in the list that has no mapping row.
    if (workbook.listed && r.permille(500)) plan.listLines.push_back(workbook.path + ":数值");
    workbook.sheets.push_back(std::move(numeric));
    // The name counts the sheets so far: after four, the empty one is "Sheet5".
    if (r.permille(300)) workbook.sheets.push_back(SheetPlan{"Sheet" + std::to_string(workbook.sheets.size() + 1), false, false, 0, {}, 0});
    plan.workbooks.push_back(std::move(workbook));
  }
  return plan;
}

}  // namespace genproject
