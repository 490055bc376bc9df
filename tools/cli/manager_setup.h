// Builds the library's feature manager the way a host would: from a runtime
// document (or none), a platform name and the override pushes.
#ifndef QVFM_TOOLS_CLI_MANAGER_SETUP_H_
#define QVFM_TOOLS_CLI_MANAGER_SETUP_H_

#include <memory>
#include <optional>
#include <string>

#include "cli/common_options.h"
#include "cli/document_input.h"
#include "manager/feature_manager_impl.h"

namespace qvfm_tool {

struct LoadedManager {
  std::unique_ptr<qv::FeatureManagerImpl> manager;
  std::optional<DocumentInput> runtime;  // absent: no runtime document
  std::string platform;
  // Status codes of the pushes, when they were made.
  std::optional<int> featurePushStatus;
  std::optional<int> attributePushStatus;

  std::string RuntimeLabel() const {
    return runtime ? runtime->label : std::string("none");
  }
};

// A manager over `runtime` (none when absent) and `platform`, without
// pushes. Throws ToolError (exit 2) with "FILE:LINE: error: MESSAGE" when
// the library refuses a document.
std::unique_ptr<qv::FeatureManagerImpl> MakeManager(
    const std::optional<DocumentInput>& runtime, const std::string& platform);

// Reads the runtime document named by the options, builds the manager and
// makes the override pushes the options ask for.
LoadedManager LoadManager(const CommonOptions& options);

// As LoadManager, with the runtime document given (or none).
LoadedManager LoadManager(std::optional<DocumentInput> runtime,
                          const CommonOptions& options);

// Whether the built-in document alone marks `name` configurable in release
// (otherwise a mark comes from the runtime document). Decodes the built-in
// document once per process.
bool BuiltinMarksConfigurable(const std::string& name,
                              const std::string& platform);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_MANAGER_SETUP_H_
