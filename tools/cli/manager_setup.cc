/*
 * Turns the tool's options into a ready feature manager. Both documents are read through
 * Reporting, so a refusal by the library reaches the caller as a ToolError naming the document.
 * MakeManager stops at a manager without pushes, while LoadManager also keeps the documents and
 * applies the overrides. A document that cannot be read ends the load, but a refused push only
 * prints a warning.
 */
#include "cli/manager_setup.h"

#include <iostream>
#include <utility>

#include "cli/tool_error.h"
#include "documents/builtin_document.h"
#include "documents/document_error.h"
#include "documents/feature_document_reader.h"

namespace qvfm_tool {

namespace {

// "FILE:LINE: error: MESSAGE", without the line when the reader gives none.
std::string DocumentErrorLine(const std::string& label,
                              const qv::detail::DocumentError& error) {
  std::string where = label;
  if (error.line() != 0) where += ":" + std::to_string(error.line());
  return where + ": error: " + error.message();
}

// An absent status means that no push was made, which is different from a push that succeeded;
// neither prints anything.
void WarnIfFailed(const std::optional<int>& status, const char* kind) {
  if (status && *status != qv::kStatusSuccess) {
    std::cerr << "qvfm: warning: the library refused part of the " << kind
              << " push (status " << *status << ")\n";
  }
}

// Runs `read`, turning the library's refusal of the document `label` into
// the tool's error.
template <class Read>
qv::FeatureDocument Reporting(const std::string& label, Read&& read) {
  try {
    return read();
  } catch (const qv::detail::DocumentError& error) {
    throw ToolError(DocumentErrorLine(label, error));
  } catch (const std::exception& error) {
    // An undecodable built-in document, or memory exhausted.
    throw ToolError(label + ": error: " + error.what());
  }
}

}  // namespace

qv::FeatureDocument ReadRuntimeDocument(
    const std::optional<DocumentInput>& runtime, const std::string& platform) {
  // The default document returned here lets callers go on without a special case for a missing
  // runtime document.
  if (!runtime || runtime->text.empty()) return {};
  return Reporting(runtime->label, [&] {
    return qv::detail::ReadFeatureDocument(runtime->text, platform);
  });
}

qv::FeatureDocument ReadBuiltinDocument(const std::string& platform) {
  return Reporting("built-in document", [&] {
    return qv::detail::LoadCompileTimeFeatureFlags(platform);
  });
}

std::unique_ptr<qv::FeatureManagerImpl> MakeManager(
    const std::optional<DocumentInput>& runtime, const std::string& platform) {
  // The runtime document first, as the library's constructors read them.
  qv::FeatureDocument runtimeDocument = ReadRuntimeDocument(runtime, platform);
  // The runtime document is read in its own statement because the evaluation order of function
  // arguments is unspecified. With both reads in this call, either document's error could come
  // first when both are bad.
  return std::make_unique<qv::FeatureManagerImpl>(
      std::move(runtimeDocument), ReadBuiltinDocument(platform), platform);
}

LoadedManager LoadManager(std::optional<DocumentInput> runtime,
                          const CommonOptions& options) {
  LoadedManager loaded;
  loaded.runtimeDocument = ReadRuntimeDocument(runtime, options.platform);
  loaded.builtinDocument = ReadBuiltinDocument(options.platform);
  // The documents are passed without std::move, since the commands still read them from the
  // returned struct.
  loaded.manager = std::make_unique<qv::FeatureManagerImpl>(
      loaded.runtimeDocument, loaded.builtinDocument, options.platform);
  // Moved only now because ReadRuntimeDocument above needed the text; RuntimeLabel() takes the
  // label from here later.
  loaded.runtime = std::move(runtime);
  loaded.platform = options.platform;
  const OverrideOptions& pushes = options.overrides;
  // With nothing to push the call is skipped and the status stays empty, so callers can tell "not
  // asked for" from a status code.
  if (!pushes.features.empty()) {
    loaded.featurePushStatus = loaded.manager->SetOverrideFeatures(
        pushes.FeatureMap(), pushes.SyncState());
  }
  if (!pushes.attributes.empty()) {
    loaded.attributePushStatus = loaded.manager->SetOverrideAttributes(
        pushes.AttributeMap(), pushes.SyncState());
  }
  WarnIfFailed(loaded.featurePushStatus, "feature");
  WarnIfFailed(loaded.attributePushStatus, "attribute");
  return loaded;
}

LoadedManager LoadManager(const CommonOptions& options) {
  std::optional<DocumentInput> runtime;
  // Without a runtime option the input stays empty, which the overload below takes as no runtime
  // document.
  if (!options.runtime.empty()) runtime = ReadDocumentInput(options.runtime);
  return LoadManager(std::move(runtime), options);
}

}  // namespace qvfm_tool
