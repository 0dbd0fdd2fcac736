"""Reads a report of `langexport check` back for the tests, the way a CI service would,
and prints what it found one fact a line.

  read_report.py sarif SCHEMA FILE   validates against the SARIF 2.1.0 schema
  read_report.py codequality FILE
  read_report.py junit FILE
"""
import json
import sys
import xml.etree.ElementTree as ElementTree


def sarif(schema_path, path):
    import jsonschema
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    with open(path, encoding="utf-8") as f:
        log = json.load(f)
    jsonschema.validate(log, schema)
    run = log["runs"][0]
    rules = run["tool"]["driver"]["rules"]
    print("runs", len(log["runs"]))
    print("rules", len(rules))
    print("base", ",".join(sorted(run["originalUriBaseIds"])))
    for result in run["results"]:
        assert rules[result["ruleIndex"]]["id"] == result["ruleId"], result
        location = result["locations"][0]["physicalLocation"]
        line = location.get("region", {}).get("startLine", 0)
        logical = result["locations"][0].get("logicalLocations", [{}])[0].get("name", "-")
        print("result", result["ruleId"], result["level"], location["artifactLocation"]["uri"],
              location["artifactLocation"]["uriBaseId"], line, logical,
              result["partialFingerprints"]["langexportFingerprint/v1"])


def codequality(path):
    with open(path, encoding="utf-8") as f:
        issues = json.load(f)
    for issue in issues:
        print("issue", issue["check_name"], issue["severity"], issue["location"]["path"],
              issue["location"]["lines"]["begin"], issue["fingerprint"], len(issue["description"]) > 0)


def junit(path):
    root = ElementTree.parse(path).getroot()
    print("suites", root.tag, root.get("tests"), root.get("failures"))
    for case in root.iter("testcase"):
        failure = case.find("failure")
        out = case.find("system-out")
        print("case", case.get("classname"), case.get("name"),
              "failed:" + failure.get("message") if failure is not None else "passed",
              "out:" + str(out.text.count("\n")) if out is not None else "-")


if __name__ == "__main__":
    sys.stdout.reconfigure(encoding="utf-8")
    if sys.argv[1] == "sarif":
        sarif(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "codequality":
        codequality(sys.argv[2])
    else:
        junit(sys.argv[2])
