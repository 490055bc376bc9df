/*
 * Serves the language server protocol over a pair of streams. Run reads one frame at a time and
 * writes the messages Handle returns; Handle checks the message, then passes it to Request when it
 * has an id and to Notify when it has none. Request handlers return a result or throw RpcError,
 * while diagnostics and error notices are queued in outgoing_ and so go out ahead of the response.
 * Notifications keep workspace_ current, and the request handlers read from it. state_ moves from
 * starting to running to shut down and decides which calls are let through.
 */
#include "lsp/server.h"

#include <new>

#include "cli/tool_error.h"
#include "lsp/code_references.h"
#include "lsp/completion.h"
#include "lsp/diagnostics.h"
#include "lsp/feature_at.h"
#include "lsp/file_uri.h"
#include "lsp/hover_text.h"
#include "lsp/json_rpc.h"
#include "lsp/message_framing.h"
#include "lsp/rename.h"
#include "lsp/text_position.h"
#include "qv/version.h"

namespace qvfm_tool::lsp {

namespace {

// The protocol's number for changes sent as ranges, which Change applies one by one.
constexpr int kIncrementalSync = 2;
constexpr int kMessageTypeError = 1;

// Gives a null value for a missing key or for anything but an object, so lookups can be nested on
// malformed input without a check at each step. The result refers into `object` or to the shared
// null, so `object` must outlive it.
const Json& Member(const Json& object, const char* key) {
  static const Json kNull;
  if (!object.is_object()) return kNull;
  const auto found = object.find(key);
  return found == object.end() ? kNull : *found;
}

// Handle turns the RpcError into an error response for a request; for a notification it is
// dropped.
std::string StringMember(const Json& object, const char* key) {
  const Json& value = Member(object, key);
  if (!value.is_string()) {
    throw RpcError{kInvalidParams,
                   std::string("\"") + key + "\" is missing or not a string"};
  }
  return value.get<std::string>();
}

// The first workspace folder comes before rootUri, and rootUri before rootPath, which is a plain
// path and needs no conversion. An empty result stands for no folder, and Initialize then looks
// for no settings file.
std::string RootOf(const Json& params) {
  const Json& folders = Member(params, "workspaceFolders");
  if (folders.is_array() && !folders.empty() &&
      Member(folders[0], "uri").is_string()) {
    return PathOfUri(folders[0]["uri"].get<std::string>()).value_or("");
  }
  if (Member(params, "rootUri").is_string()) {
    return PathOfUri(params["rootUri"].get<std::string>()).value_or("");
  }
  if (Member(params, "rootPath").is_string()) {
    return params["rootPath"].get<std::string>();
  }
  return {};
}

// What is announced here has to agree with the methods that Request and Notify dispatch: an editor
// goes by this list when it decides what to send.
Json Capabilities() {
  return {
      {"positionEncoding", "utf-16"},
      {"textDocumentSync", {{"openClose", true}, {"change", kIncrementalSync}}},
      {"hoverProvider", true},
      {"completionProvider", {{"triggerCharacters", {"\"", "<", " "}}}},
      {"definitionProvider", true},
      {"referencesProvider", true},
      {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
      {"renameProvider", {{"prepareProvider", true}}},
  };
}

}  // namespace

std::vector<Json> Server::Handle(const std::string& body) {
  // The previous call moved the vector out, which leaves its contents unspecified, so it is
  // cleared before anything is queued.
  outgoing_.clear();
  Json message;
  try {
    message = Json::parse(body);
  } catch (const Json::exception& error) {
    return {
        ErrorResponse(nullptr, kParseError,
                      std::string("the message is not JSON: ") + error.what())};
  }
  const Json& id = Member(message, "id");
  const bool hasId = message.is_object() && message.contains("id");
  // An id of 7 or "a" is accepted, while 1.5 or an explicit null makes the message invalid. A
  // message with no id at all is a notification.
  const bool validId = id.is_string() || id.is_number_integer();
  const Json& method = Member(message, "method");
  // A response to a request of ours (we send none) is not answered, even
  // a malformed one: answering responses could loop between the two sides.
  if (hasId && validId && !method.is_string() &&
      (message.contains("result") || message.contains("error"))) {
    return {};
  }
  if (!message.is_object() || Member(message, "jsonrpc") != "2.0" ||
      (hasId && !validId)) {
    // A usable id is echoed so that the client can match the error to its request; otherwise the
    // answer carries null.
    return {ErrorResponse(hasId && validId ? id : Json(nullptr),
                          kInvalidRequest, "not a JSON-RPC 2.0 message")};
  }
  if (!method.is_string()) {
    return {ErrorResponse(hasId ? id : Json(nullptr), kInvalidRequest,
                          "a message without a method")};
  }
  const Json& params = Member(message, "params");
  try {
    if (!hasId) {
      Notify(method.get<std::string>(), params);
      return std::move(outgoing_);
    }
    Json result = Request(method.get<std::string>(), params);
    outgoing_.push_back(Response(id, std::move(result)));
  } catch (const RpcError& error) {
    // A notification gets no answer even when it fails, but messages it queued before the failure
    // are still returned below.
    if (hasId)
      outgoing_.push_back(ErrorResponse(id, error.code, error.message));
  } catch (const std::bad_alloc&) {
    // This handler has to stand before the one for std::exception, its base class, or it would not
    // be reached.
    if (hasId)
      outgoing_.push_back(ErrorResponse(id, kInternalError, "out of memory"));
  } catch (const std::exception& error) {
    if (hasId)
      outgoing_.push_back(ErrorResponse(id, kInternalError, error.what()));
  }
  return std::move(outgoing_);
}

Json Server::Request(const std::string& method, const Json& params) {
  if (method == "initialize") {
    // Tested ahead of the other states, so a second initialize gets this same error whether the
    // server is running or shut down.
    if (state_ != State::kStarting) {
      throw RpcError{kInvalidRequest, "initialize was already received"};
    }
    return Initialize(params);
  }
  if (state_ == State::kStarting) {
    throw RpcError{kServerNotInitialized, "initialize must come first"};
  }
  if (state_ == State::kShutDown) {
    throw RpcError{kInvalidRequest, "the server is shut down"};
  }
  if (method == "shutdown") {
    // Reading goes on after this: later requests are refused and notifications dropped, until
    // "exit" ends the loop in Run.
    state_ = State::kShutDown;
    return nullptr;
  }
  if (method == "textDocument/hover") return Hover(params);
  if (method == "textDocument/completion") return Complete(params);
  if (method == "textDocument/definition") return Define(params);
  if (method == "textDocument/references") return References(params);
  if (method == "textDocument/codeAction") return CodeActions(params);
  if (method == "textDocument/prepareRename") return PrepareRename(params);
  if (method == "textDocument/rename") return Rename(params);
  throw RpcError{kMethodNotFound, "no method \"" + method + "\""};
}

void Server::Notify(const std::string& method, const Json& params) {
  if (method == "exit") {
    // Accepted in every state, so a client can end the server even before initialize.
    exited_ = true;
    return;
  }
  // Before initialize, notifications are dropped; after shutdown too.
  if (state_ != State::kRunning) return;
  if (method == "textDocument/didOpen") return Open(params);
  if (method == "textDocument/didChange") return Change(params);
  if (method == "textDocument/didClose") return Close(params);
  if (method == "workspace/didChangeConfiguration") return Configure(params);
  // initialized, didSave, $/cancelRequest and the like need nothing.
}

Json Server::Initialize(const Json& params) {
  workspace_.root = RootOf(params);
  try {
    if (!workspace_.root.empty()) {
      // The settings file is applied first and the client's options second, both to the same
      // settings. A bad file is only shown to the user and start-up goes on, whereas bad options
      // refuse the request.
      refs::ApplySettingsFile(workspace_.root, workspace_.settings);
    }
  } catch (const ToolError& error) {
    ShowError(error.what());
  }
  try {
    refs::ApplySettings(Member(params, "initializationOptions"),
                        workspace_.settings);
  } catch (const ToolError& error) {
    throw RpcError{kInvalidParams, error.what()};
  }
  // Set last, so that a refused initialize leaves the server in the starting state and the client
  // may send another.
  state_ = State::kRunning;
  return {{"capabilities", Capabilities()},
          {"serverInfo", {{"name", "qvfm"}, {"version", QVFM_VERSION_STRING}}}};
}

void Server::Open(const Json& params) {
  const Json& item = Member(params, "textDocument");
  const std::string uri = StringMember(item, "uri");
  std::string text = StringMember(item, "text");
  // When the URI gives no path, the URI itself serves as one, so that the document still has a
  // path to be looked up and classified by.
  OpenDocument document{uri, PathOfUri(uri).value_or(uri), std::move(text)};
  workspace_.open[uri] = std::move(document);
  PublishAll();
}

void Server::Change(const Json& params) {
  const std::string uri = StringMember(Member(params, "textDocument"), "uri");
  const auto found = workspace_.open.find(uri);
  if (found == workspace_.open.end()) return;  // not open: nothing to change
  std::string& text = found->second.text;
  const Json& changes = Member(params, "contentChanges");
  if (!changes.is_array()) return;
  // Each change applies to the text the one before it left, so the order matters. That is also why
  // the LineIndex is built anew for each ranged change: its offsets hold for one text only.
  for (const Json& change : changes) {
    const std::string replacement = StringMember(change, "text");
    const Json& range = Member(change, "range");
    // Without a range the change carries the whole new text.
    if (range.is_null()) {
      text = replacement;
      continue;
    }
    const LineIndex index(text);
    const std::size_t begin =
        index.OffsetOf(ParsePosition(Member(range, "start")));
    const std::size_t end = index.OffsetOf(ParsePosition(Member(range, "end")));
    // Skipping a reversed range also keeps the unsigned subtraction below from wrapping around.
    if (end < begin) continue;
    // The size after the edit, worked out before making it: 100 bytes with bytes 10 to 30 replaced
    // by 5 new ones give 100 - 20 + 5 = 85. A result of exactly kMaxBodyBytes is still accepted.
    if (text.size() - (end - begin) + replacement.size() > kMaxBodyBytes) {
      ShowError(uri + ": the document is larger than the server reads");
      continue;
    }
    text.replace(begin, end - begin, replacement);
  }
  PublishAll();
}

void Server::Close(const Json& params) {
  const std::string uri = StringMember(Member(params, "textDocument"), "uri");
  if (workspace_.open.erase(uri) == 0) return;
  // Published diagnostics stay in the editor until replaced, so an empty list clears them.
  // PublishAll cannot do it, as the document has left the open ones; it checks the rest again
  // without it.
  outgoing_.push_back(
      Notification("textDocument/publishDiagnostics",
                   {{"uri", uri}, {"diagnostics", Json::array()}}));
  PublishAll();
}

void Server::Configure(const Json& params) {
  try {
    refs::ApplySettings(Member(params, "settings"), workspace_.settings);
  } catch (const ToolError& error) {
    ShowError(error.what());
    // Diagnostics already published stay as they are when the settings are refused.
    return;
  }
  PublishAll();
}

const OpenDocument& Server::DocumentOf(const Json& params) const {
  return workspace_.Get(StringMember(Member(params, "textDocument"), "uri"));
}

// The position arrives as a line and a UTF-16 column; LineIndex turns it into the byte offset
// FeatureAt works with, and turns the name's bytes back into a range for the answer. The other
// position handlers do the same.
Json Server::Hover(const Json& params) {
  const OpenDocument& document = DocumentOf(params);
  const LineIndex index(document.text);
  const std::size_t offset =
      index.OffsetOf(ParsePosition(Member(params, "position")));
  const std::optional<NameAt> name = FeatureAt(workspace_, document, offset);
  if (!name) return nullptr;
  return {{"contents",
           {{"kind", "markdown"},
            {"value", HoverText(workspace_, document, name->name)}}},
          {"range", index.Range(name->begin, name->end)}};
}

Json Server::Complete(const Json& params) {
  const OpenDocument& document = DocumentOf(params);
  const LineIndex index(document.text);
  const std::size_t offset =
      index.OffsetOf(ParsePosition(Member(params, "position")));
  return Completions(workspace_, document, offset);
}

Json Server::Define(const Json& params) {
  const OpenDocument& document = DocumentOf(params);
  const LineIndex index(document.text);
  const std::size_t offset =
      index.OffsetOf(ParsePosition(Member(params, "position")));
  const std::optional<NameAt> name = FeatureAt(workspace_, document, offset);
  if (!name) return nullptr;
  const std::optional<Definition> definition =
      DefinitionOf(workspace_, name->name);
  if (!definition) return nullptr;
  std::string uri = UriOfPath(definition->path);
  // For a file that is open, the editor's own URI is used: UriOfPath may spell the same path
  // differently, and the editor could then take it for another document.
  for (const auto& [openUri, open] : workspace_.open) {
    if (open.path == definition->path) uri = openUri;
  }
  const DocumentInput target = workspace_.Read(definition->path);
  const LineIndex targetIndex(target.text);
  // The definition is known by line and column, so its offset is found in the target's text. The
  // range runs from there to the end of that line.
  const std::size_t begin =
      targetIndex.OffsetOfColumn(definition->line, definition->column);
  return {{"uri", uri},
          {"range", targetIndex.Range(begin, targetIndex.LineEnd(begin))}};
}

Json Server::References(const Json& params) {
  const OpenDocument& document = DocumentOf(params);
  const LineIndex index(document.text);
  const std::size_t offset =
      index.OffsetOf(ParsePosition(Member(params, "position")));
  const std::optional<NameAt> name = FeatureAt(workspace_, document, offset);
  if (!name) return Json::array();
  return CodeReferences(workspace_, name->name);
}

Json Server::CodeActions(const Json& params) {
  const OpenDocument& document = DocumentOf(params);
  Json actions = Json::array();
  if (KindOf(document.path, document.text) != DocumentKind::kSource) {
    return actions;
  }
  const LineIndex index(document.text);
  const Json& range = Member(params, "range");
  const std::size_t from =
      index.OffsetOf(ParsePosition(Member(range, "start")));
  const std::size_t to = index.OffsetOf(ParsePosition(Member(range, "end")));
  for (const UndefinedName& name : UndefinedNames(workspace_, document)) {
    // Touching the range is enough: for a name at bytes 10 to 18, a cursor at 18 still gets the
    // fix and one at 19 does not.
    if (name.suggestion.empty() || name.end < from || name.begin > to) continue;
    // The new text brings its own quotes, so the name's range has to take in those of the literal.
    const Json edit = {{"range", index.Range(name.begin, name.end)},
                       {"newText", "\"" + name.suggestion + "\""}};
    // The diagnostic is repeated inside the action so that the editor can tie the fix to the mark
    // it shows.
    actions.push_back({{"title", "Replace with \"" + name.suggestion + "\""},
                       {"kind", "quickfix"},
                       {"isPreferred", true},
                       {"diagnostics",
                        {{{"range", index.Range(name.begin, name.end)},
                          {"source", "qvfm"},
                          {"code", "undefined-feature"},
                          {"message", name.message}}}},
                       {"edit", {{"changes", {{document.uri, {edit}}}}}}});
  }
  return actions;
}

Json Server::PrepareRename(const Json& params) {
  const OpenDocument& document = DocumentOf(params);
  const LineIndex index(document.text);
  return RenameTarget(
      workspace_, document,
      index.OffsetOf(ParsePosition(Member(params, "position"))));
}

Json Server::Rename(const Json& params) {
  const OpenDocument& document = DocumentOf(params);
  const LineIndex index(document.text);
  const std::size_t offset =
      index.OffsetOf(ParsePosition(Member(params, "position")));
  const std::optional<NameAt> name = FeatureAt(workspace_, document, offset);
  // An error and not null, as the user asked for a change and should learn why none is made.
  if (!name) throw RpcError{kRequestFailed, "no feature name stands here"};
  // This only describes the edits. The editor applies them, and the open texts held here follow
  // when it reports the changes through didChange.
  return RenameEdit(workspace_, name->name, StringMember(params, "newName"));
}

void Server::Publish(const OpenDocument& document) {
  outgoing_.push_back(Notification(
      "textDocument/publishDiagnostics",
      {{"uri", document.uri},
       {"diagnostics", DocumentDiagnostics(workspace_, document)}}));
}

// Every open document: a change to a feature document changes what the
// code's names resolve to.
void Server::PublishAll() {
  for (const auto& [uri, document] : workspace_.open) Publish(document);
}

// Also serves failures in notifications, which have no response to carry an error.
void Server::ShowError(const std::string& message) {
  outgoing_.push_back(
      Notification("window/showMessage",
                   {{"type", kMessageTypeError}, {"message", message}}));
}

int Server::Run(std::istream& in, std::ostream& out) {
  while (!exited_) {
    const Frame frame = ReadFrame(in);
    if (frame.kind == Frame::Kind::kEnd) break;
    std::vector<Json> messages;
    if (frame.kind == Frame::Kind::kRefused) {
      // The body was not parsed, so the id is unknown and the answer carries null. The loop then
      // goes on with the next frame.
      messages.push_back(ErrorResponse(nullptr, kParseError, frame.error));
    } else {
      messages = Handle(frame.body);
    }
    for (const Json& message : messages) {
      // Bytes that are not UTF-8, from a file's text for example, are written as replacement
      // characters. With the default handler dump would throw here, outside the catch blocks of
      // Handle, and end the server.
      WriteFrame(out,
                 message.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
  }
  // Success needs both shutdown and exit, in that order. An exit without shutdown gives 1, and so
  // does a stream that ends before exit.
  return exited_ && state_ == State::kShutDown ? 0 : 1;
}

}  // namespace qvfm_tool::lsp
