/*
 * Composes names, descriptions and remarks by drawing entries from fixed word lists. The caller's
 * generator is the only state, and it advances with each draw, so the same state gives the same
 * text and any added or reordered draw changes everything generated after it. Descriptions mix
 * phrases, adjective and noun pairs and English runs, while names are mostly a noun with optional
 * parts around it.
 */
#include "texts.h"

#include <array>
#include <string_view>

namespace genproject {
namespace {

constexpr std::array<std::string_view, 48> kZhNouns = {
    "长剑", "法杖", "药水", "护符", "战甲", "灵石", "宝箱", "卷轴", "龙鳞", "羽毛",
    "火焰", "寒冰", "雷霆", "暗影", "圣光", "森林", "王城", "深渊", "遗迹", "港口",
    "商人", "铁匠", "守卫", "法师", "刺客", "骑士", "村长", "公主", "巨龙", "精灵",
    "任务", "副本", "活动", "奖励", "经验", "金币", "钻石", "体力", "技能", "天赋",
    "坐骑", "宠物", "翅膀", "时装", "称号", "公会", "竞技场", "排行榜"};
constexpr std::array<std::string_view, 24> kZhAdjectives = {
    "传说", "史诗", "稀有", "普通", "远古", "神秘", "炽热", "冰冷", "锋利", "坚固",
    "闪耀", "黑暗", "神圣", "狂暴", "迅捷", "沉默", "破碎", "完美", "初级", "高级",
    "限时", "每日", "隐藏", "终极"};
constexpr std::array<std::string_view, 20> kZhPhrases = {
    "使用后恢复大量生命值",
    "对目标造成火焰伤害，并附加灼烧效果",
    "击败守卫后可获得",
    "每日限购一次",
    "提升角色的攻击力和防御力",
    "在活动期间掉落概率翻倍",
    "需要达到指定等级才能开启",
    "与村长对话接取任务",
    "冷却时间结束后可再次释放",
    "可在商店中出售",
    "队伍中所有成员均可获得奖励",
    "持续时间内免疫控制效果",
    "消耗体力进入副本",
    "收集足够的材料后可以合成",
    "前往王城寻找铁匠",
    "获得称号后属性永久提升",
    "宠物出战时额外获得经验",
    "公会成员每周可领取一次",
    "完成所有挑战即可解锁隐藏剧情",
    "本道具不可交易"};
// Each word must start with a lowercase ASCII letter, because makeEnglish capitalises by
// arithmetic on the first character.
constexpr std::array<std::string_view, 40> kEnWords = {
    "sword", "staff", "potion", "amulet", "armor", "stone", "chest", "scroll", "dragon", "feather",
    "fire", "ice", "thunder", "shadow", "light", "forest", "castle", "abyss", "ruins", "harbor",
    "merchant", "smith", "guard", "mage", "rogue", "knight", "elder", "princess", "quest", "dungeon",
    "event", "reward", "gold", "gem", "stamina", "skill", "talent", "mount", "pet", "guild"};
constexpr std::array<std::string_view, 10> kRemarks = {
    "待定", "数值待调整", "美术资源未到", "TODO: 文案确认", "与策划A确认过",
    "旧版本遗留", "v2.3 新增", "暂时屏蔽", "需要本地化", "check with QA"};

// Costs exactly one draw. The view stays valid because the arrays refer to string literals.
template <std::size_t N>
std::string_view pick(Rng& r, const std::array<std::string_view, N>& a) {
  return a[r.below(static_cast<std::uint32_t>(N))];
}

}  // namespace

std::string makeName(Rng& r) {
  std::string s;
  // About 12% of names are English. Of the others, 60% get an adjective, and only those can get
  // the joining "之".
  if (r.permille(120)) return makeEnglish(r, r.between(1, 3));
  if (r.permille(600)) {
    s += pick(r, kZhAdjectives);
    if (r.permille(300)) s += "之";
  }
  s += pick(r, kZhNouns);
  if (r.permille(150)) {
    s += "·";
    s += pick(r, kZhNouns);
  }
  return s;
}

std::string makeEnglish(Rng& r, int words) {
  std::string s;
  // Only the first word is capitalised, as in "Fire sword"; a count of 0 gives an empty string.
  for (int i = 0; i < words; ++i) {
    if (i) s += ' ';
    std::string_view w = pick(r, kEnWords);
    if (i == 0) {
      s += static_cast<char>(w[0] - 'a' + 'A');
      s += w.substr(1);
    } else {
      s += w;
    }
  }
  return s;
}

std::string makeDescription(Rng& r) {
  std::string s;
  // 55% of descriptions are a single line; the others draw two to four.
  int lines = r.permille(550) ? 1 : r.between(2, 4);
  for (int l = 0; l < lines; ++l) {
    if (l) s += '\n';
    int parts = r.between(1, 3);
    for (int p = 0; p < parts; ++p) {
      if (p) s += "，";
      // Four of the six outcomes fall to the default, so ready-made phrases dominate over English
      // runs and word pairs.
      switch (r.below(6)) {
        case 0: s += makeEnglish(r, r.between(3, 8)); break;
        case 1:
          s += pick(r, kZhAdjectives);
          s += pick(r, kZhNouns);
          break;
        default: s += pick(r, kZhPhrases); break;
      }
    }
    // These additions put raw &, <, > and quotes into the text. They are not escaped here, so
    // whoever writes the text into XML has to do it.
    if (r.permille(40)) s += " & ";
    if (r.permille(30)) s += " <+10%>";
    if (r.permille(25)) s += "\"引用\"";
    s += r.permille(500) ? "。" : "";
  }
  return s;
}

std::string makeRemark(Rng& r) { return std::string(pick(r, kRemarks)); }

}  // namespace genproject
