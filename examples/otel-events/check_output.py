#!/usr/bin/env python3
"""Checks the example's output (standard input): one OTLP/JSON export
request per line, one feature_flag.evaluation record per name asked for,
with the values and reasons the example's document gives, and the usage
file (the first argument) listing the same names."""

import json
import sys

EXPECTED = {
    "Checkout/OneClick": (True, "static"),
    "Checkout": (True, "static"),
    "Legacy/Export": (False, "disabled"),
    "Checkout/Typo": (False, "error"),
    "Checkout/Express": (True, "targeting_match"),
}


def main():
    records = {}
    for line in sys.stdin:
        request = json.loads(line)
        (resource,) = request["resourceLogs"]
        (scope,) = resource["scopeLogs"]
        (record,) = scope["logRecords"]
        assert record["eventName"] == "feature_flag.evaluation", record
        assert int(record["timeUnixNano"]) > 0, record
        attributes = {item["key"]: next(iter(item["value"].values()))
                      for item in record["attributes"]}
        assert attributes["feature_flag.provider.name"] == "qvfm", attributes
        key = attributes["feature_flag.key"]
        assert key not in records, f"{key} reported twice"
        records[key] = (attributes["feature_flag.result.value"],
                        attributes["feature_flag.result.reason"])
    assert records == EXPECTED, records
    with open(sys.argv[1], encoding="utf-8") as file:
        usage = json.load(file)
    assert usage["format"] == 1 and usage["platform"] == "linux", usage
    assert usage["unknown"] == ["Checkout/Typo"], usage["unknown"]
    queried = {entry["name"]: entry["reason"] for entry in usage["queried"]}
    assert queried == {"Checkout": "runtimeDocument",
                       "Checkout/Express": "override",
                       "Checkout/OneClick": "runtimeDocument",
                       "Legacy/Export": "ancestorDisabled"}, queried
    assert "Legacy" in usage["neverQueried"], usage["neverQueried"]
    print(f"otel-events: {len(records)} records and the usage file as expected")


if __name__ == "__main__":
    main()
