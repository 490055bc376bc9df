// The server driven through its streams, as an editor drives it: framed
// messages in, framed responses and notifications out.
#include "lsp/server.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/explanation.h"
#include "cli/manager_setup.h"
#include "lsp/message_framing.h"

namespace qvfm_tool::lsp {
namespace {

using Json = nlohmann::json;

constexpr const char* kDocumentUri = "file:///ws/features.xml";
constexpr const char* kSourceUri = "file:///ws/main.cc";
constexpr const char* kDocument =
    "<Features>\n"
    "  <Feature name=\"Collate\" enabled=\"1\" configurableInRelease=\"1\" />\n"
    "  <Feature name=\"Relief\" enabled=\"relase\" />\n"
    "</Features>\n";
constexpr const char* kSource =
    "#include <qv/feature_manager.h>\n"
    "bool A() { return qv::IsFeatureEnabled(\"Colate\"); }\n"
    "bool B() { return qv::IsFeatureEnabled(\"Collate\"); }\n"
    "const char* C = \"Col";

std::string Framed(const std::string& body) {
  // The length counts the bytes of the body alone, which is what std::string::size gives, and the
  // blank line ends the headers. "{}" becomes "Content-Length: 2", the blank line and the two
  // bytes.
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Message(const Json& message) { return Framed(message.dump()); }

Json RequestOf(int id, const std::string& method,
               Json params = Json::object()) {
  // nlohmann::json turns a braced list into an object when each element is a pair that starts with
  // a string. Any other list becomes an array, and the nested braces throughout these tests rely
  // on that.
  return {
      {"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}};
}

Json NotificationOf(const std::string& method, Json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
}

// Gives the two messages that start a session: the request with id 1 and the "initialized"
// notification. Tests that add requests must use other ids, because ResponseTo expects one
// response for each id. The inner braces around "features.xml" make it an array of one path.
std::string Initialize(Json options = {{"runtime", {"features.xml"}},
                                       {"platform", "linux"}}) {
  return Message(RequestOf(
             1, "initialize",
             {{"rootUri", "file:///ws"}, {"initializationOptions", options}})) +
         Message(NotificationOf("initialized", Json::object()));
}

std::string OpenBoth() {
  return Message(NotificationOf("textDocument/didOpen",
                                {{"textDocument",
                                  {{"uri", kDocumentUri},
                                   {"version", 1},
                                   {"text", kDocument}}}})) +
         Message(NotificationOf(
             "textDocument/didOpen",
             {{"textDocument",
               {{"uri", kSourceUri}, {"version", 1}, {"text", kSource}}}}));
}

// The parameters shared by the requests that point at a place in a text. Line and character are
// zero-based, and the character counts UTF-16 units, as the protocol does by default.
Json At(const char* uri, int line, int character) {
  return {{"textDocument", {{"uri", uri}}},
          {"position", {{"line", line}, {"character", character}}}};
}

struct Exchange {
  std::vector<Json> messages;
  // Run returns 0 or 1, so -1 marks an exchange that has not been served yet.
  int exitCode = -1;

  // The response to request `id`; fails the test when there is not
  // exactly one.
  Json ResponseTo(int id) const {
    Json found;
    int count = 0;
    for (const Json& message : messages) {
      // The contains check must come first: notifications have no id, and operator[] on a const
      // json object requires the key to exist.
      if (message.contains("id") && message["id"] == id) {
        found = message;
        ++count;
      }
    }
    // An ASSERT macro returns without a value and so cannot stand in a function that returns Json.
    // After a failure here the caller goes on with the last match, or with null if there was none.
    EXPECT_EQ(count, 1) << "responses to request " << id;
    return found;
  }

  // The last diagnostics published for `uri`.
  Json DiagnosticsOf(const std::string& uri) const {
    // Stays null when nothing was published for the URI. Null differs from an empty array, so a
    // comparison with Json::array() also proves that the server sent a publication that clears the
    // diagnostics.
    Json last;
    for (const Json& message : messages) {
      // Responses have no "method" member, so value supplies an empty default for them. The method
      // is compared before "params" is read, because only a message known to be a publication is
      // sure to have the members indexed here.
      if (message.value("method", "") == "textDocument/publishDiagnostics" &&
          message["params"]["uri"] == uri) {
        last = message["params"]["diagnostics"];
      }
    }
    return last;
  }
};

// Runs a new server over the whole input and parses what it wrote. No state passes from one call
// to the next, so each input must carry its own initialize and didOpen messages. Within one input
// the messages are handled in order, and a request sees the text as left by the changes before it.
Exchange Serve(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  Server server;
  Exchange exchange;
  exchange.exitCode = server.Run(in, out);
  std::istringstream written(out.str());
  // Stops at the first frame that is not a body, normally the end of the output. Json::parse
  // throws on a body that is not JSON, which fails the test.
  for (Frame frame = ReadFrame(written); frame.kind == Frame::Kind::kBody;
       frame = ReadFrame(written)) {
    exchange.messages.push_back(Json::parse(frame.body));
  }
  return exchange;
}

// Malformed and misplaced messages: each gets the protocol's error, and the
// server goes on to answer the next request.
TEST(LspServer, ErrorsOfTheProtocol) {
  // Sent in two cases to show that the state decides the error: before initialize it gives -32002,
  // and afterwards, with no document open, -32602.
  const Json hover = At(kDocumentUri, 0, 0);
  struct Case {
    const char* what;
    std::string input;  // after initialize unless `initialized` is false
    bool initialized;
    int code;
  };
  // The codes are those of JSON-RPC and the language server protocol: -32002 not initialized,
  // -32601 unknown method, -32602 bad parameters, -32600 invalid request. The last case sends an
  // unknown method after shutdown and expects -32600 rather than -32601, so the state has to be
  // checked before the method is looked up.
  const std::vector<Case> cases = {
      {"before initialize", Message(RequestOf(7, "textDocument/hover", hover)),
       false, -32002},
      {"unknown method", Message(RequestOf(7, "no/such")), true, -32601},
      {"closed document", Message(RequestOf(7, "textDocument/hover", hover)),
       true, -32602},
      {"position not a number",
       OpenBoth() +
           Message(RequestOf(7, "textDocument/hover",
                             {{"textDocument", {{"uri", kDocumentUri}}},
                              {"position", {{"line", "x"}}}})),
       true, -32602},
      {"second initialize", Message(RequestOf(7, "initialize")), true, -32600},
      {"after shutdown",
       Message(RequestOf(6, "shutdown")) + Message(RequestOf(7, "no/such")),
       true, -32600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Exchange exchange =
        Serve((c.initialized ? Initialize() : "") + c.input);
    EXPECT_EQ(exchange.ResponseTo(7)["error"]["code"], c.code);
  }
}

TEST(LspServer, BrokenFramesAndBodiesAreAnsweredWithIdNull) {
  // The two header cases have no body after the blank line, so the next frame starts right there.
  // With an unusable length a reader could not tell how many bytes to pass over.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not JSON", Framed("{\"jsonrpc\":")},
      {"no Content-Length", "Content-Type: x\r\n\r\n"},
      {"length not a number", "Content-Length: 12x\r\n\r\n"},
      {"an array", Framed("[1,2]")},
      {"no jsonrpc member", Framed("{\"method\":\"shutdown\"}")},
      {"an object id", Framed(R"({"jsonrpc":"2.0","id":{},"method":"x"})")},
  };
  for (const auto& [what, input] : cases) {
    SCOPED_TRACE(what);
    const Exchange exchange =
        Serve(Initialize() + input + Message(RequestOf(9, "shutdown")));
    // The three messages are the response to initialize, the error for the broken input and the
    // response to shutdown. Position 1 is the error only as long as neither "initialized" nor the
    // broken input causes any further message.
    ASSERT_EQ(exchange.messages.size(), 3u);
    EXPECT_TRUE(exchange.messages[1]["id"].is_null());
    // Accepts the codes below -32000, such as -32700 for a parse error and -32600 for an invalid
    // request, without fixing which of them each case gets.
    EXPECT_LT(exchange.messages[1]["error"]["code"].get<int>(), -32000);
    EXPECT_TRUE(exchange.ResponseTo(9)["result"].is_null());
  }
}

TEST(LspServer, ExitCodeTellsWhetherShutdownCameFirst) {
  const std::string exit = Message(NotificationOf("exit", nullptr));
  EXPECT_EQ(
      Serve(Initialize() + Message(RequestOf(2, "shutdown")) + exit).exitCode,
      0);
  EXPECT_EQ(Serve(Initialize() + exit).exitCode, 1);
  // The stream ends inside a body: the server stops, with nothing sent.
  const Exchange cut = Serve(Initialize() + "Content-Length: 100\r\n\r\n{");
  EXPECT_EQ(cut.exitCode, 1);
  // The one message is the response to initialize. The header promises 100 bytes and one follows,
  // so there is no complete body to answer.
  EXPECT_EQ(cut.messages.size(), 1u);
}

TEST(LspFraming, RefusesOversizedBodiesAndSkipsThem) {
  // The second frame shows that the refused body was consumed. If its 100 bytes were left in the
  // stream, the next read would start among the x characters instead of at a header.
  std::istringstream in(Framed(std::string(100, 'x')) + Framed("{}"));
  const Frame big = ReadFrame(in, 50);
  EXPECT_EQ(big.kind, Frame::Kind::kRefused);
  EXPECT_NE(big.error.find("100 bytes"), std::string::npos);
  const Frame next = ReadFrame(in, 50);
  EXPECT_EQ(next.kind, Frame::Kind::kBody);
  EXPECT_EQ(next.body, "{}");
  EXPECT_EQ(ReadFrame(in, 50).kind, Frame::Kind::kEnd);
}

// A range within one line, with the end exclusive as in the protocol: from 39 to 47 covers the
// eight characters of "Colate" with its quotes.
Json Range(int line, int from, int to) {
  return {{"start", {{"line", line}, {"character", from}}},
          {"end", {{"line", line}, {"character", to}}}};
}

TEST(LspServer, DiagnosticsFollowTheEditorsText) {
  const std::string fixed =
      "<Features>\n"
      "  <Feature name=\"Collate\" enabled=\"1\" configurableInRelease=\"1\" "
      "/>\n"
      "</Features>\n";
  // A content change without a range replaces the whole text. The three braces make an array that
  // holds one object with one member.
  const Json change = {
      {"textDocument", {{"uri", kDocumentUri}, {"version", 2}}},
      {"contentChanges", {{{"text", fixed}}}}};
  const Exchange before = Serve(Initialize() + OpenBoth());
  const Json lint = before.DiagnosticsOf(kDocumentUri);
  ASSERT_FALSE(lint.empty());
  bool sawEnabledValue = false;
  for (const Json& diagnostic : lint) {
    // The check may report other findings on this document as well, so the loop looks for the one
    // code and passes over the rest.
    if (diagnostic["code"] != "enabled-value") continue;
    sawEnabledValue = true;
    EXPECT_EQ(diagnostic["range"]["start"]["line"], 2);
    EXPECT_NE(diagnostic["codeDescription"]["href"].get<std::string>().find(
                  "lint.md#enabled-value"),
              std::string::npos);
  }
  EXPECT_TRUE(sawEnabledValue);
  const Json undefined = before.DiagnosticsOf(kSourceUri);
  ASSERT_EQ(undefined.size(), 1u);
  EXPECT_EQ(undefined[0]["code"], "undefined-feature");
  EXPECT_EQ(undefined[0]["range"], Range(1, 39, 47));
  EXPECT_NE(undefined[0]["message"].get<std::string>().find(
                "did you mean \"Collate\""),
            std::string::npos);

  const Exchange after =
      Serve(Initialize() + OpenBoth() +
            Message(NotificationOf("textDocument/didChange", change)));
  // Both mistakes are gone with the Relief element, so the last publication must be an empty
  // array. Without it the editor would go on showing the old findings.
  EXPECT_EQ(after.DiagnosticsOf(kDocumentUri), Json::array());

  // An incremental change breaking the document: an error on its line.
  const Json breaking = {
      {"textDocument", {{"uri", kDocumentUri}, {"version", 2}}},
      {"contentChanges", {{{"range", Range(3, 0, 11)}, {"text", "<Oops"}}}}};
  const Exchange broken =
      Serve(Initialize() + OpenBoth() +
            Message(NotificationOf("textDocument/didChange", breaking)));
  const Json refusal = broken.DiagnosticsOf(kDocumentUri);
  // A document that cannot be read gives its single error, of severity 1, in place of the lint
  // findings published before the change.
  ASSERT_EQ(refusal.size(), 1u);
  EXPECT_EQ(refusal[0]["severity"], 1);

  const Exchange closed =
      Serve(Initialize() + OpenBoth() +
            Message(NotificationOf("textDocument/didClose",
                                   {{"textDocument", {{"uri", kSourceUri}}}})));
  EXPECT_EQ(closed.DiagnosticsOf(kSourceUri), Json::array());
}

TEST(LspServer, QuickFixReplacesTheNameWithTheSuggestion) {
  // The first range is a bare cursor at column 42, inside the literal at 39 to 47, and the second
  // lies on a line with no finding. Both contexts list no diagnostics, so the fix has to come from
  // what the server itself found and not from what the editor sends back.
  const Exchange exchange = Serve(
      Initialize() + OpenBoth() +
      Message(RequestOf(2, "textDocument/codeAction",
                        {{"textDocument", {{"uri", kSourceUri}}},
                         {"range", Range(1, 42, 42)},
                         {"context", {{"diagnostics", Json::array()}}}})) +
      Message(RequestOf(3, "textDocument/codeAction",
                        {{"textDocument", {{"uri", kSourceUri}}},
                         {"range", Range(2, 0, 1)},
                         {"context", {{"diagnostics", Json::array()}}}})));
  const Json actions = exchange.ResponseTo(2)["result"];
  ASSERT_EQ(actions.size(), 1u);
  const Json edit = actions[0]["edit"]["changes"][kSourceUri][0];
  // The quotes belong to the new text because the replaced range covers them too.
  EXPECT_EQ(edit["newText"], "\"Collate\"");
  EXPECT_EQ(edit["range"], Range(1, 39, 47));
  EXPECT_EQ(exchange.ResponseTo(3)["result"], Json::array());
}

// The hover shows what the explain engine says for the name, with the
// document as the runtime document.
TEST(LspServer, HoverGivesTheExplanation) {
  CommonOptions options;
  // Must be the platform that Initialize sends, so that the expected decision is made under the
  // same conditions as the server's.
  options.platform = "linux";
  LoadedManager loaded =
      LoadManager(DocumentInput{"/ws/features.xml", kDocument}, options);
  const Explanation expected = Explain(loaded, "Collate");
  // The same feature is reached from its literal in the code and from its name in the document.
  // The third position is inside the include directive, where there is nothing to explain, and
  // gives null.
  const Exchange exchange = Serve(
      Initialize() + OpenBoth() +
      Message(RequestOf(2, "textDocument/hover", At(kSourceUri, 2, 44))) +
      Message(RequestOf(3, "textDocument/hover", At(kDocumentUri, 1, 20))) +
      Message(RequestOf(4, "textDocument/hover", At(kSourceUri, 0, 2))));
  for (int id : {2, 3}) {
    const std::string text =
        exchange.ResponseTo(id)["result"]["contents"]["value"];
    EXPECT_NE(text.find("**Collate**"), std::string::npos) << text;
    EXPECT_NE(text.find(expected.decision), std::string::npos) << text;
  }
  EXPECT_TRUE(exchange.ResponseTo(4)["result"].is_null());
}

std::vector<std::string> Labels(const Json& items) {
  std::vector<std::string> labels;
  for (const Json& item : items) labels.push_back(item["label"]);
  return labels;
}

bool Has(const std::vector<std::string>& labels, const std::string& label) {
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

TEST(LspServer, CompletionOffersWhatFitsTheCursor) {
  const std::string typing = Message(
      NotificationOf("textDocument/didChange",
                     {{"textDocument", {{"uri", kSourceUri}, {"version", 2}}},
                      {"contentChanges",
                       {{{"range", Range(3, 0, 20)},
                         {"text", "bool D = qv::IsFeatureEnabled(\"Col"}}}}}));
  const Exchange exchange = Serve(
      Initialize() + OpenBoth() +
      // Not a query's argument: nothing.
      Message(RequestOf(2, "textDocument/completion", At(kSourceUri, 3, 20))) +
      typing +
      Message(RequestOf(3, "textDocument/completion", At(kSourceUri, 3, 34))) +
      Message(RequestOf(4, "textDocument/completion", At(kDocumentUri, 2, 3))) +
      Message(
          RequestOf(5, "textDocument/completion", At(kDocumentUri, 2, 12))) +
      Message(
          RequestOf(6, "textDocument/completion", At(kDocumentUri, 2, 36))));
  EXPECT_EQ(exchange.ResponseTo(2)["result"], Json::array());
  const Json names = exchange.ResponseTo(3)["result"];
  // Relief is offered after "Col" as well: the server lists the names without narrowing them to
  // the typed prefix.
  EXPECT_TRUE(Has(Labels(names), "Collate"));
  EXPECT_TRUE(Has(Labels(names), "Relief"));
  // The edit covers only the typed "Col", from just after the opening quote at column 30 to the
  // cursor at 34, so accepting a name keeps the quote.
  EXPECT_EQ(names[0]["textEdit"]["range"], Range(3, 31, 34));
  EXPECT_TRUE(Has(Labels(exchange.ResponseTo(4)["result"]), "Feature"));
  const auto attributes = Labels(exchange.ResponseTo(5)["result"]);
  EXPECT_TRUE(Has(attributes, "configurableInRelease"));
  EXPECT_TRUE(Has(attributes, "platform"));
  const auto stages = Labels(exchange.ResponseTo(6)["result"]);
  EXPECT_TRUE(Has(stages, "release"));
  EXPECT_TRUE(Has(stages, "publicbeta"));
  // Column 36 is inside the value of "enabled", which takes stages. A platform name there would
  // mean that the values of different attributes had been mixed.
  EXPECT_FALSE(Has(stages, "linux"));
}

TEST(LspServer, DefinitionLeadsToTheDefiningLine) {
  const Exchange exchange = Serve(
      Initialize() + OpenBoth() +
      Message(RequestOf(2, "textDocument/definition", At(kSourceUri, 2, 44))) +
      Message(RequestOf(3, "textDocument/definition", At(kSourceUri, 1, 44))));
  const Json location = exchange.ResponseTo(2)["result"];
  EXPECT_EQ(location["uri"], kDocumentUri);
  EXPECT_EQ(location["range"]["start"]["line"], 1);
  EXPECT_TRUE(exchange.ResponseTo(3)["result"].is_null());
}

TEST(LspServer, ConfigurationChangesRecheckTheCode) {
  // Without the runtime document, "Collate" is undefined too.
  const Json settings = {
      {"settings", {{"qvfm", {{"runtime", Json::array()}}}}}};
  // The first notification nests its settings under "qvfm" and the second gives them directly. The
  // second has a number where the platform's name belongs.
  const Exchange exchange = Serve(
      Initialize() + OpenBoth() +
      Message(NotificationOf("workspace/didChangeConfiguration", settings)) +
      Message(NotificationOf("workspace/didChangeConfiguration",
                             {{"settings", {{"platform", 3}}}})));
  // "Colate" and "Collate" are both undefined now. The error about the bad platform is the last
  // message, so no diagnostics are published after it.
  EXPECT_EQ(exchange.DiagnosticsOf(kSourceUri).size(), 2u);
  EXPECT_EQ(exchange.messages.back()["method"], "window/showMessage");
}

// A workspace on disk, configured by its .qvfm.json: the uses of a feature
// in its code, found from the document that defines it.
TEST(LspServer, ReferencesFromTheSettingsFilesWorkspace) {
  const std::string root = std::string(QVFM_TOOL_FIXTURES) + "/lsp";
  const std::string uri = "file://" + root + "/features.xml";
  // No initializationOptions are sent, which leaves the configuration to the settings file in the
  // root. Only the document is opened, so the use in main.cc has to be read from disk.
  const Exchange exchange = Serve(
      Message(RequestOf(1, "initialize", {{"rootUri", "file://" + root}})) +
      Message(NotificationOf(
          "textDocument/didOpen",
          {{"textDocument",
            {{"uri", uri},
             {"text", ReadDocumentInput(root + "/features.xml").text}}}})) +
      Message(RequestOf(2, "textDocument/references",
                        {{"textDocument", {{"uri", uri}}},
                         {"position", {{"line", 3}, {"character", 20}}},
                         {"context", {{"includeDeclaration", false}}}})));
  const Json locations = exchange.ResponseTo(2)["result"];
  ASSERT_EQ(locations.size(), 1u);
  EXPECT_EQ(locations[0]["uri"], "file://" + root + "/main.cc");
  EXPECT_EQ(locations[0]["range"]["start"]["line"], 3);
}

// The rename workspace on disk: a document and three sources, of which
// a.cc is open with unsaved text (a line more than on disk).
struct RenameWorkspace {
  // Must stay the first member: the initializers below read it, and members are initialized in the
  // order of their declaration.
  std::string root = std::string(QVFM_TOOL_FIXTURES) + "/lsp_rename";
  std::string document = "file://" + root + "/features.xml";
  std::string a = "file://" + root + "/a.cc";
  std::string b = "file://" + root + "/b.cc";

  // Opens the document and a.cc but not b.cc, whose text must then come from disk. The extra first
  // line moves each literal of a.cc down by one, so a server that read the file on disk would
  // answer with lines one too small.
  std::string Open() const {
    const auto open = [](const std::string& uri, const std::string& text) {
      return Message(NotificationOf(
          "textDocument/didOpen",
          {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", text}}}}));
    };
    return Message(RequestOf(
               1, "initialize",
               {{"rootUri", "file://" + root},
                {"initializationOptions",
                 {{"runtime", {"features.xml"}}, {"platform", "linux"}}}})) +
           open(document, ReadDocumentInput(root + "/features.xml").text) +
           open(a, "// unsaved\n" + ReadDocumentInput(root + "/a.cc").text);
  }
};

Json RenameOf(const std::string& uri, int line, int character,
              const std::string& newName) {
  Json params = At(uri.c_str(), line, character);
  params["newName"] = newName;
  return params;
}

Json EditOf(int line, int from, int to, const std::string& text) {
  return {{"range", Range(line, from, to)}, {"newText", text}};
}

// A feature renamed from its document: its element, and the literals that
// name it or a feature nested in it, at the editor's positions (UTF-16,
// the unsaved text of a.cc); from the code, the same edit.
TEST(LspRename, EditsTheDocumentAndEveryLiteral) {
  const RenameWorkspace workspace;
  // A rename only returns edits for the editor to apply. The texts stay as they are, so request 3
  // still finds "Collate/Pages" after request 2 has renamed its parent.
  const Exchange exchange =
      Serve(workspace.Open() +
            Message(RequestOf(2, "textDocument/rename",
                              RenameOf(workspace.document, 1, 20, "Sorting"))) +
            Message(RequestOf(3, "textDocument/rename",
                              RenameOf(workspace.a, 3, 45, "Sorting"))) +
            Message(RequestOf(4, "textDocument/prepareRename",
                              At(workspace.document.c_str(), 1, 3))) +
            Message(RequestOf(5, "textDocument/prepareRename",
                              At(workspace.a.c_str(), 3, 45))) +
            Message(RequestOf(6, "textDocument/prepareRename",
                              At(workspace.a.c_str(), 0, 3))));
  const Json expected = {
      {workspace.document, {EditOf(1, 17, 24, "Sorting")}},
      {workspace.a,
       {EditOf(2, 40, 47, "Sorting"), EditOf(3, 40, 53, "Sorting/Pages")}},
      {workspace.b, {EditOf(1, 49, 56, "Sorting")}}};
  // Tells the editor that it may send prepareRename before a rename.
  EXPECT_EQ(exchange.ResponseTo(1)["result"]["capabilities"]["renameProvider"],
            Json({{"prepareProvider", true}}));
  EXPECT_EQ(exchange.ResponseTo(2)["result"]["changes"], expected);
  // "Collate/Pages" in the code, renamed by its last name.
  const Json nested = exchange.ResponseTo(3)["result"]["changes"];
  // The document holds only the last name of a nested feature, so just "Pages" is replaced, while
  // the literal in the code gets the full path. Column 45 falls on the "Collate" part of that
  // literal, yet the feature renamed is the one the whole literal names.
  EXPECT_EQ(nested[workspace.document],
            Json::array({EditOf(3, 21, 26, "Sorting")}));
  EXPECT_EQ(nested[workspace.a],
            Json::array({EditOf(3, 40, 53, "Collate/Sorting")}));
  // The cursor was on the element's tag at column 3, and the range still is that of the name.
  EXPECT_EQ(exchange.ResponseTo(4)["result"],
            Json({{"range", Range(1, 17, 24)}, {"placeholder", "Collate"}}));
  EXPECT_EQ(
      exchange.ResponseTo(5)["result"],
      Json({{"range", Range(3, 40, 53)}, {"placeholder", "Collate/Pages"}}));
  EXPECT_TRUE(exchange.ResponseTo(6)["result"].is_null());
}

// The hover counts the literals of the workspace's code that name the
// feature: a.cc (its unsaved text) and b.cc for "Collate", a.cc alone for
// the nested "Collate/Pages".
TEST(LspRename, HoverCountsTheCodeReferences) {
  const RenameWorkspace workspace;
  const Exchange exchange =
      Serve(workspace.Open() +
            Message(RequestOf(2, "textDocument/hover",
                              At(workspace.document.c_str(), 1, 20))) +
            Message(RequestOf(3, "textDocument/hover",
                              At(workspace.a.c_str(), 3, 45))));
  const std::string collate =
      exchange.ResponseTo(2)["result"]["contents"]["value"];
  // Two, although a rename of Collate edits three literals: "Collate/Pages" names another feature
  // and is counted for that one. The newlines in the searched text make the number match as a
  // whole, so 12 would not pass for 2.
  EXPECT_NE(collate.find("\n2 code references in the workspace\n"),
            std::string::npos)
      << collate;
  const std::string pages =
      exchange.ResponseTo(3)["result"]["contents"]["value"];
  EXPECT_NE(pages.find("\n1 code reference in the workspace\n"),
            std::string::npos)
      << pages;
}

// What a rename refuses, with the reason in its error.
TEST(LspRename, RefusesWhatItCannotRewriteExactly) {
  const struct {
    const char* what;
    int line;  // in the document
    const char* newName;
    // Part of the error message. It shows that the refusal came from the intended rule, since all
    // cases share one error code.
    const char* reason;
  } kCases[] = {
      {"a name built at run time", 6, "Emboss", "built at run time"},
      {"a constant", 7, "Tint", "through a constant"},
      {"concatenated literals", 8, "Wan", "more than one plain literal"},
      {"a name that exists", 1, "Relief", "\"Relief\" exists already"},
      {"a name the built-in document has", 6, "AboutDialogPrefetch",
       "exists already: the built-in document defines"},
      {"a feature of the built-in document", 9, "Caching",
       "the built-in document defines \"AboutDialogCaching\""},
      {"an empty name", 1, "", "[nameless-feature]"},
      {"white space", 1, "Sorting ", "[name-whitespace]"},
      {"a slash: a move", 1, "Group/Sorting", "does not move"},
      {"a slash below the parent", 3, "Collate/A/B", "[slash-in-name]"},
      {"a quote", 1, "Sort\"ing", "escape"},
  };
  const RenameWorkspace workspace;
  std::string input = workspace.Open();
  // The ids start at 10, clear of the 1 that initialize uses. All cases run in one session, which
  // works because a refused rename leaves nothing behind for the next case.
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    input += Message(RequestOf(
        static_cast<int>(10 + i), "textDocument/rename",
        RenameOf(workspace.document, kCases[i].line, 20, kCases[i].newName)));
  }
  const Exchange exchange = Serve(input);
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const Json response = exchange.ResponseTo(static_cast<int>(10 + i));
    // Ends the test when a rename was accepted, because the lines below index "error" in a const
    // object, which requires the key to exist.
    ASSERT_TRUE(response.contains("error")) << kCases[i].what << response;
    // The protocol's code for a request that is well formed but cannot be carried out, unlike the
    // -32602 for bad parameters.
    EXPECT_EQ(response["error"]["code"], -32803) << kCases[i].what;
    const std::string message = response["error"]["message"];
    EXPECT_NE(message.find(kCases[i].reason), std::string::npos)
        << kCases[i].what << ": " << message;
  }
}

// Definitions a rename cannot edit exactly: a path below the renamed one
// written with a "/" instead of nesting, and a name spelt with a character
// reference. The document is the editor's only (no workspace on disk).
TEST(LspRename, RefusesDefinitionsItCannotEditExactly) {
  const char* kUri = "file:///ws/spelt.xml";
  const char* kText =
      "<Features>\n"
      "  <Feature name=\"A\" enabled=\"1\" />\n"
      "  <Feature name=\"A/B\" enabled=\"1\" />\n"
      "  <Feature name=\"C&#68;\" enabled=\"1\" />\n"
      "</Features>\n";
  const Exchange exchange = Serve(
      Initialize() +
      Message(NotificationOf(
          "textDocument/didOpen",
          {{"textDocument",
            {{"uri", kUri}, {"version", 1}, {"text", kText}}}})) +
      Message(RequestOf(2, "textDocument/rename", RenameOf(kUri, 1, 20, "Z"))) +
      Message(RequestOf(3, "textDocument/rename", RenameOf(kUri, 3, 20, "E"))));
  // "A/B" has its own element beside that of "A", so changing the name of "A" alone would leave
  // "A/B" under the old path.
  EXPECT_NE(exchange.ResponseTo(2)["error"]["message"].get<std::string>().find(
                "defines \"A/B\" outside the element of \"A\""),
            std::string::npos)
      << exchange.ResponseTo(2);
  EXPECT_NE(exchange.ResponseTo(3)["error"]["message"].get<std::string>().find(
                "spells the name of \"CD\" with a reference"),
            std::string::npos)
      << exchange.ResponseTo(3);
}

}  // namespace
}  // namespace qvfm_tool::lsp
