/*
 * Turns findings into the text of one JSON log, handed back in strings that the caller joins.
 * Small objects are built from the inside out: each inner one is serialized by jsonValue and then
 * added to its parent as ready JSON. The outer frame is written by hand, so the brackets
 * sarifStart leaves open are exactly those sarifEnd closes. Nothing is kept between calls; rules
 * and results agree only because both follow the order of kAllFindingKinds.
 */
#include "check/sarif_form.h"

#include <cstddef>

#include "check/finding_format.h"
#include "check/finding_kinds.h"
#include "check/json_lines.h"
#include "config/paths.h"
#include "text/escape.h"

namespace langexport {
namespace {

std::string textMessage(std::string_view text) {
  JsonObject message;
  addString(message, "text", text);
  return jsonValue(message);
}

// A JSON array holding the one object.
std::string arrayOf(const JsonObject& object) {
  std::string out = "[";
  out += jsonValue(object);
  out += ']';
  return out;
}

// Every severity other than Error comes out as "warning", for rules and results alike.
const char* levelOf(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

// The index is the rule's place in the array sarifStart writes, so that loop must neither skip nor
// reorder kinds.
std::size_t ruleIndexOf(std::string_view code) {
  for (std::size_t k = 0; k < kFindingKindCount; ++k) {
    if (kAllFindingKinds[k].code == code) return k;
  }
  return 0;  // every finding's code is in the list (findingKind refuses others)
}

}  // namespace

std::string relativeUri(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    // Unsigned, because a plain char may be negative for bytes from 0x80 up, and b >> 4 would then
    // index outside kHex. A space (0x20) gives "%20", and "é" in UTF-8 (C3 A9) gives "%C3%A9".
    const auto b = static_cast<unsigned char>(c);
    const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                            b == '.' || b == '_' || b == '~' || b == '/';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  return out;
}

std::string sarifStart(MessageLanguage language, std::string_view version) {
  const bool english = language == MessageLanguage::English;
  std::string out =
      "{\"$schema\":\"https://json.schemastore.org/sarif-2.1.0.json\",\"version\":\"2.1.0\",\"runs\":[{\"tool\":{"
      "\"driver\":{";
  out += "\"name\":\"langexport\",\"version\":";
  appendQuoted(out, version, EscapeMode::JsonString);
  out += ",\"rules\":[\n";
  for (std::size_t k = 0; k < kFindingKindCount; ++k) {
    const FindingKind& kind = kAllFindingKinds[k];
    JsonObject rule;
    addString(rule, "id", kind.code);
    addJson(rule, "shortDescription", textMessage(english ? kind.summaryEnglish : kind.summaryChinese));
    JsonObject configuration;
    addString(configuration, "level", levelOf(kind.severity));
    addJson(rule, "defaultConfiguration", jsonValue(configuration));
    out += jsonValue(rule);
    out += k + 1 < kFindingKindCount ? ",\n" : "\n";
  }
  std::string root = english ? "The project folder, the one holding " : "项目文件夹，即包含 ";
  root += kDesignTree;
  root += english ? " and " : " 和 ";
  root += kToolTree;
  root += english ? "." : " 的文件夹。";
  JsonObject projectRoot;
  addJson(projectRoot, "description", textMessage(root));
  // Closes the rules, the driver and the tool, then leaves the results array, the run, the runs
  // array and the log open.
  out += "]}},\"originalUriBaseIds\":{\"PROJECTROOT\":" + jsonValue(projectRoot) + "},\"results\":[\n";
  return out;
}

std::string sarifResult(const Finding& finding, std::string_view fingerprint) {
  JsonObject result;
  addString(result, "ruleId", finding.code);
  addInteger(result, "ruleIndex", static_cast<std::int64_t>(ruleIndexOf(finding.code)));
  // The finding's own severity, which in SARIF takes precedence over the rule's default level.
  addString(result, "level", levelOf(finding.severity));
  addJson(result, "message", textMessage(finding.message));

  JsonObject artifact;
  addString(artifact, "uri", relativeUri(finding.file));
  addString(artifact, "uriBaseId", "PROJECTROOT");
  JsonObject physical;
  addJson(physical, "artifactLocation", jsonValue(artifact));
  // The worksheet line comes first, the XML line stands in when it is not positive. With neither,
  // the region is left out, since SARIF lines count from 1.
  const std::int64_t line = finding.line > 0 ? finding.line : finding.xmlLine;
  if (line > 0) {
    JsonObject region;
    addInteger(region, "startLine", line);
    addJson(physical, "region", jsonValue(region));
  }
  JsonObject location;
  addJson(location, "physicalLocation", jsonValue(physical));
  if (finding.hasSheet) {
    JsonObject logical;
    addString(logical, "name", placeInFile(finding));
    addJson(location, "logicalLocations", arrayOf(logical));
  }
  addJson(result, "locations", arrayOf(location));
  JsonObject prints;
  addString(prints, "langexportFingerprint/v1", fingerprint);
  addJson(result, "partialFingerprints", jsonValue(prints));
  return jsonValue(result);
}

std::string sarifEnd(std::string_view runProperties) {
  std::string out = "\n]";
  // Written after the results array closes and before the run does, so the bag belongs to the run;
  // when empty, the member is omitted.
  if (!runProperties.empty()) {
    out += ",\"properties\":{";
    out += runProperties;
    out += '}';
  }
  out += "}]}\n";
  return out;
}

}  // namespace langexport
