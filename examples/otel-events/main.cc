// Exposure events from qvfm's first-answer observer: each first answer of a
// feature is written to standard output as one OpenTelemetry log record of
// the event feature_flag.evaluation, in OTLP/JSON, one export request per
// line (as a collector's file exporter writes them). Since an answer once
// given never changes, the first answer is the only one worth reporting.
//
//   otel-events FEATURES.XML [USAGE.json]
//
// With a second argument it also writes the usage ledger there, for
// `qvfm refs --usage`.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>

#include <qv/feature.h>
#include <qv/feature_manager.h>
#include <qv/feature_usage.h>

namespace {

// feature_flag.result.reason for each qv::FeatureReason (the table of
// qv/feature.h).
const char* OtelReason(qv::FeatureReason reason) {
  switch (reason) {
    case qv::FeatureReason::kOverride:
      return "targeting_match";
    case qv::FeatureReason::kRuntimeDocument:
      return "static";
    case qv::FeatureReason::kBuiltinDocument:
    case qv::FeatureReason::kNotConfigurable:
      return "default";
    case qv::FeatureReason::kAncestorDisabled:
    case qv::FeatureReason::kStageDisabled:
      return "disabled";
    case qv::FeatureReason::kUnknownName:
    case qv::FeatureReason::kEmptyName:
    case qv::FeatureReason::kNoManager:
      break;
  }
  return "error";
}

// A JSON string of a name, written byte for byte but for the escapes JSON
// requires (a collector takes UTF-8 text, which the host's names are).
std::string JsonString(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Attribute(const char* key, const std::string& value) {
  return std::string("{\"key\":\"") + key + "\",\"value\":" + value + "}";
}

class OtelEvents : public qv::FeatureObserver {
 public:
  // Called on the querying thread, for different names on several threads
  // at once: the output is serialised here.
  void OnFirstAnswer(std::string_view name,
                     const qv::FeatureDetail& detail) noexcept override {
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    std::string attributes =
        Attribute("feature_flag.key",
                  "{\"stringValue\":" + JsonString(name) + "}") +
        "," +
        Attribute("feature_flag.result.value",
                  std::string("{\"boolValue\":") +
                      (detail.enabled ? "true" : "false") + "}") +
        "," +
        Attribute("feature_flag.result.reason",
                  std::string("{\"stringValue\":\"") +
                      OtelReason(detail.reason) + "\"}") +
        "," +
        Attribute("feature_flag.provider.name", "{\"stringValue\":\"qvfm\"}");
    if (detail.reason == qv::FeatureReason::kUnknownName) {
      attributes +=
          "," + Attribute("error.type", "{\"stringValue\":\"flag_not_found\"}");
    }
    const std::string line =
        "{\"resourceLogs\":[{\"resource\":{\"attributes\":[" +
        Attribute("service.name", "{\"stringValue\":\"otel-events-example\"}") +
        "]},\"scopeLogs\":[{\"scope\":{\"name\":\"qvfm\"},\"logRecords\":[{"
        "\"timeUnixNano\":\"" +
        std::to_string(now.count()) +
        "\",\"eventName\":\"feature_flag.evaluation\",\"attributes\":[" +
        attributes + "]}]}]}]}\n";
    const std::lock_guard<std::mutex> lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), stdout);
  }

 private:
  std::mutex mutex_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: otel-events FEATURES.XML [USAGE.json]\n";
    return 2;
  }
  if (qv::InitFeatureManager(std::string(argv[1]), "linux", "") !=
      qv::kStatusSuccess) {
    std::cerr << "otel-events: cannot read " << argv[1] << "\n";
    return 1;
  }
  OtelEvents events;
  qv::SetFeatureObserver(&events);

  // The host's queries: each name is reported once, however often it is
  // asked for.
  static const qv::Feature kOneClick("Checkout/OneClick");
  for (int i = 0; i < 3; ++i) {
    if (kOneClick.IsEnabled()) { /* the one-click button */
    }
    if (qv::IsFeatureEnabled("Checkout")) { /* the checkout page */
    }
  }
  qv::IsFeatureEnabled("Legacy/Export");  // an ancestor is disabled
  qv::IsFeatureEnabled("Checkout/Typo");  // defined nowhere
  qv::SetOverrideFeatures({{"Checkout/Express", true}},
                          qv::QVFMZephraSyncState::Synced);
  qv::IsFeatureEnabled("Checkout/Express");  // a remote override

  int status = 0;
  if (argc > 2 && qv::WriteFeatureUsage(argv[2]) != qv::kStatusSuccess) {
    std::cerr << "otel-events: cannot write " << argv[2] << "\n";
    status = 1;
  }
  qv::SetFeatureObserver(nullptr);
  qv::DeinitFeatureManager();
  return status;
}
