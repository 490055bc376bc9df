/*
 * Answers the server's questions about its open documents and settings. Document texts come from
 * the editor's open set first and from disk otherwise, and the configured strings are turned into
 * the wrappers, paths and feature lists that the refs code takes. Apart from the built-in
 * features, which are kept after the first call, each answer is computed anew, so it follows the
 * current settings and edits.
 */
#include "lsp/workspace.h"

#include <filesystem>

#include "cli/common_options.h"
#include "cli/tool_error.h"
#include "lsp/json_rpc.h"
#include "refs/source_tree.h"

namespace qvfm_tool::lsp {

namespace {

// The name of the first element of `text`, past the prolog and comments.
std::string RootElement(const std::string& text) {
  std::size_t at = 0;
  while ((at = text.find('<', at)) != std::string::npos) {
    if (text.compare(at, 4, "<!--") == 0) {
      // The search resumes at the closing "-->", so a tag inside the comment is not taken for the
      // root. An unterminated comment means no root.
      at = text.find("-->", at);
      if (at == std::string::npos) return {};
      continue;
    }
    if (at + 1 < text.size() && (text[at + 1] == '?' || text[at + 1] == '!')) {
      // Steps past this '<' only. In "<?xml version='1.0'?><Features>" the next find stops at the
      // second '<', and the name read is "Features".
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    while (end < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[end])) ||
            text[end] == '_' || text[end] == ':')) {
      ++end;
    }
    return text.substr(at + 1, end - at - 1);
  }
  return {};
}

}  // namespace

DocumentKind KindOf(const std::string& path, const std::string& text) {
  const std::string name = std::filesystem::path(path).filename().string();
  // Source names win before the text is looked at; the root element is read for .xml files alone.
  if (refs::IsSourceName(name)) return DocumentKind::kSource;
  const std::string extension =
      std::filesystem::path(path).extension().string();
  if (extension == ".xml" && RootElement(text) == "Features") {
    return DocumentKind::kFeatures;
  }
  return DocumentKind::kOther;
}

const OpenDocument* Workspace::Find(const std::string& uri) const {
  const auto found = open.find(uri);
  return found == open.end() ? nullptr : &found->second;
}

const OpenDocument& Workspace::Get(const std::string& uri) const {
  const OpenDocument* document = Find(uri);
  if (document == nullptr) {
    throw RpcError{kInvalidParams, "the document " + uri + " is not open"};
  }
  return *document;
}

DocumentInput Workspace::Read(const std::string& path) const {
  // The map is keyed by URI, so a path needs a walk. Paths must match exactly as strings.
  for (const auto& [uri, document] : open) {
    if (document.path == path) return {path, document.text};
  }
  return ReadDocumentInput(path);
}

std::string Workspace::Platform() const {
  return settings.platform.empty() ? HostPlatform() : settings.platform;
}

refs::ScanSettings Workspace::Scanning() const {
  refs::ScanSettings scanning;
  for (const std::string& spec : settings.functions) {
    refs::Wrapper wrapper;
    std::string why;
    // ApplySettings refused the spellings that name no function.
    if (refs::ParseWrapper(spec, wrapper, why)) {
      scanning.wrappers.push_back(std::move(wrapper));
    }
  }
  return scanning;
}

std::vector<std::string> Workspace::RuntimePaths() const {
  std::vector<std::string> paths;
  for (const std::string& path : settings.runtime) {
    paths.push_back(refs::ResolvedPath(root, path));
  }
  return paths;
}

std::vector<refs::DefinedFeatures> Workspace::RuntimeFeatures() const {
  std::vector<refs::DefinedFeatures> documents;
  for (const std::string& path : RuntimePaths()) {
    try {
      // Goes through Read, so unsaved edits of an open runtime document count. A document that
      // fails is left out, so positions here need not match those in RuntimePaths.
      documents.push_back(refs::RuntimeDefinedFeatures(Read(path)));
    } catch (const ToolError&) {
      // The document's own diagnostics say why; its names count as none.
    }
  }
  return documents;
}

const refs::DefinedFeatures& Workspace::BuiltinFeatures() const {
  // Loaded on first use and then kept, so the returned reference stays good as long as the
  // workspace does.
  if (!builtin_) builtin_ = refs::BuiltinDefinedFeatures();
  return *builtin_;
}

}  // namespace qvfm_tool::lsp
