// Builds the library's feature manager the way a host would: from a runtime
// document (or none), a platform name and the override pushes.
#ifndef QVFM_TOOLS_CLI_MANAGER_SETUP_H_
#define QVFM_TOOLS_CLI_MANAGER_SETUP_H_

#include <memory>
#include <optional>
#include <string>

#include "cli/common_options.h"
#include "cli/document_input.h"
#include "documents/feature_document.h"
#include "manager/feature_manager_impl.h"

namespace qvfm_tool {

struct LoadedManager {
  std::unique_ptr<qv::FeatureManagerImpl> manager;
  std::optional<DocumentInput> runtime;  // absent: no runtime document
  std::string platform;
  // The two documents as the library read them, for the commands that tell
  // which document says what; the manager holds copies of them merged.
  qv::FeatureDocument runtimeDocument;  // empty without a runtime document
  qv::FeatureDocument builtinDocument;
  // Status codes of the pushes, when they were made.
  std::optional<int> featurePushStatus;
  std::optional<int> attributePushStatus;

  std::string RuntimeLabel() const {
    return runtime ? runtime->label : std::string("none");
  }
};

// `runtime` read for `platform` as the library reads a host's stream: an
// empty text, like an absent document, is no document. Throws ToolError
// (exit 2) with "FILE:LINE: error: MESSAGE" when the library refuses it.
qv::FeatureDocument ReadRuntimeDocument(
    const std::optional<DocumentInput>& runtime, const std::string& platform);

// The built-in document read for `platform`. Throws ToolError when it
// cannot be decoded or read.
qv::FeatureDocument ReadBuiltinDocument(const std::string& platform);

// A manager over `runtime` (none when absent) and `platform`, without
// pushes. Throws ToolError as the readers above.
std::unique_ptr<qv::FeatureManagerImpl> MakeManager(
    const std::optional<DocumentInput>& runtime, const std::string& platform);

// Reads the runtime document named by the options, builds the manager and
// makes the override pushes the options ask for.
LoadedManager LoadManager(const CommonOptions& options);

// As LoadManager, with the runtime document given (or none).
LoadedManager LoadManager(std::optional<DocumentInput> runtime,
                          const CommonOptions& options);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_MANAGER_SETUP_H_
