/*
 * Cuts a feature's checks out of C++ sources by running clang over every file of a compile
 * database that lies below the given roots. For each translation unit, UnitPruner collects the
 * checks, plans and carries out their rewriting, counts references to the objects involved, and
 * merges the edits into one shared Results. Declarations are cut only after the last unit has run,
 * since the reference counts are sums over all units. PruneCode then copies texts and reasons for
 * the caller, so nothing here writes to disk.
 */
#include "prune/prune_code.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <clang/AST/ASTConsumer.h>
#include <clang/AST/ParentMapContext.h>
#include <clang/AST/RecursiveASTVisitor.h>
#include <clang/Frontend/CompilerInstance.h>
#include <clang/Frontend/FrontendAction.h>
#include <clang/Tooling/ArgumentsAdjusters.h>
#include <clang/Tooling/CompilationDatabase.h>
#include <clang/Tooling/Tooling.h>
#include <llvm/Support/FileSystem.h>
#include <llvm/Support/Path.h>

#include "prune/check_recognizer.h"
#include "prune/check_rewriter.h"
#include "prune/edit_set.h"
#include "prune/source_text.h"

#ifndef QVFM_CLANG_RESOURCE_DIR
#error \
    "QVFM_CLANG_RESOURCE_DIR: where clang's own headers are (clang -print-resource-dir)"
#endif

namespace qvfm_prune {

namespace {

// A qv::Feature object of the feature, across translation units: how many
// references to it there are and how many of them were checks that are
// gone, so that an object nobody else refers to goes too.
struct ObjectUses {
  unsigned references = 0;
  unsigned rewritten = 0;
  // Stays false unless some unit finds that the declaration fills whole lines of an editable file.
  // Until then the counts are kept but nothing is cut.
  bool removable = false;
  unsigned begin = 0;  // its declaration's whole lines
  unsigned end = 0;
  std::string original;  // the text of its file
};

// What every translation unit adds to.
struct Results {
  std::map<std::string, EditSet> files;  // by path; the first unit's edits
  // Keyed by path and offset of the declaration, so a declaration in a header read by several
  // units adds up in one entry.
  std::map<std::pair<std::string, unsigned>, ObjectUses> objects;
  // Path, line, column and reason. Being a set, it reports a header's check once however many
  // units include it, and in a fixed order.
  std::set<std::tuple<std::string, unsigned, unsigned, std::string>> left;
  CodePrune* out = nullptr;
};

// The calls, qv::Feature objects and references to them in one unit.
class Collector : public clang::RecursiveASTVisitor<Collector> {
 public:
  Collector(const CheckRecognizer& recognizer, clang::ASTContext& context)
      : recognizer_(recognizer), context_(context) {}

  // Instantiated bodies are walked too, so that a check recognized only there can still be
  // reported. InInstantiation tells these nodes from written ones.
  static bool shouldVisitTemplateInstantiations() { return true; }

  // Runs in both passes, which is harmless because sets ignore repeats. The canonical declaration
  // stands for all redeclarations, so an extern declaration and its definition in one unit are one
  // object.
  bool VisitVarDecl(clang::VarDecl* var) {
    if (IsFeatureObject(*var, recognizer_.feature(), objects, context_)) {
      objects.insert(var->getCanonicalDecl());
    } else if (IsManagerVariable(*var)) {
      managers.insert(var->getCanonicalDecl());
    }
    return true;
  }
  bool VisitCallExpr(clang::CallExpr* call) {
    if (!collectCalls_) return true;
    Recognition recognition = recognizer_.Recognize(*call, objects, context_);
    if (recognition.checksFeature) {
      calls.emplace_back(call, std::move(recognition));
    }
    return true;
  }
  bool VisitDeclRefExpr(clang::DeclRefExpr* reference) {
    if (!collectCalls_) return true;
    const auto* var = llvm::dyn_cast<clang::VarDecl>(reference->getDecl());
    // References inside instantiations are skipped because only written checks are ever rewritten.
    // An instantiated copy could never count as gone and would keep the object alive for good.
    if (var != nullptr &&
        (objects.count(var->getCanonicalDecl()) > 0 ||
         managers.count(var->getCanonicalDecl()) > 0) &&
        !InInstantiation(*reference)) {
      references.emplace_back(reference, var->getCanonicalDecl());
    }
    return true;
  }

  // Two passes are needed because a use can precede its declaration in the tree, such as an inline
  // method using a static member declared further down the class. The first pass fills objects and
  // managers, the second matches calls and references against the full sets.
  void Run() {
    TraverseDecl(context_.getTranslationUnitDecl());
    collectCalls_ = true;
    TraverseDecl(context_.getTranslationUnitDecl());
  }

  // Accepts a local whose type, after dropping a reference and at most one pointer, is the
  // manager, and whose initializer is directly the getter call. Implicit conversions around the
  // call are looked through, but an explicit cast or a wrapping function disqualifies it.
  static bool IsManagerVariable(const clang::VarDecl& var) {
    if (!var.isLocalVarDecl() || !var.hasInit()) return false;
    const clang::QualType type = var.getType().getNonReferenceType();
    const clang::QualType pointee =
        type->isPointerType() ? type->getPointeeType() : type;
    const clang::CXXRecordDecl* record = pointee->getAsCXXRecordDecl();
    if (record == nullptr ||
        record->getQualifiedNameAsString() != "qv::IFeatureManager") {
      return false;
    }
    const auto* call =
        llvm::dyn_cast<clang::CallExpr>(var.getInit()->IgnoreImplicit());
    return call != nullptr && call->getDirectCallee() != nullptr &&
           call->getDirectCallee()->getQualifiedNameAsString() ==
               "qv::GetFeatureManager";
  }

  // Whether a node is part of a template's instantiation (whose text is
  // the template's own).
  bool InInstantiation(const clang::Stmt& node) const {
    // Climbs by the first parent at each step until the list runs out above the translation unit.
    clang::DynTypedNodeList parents = context_.getParents(node);
    while (!parents.empty()) {
      if (const auto* function = parents[0].get<clang::FunctionDecl>()) {
        if (function->isTemplateInstantiation()) return true;
      }
      if (const auto* record = parents[0].get<clang::CXXRecordDecl>()) {
        if (llvm::isa<clang::ClassTemplateSpecializationDecl>(record)) {
          return true;
        }
      }
      parents = context_.getParents(parents[0]);
    }
    return false;
  }

  std::set<const clang::VarDecl*> objects;
  // Locals holding the manager, which go when the checks were their only
  // use (a host's `auto* features = qv::GetFeatureManager();`).
  std::set<const clang::VarDecl*> managers;
  std::vector<std::pair<const clang::CallExpr*, Recognition>> calls;
  std::vector<std::pair<const clang::DeclRefExpr*, const clang::VarDecl*>>
      references;

 private:
  const CheckRecognizer& recognizer_;
  clang::ASTContext& context_;
  bool collectCalls_ = false;
};

class UnitPruner : public clang::ASTConsumer {
 public:
  UnitPruner(const PruneOptions& options, const std::vector<std::string>& roots,
             Results& results)
      : options_(options),
        roots_(roots),
        results_(results),
        recognizer_(options.feature, options.functions) {}

  // The order matters: checks must be known before plans, plans carried out before uses are
  // counted, and Merge comes last because text and its edits die with this call.
  void HandleTranslationUnit(clang::ASTContext& context) override {
    ++results_.out->translationUnits;
    clang::SourceManager& sources = context.getSourceManager();
    // The tree of a unit with errors may lack nodes, so no edit is drawn from it. The unit still
    // counts in translationUnits.
    if (context.getDiagnostics().hasErrorOccurred()) return;  // reported
    SourceText text(sources, context.getLangOpts(), roots_);
    Collector collector(recognizer_, context);
    collector.Run();

    std::set<const clang::Expr*> checks;
    std::set<clang::SourceLocation> written;  // checks outside instantiations
    std::vector<const clang::CallExpr*> rewritable;
    for (const auto& [call, recognition] : collector.calls) {
      if (collector.InInstantiation(*call)) continue;
      // Recorded even for a check with a problem, so the loop below does not report the same place
      // again for its instantiations.
      written.insert(call->getBeginLoc());
      if (!recognition.problem.empty()) {
        Leave(sources, call->getBeginLoc(), recognition.problem);
        continue;
      }
      checks.insert(call);
      rewritable.push_back(call);
    }
    // Needs the finished set of written locations, hence a second loop. A check found here was
    // recognized only in an instantiation. Adding its location means a template instantiated three
    // times yields one report.
    for (const auto& [call, recognition] : collector.calls) {
      if (collector.InInstantiation(*call) &&
          written.count(call->getBeginLoc()) == 0) {
        Leave(sources, call->getBeginLoc(),
              "the check is in a template whose instantiations differ");
        written.insert(call->getBeginLoc());
      }
    }

    // The rewriter keeps a reference to checks, so the set is filled first and must outlive it.
    CheckRewriter rewriter(context, text, options_.value, checks);
    std::vector<CheckRewriter::Plan> plans;
    std::set<const clang::Stmt*> planned;
    std::map<const clang::Stmt*, std::vector<const clang::CallExpr*>> byPlan;
    for (const clang::CallExpr* call : rewritable) {
      auto plan = rewriter.PlanFor(*call);
      if (const auto* reason = std::get_if<std::string>(&plan)) {
        Leave(sources, call->getBeginLoc(), *reason);
        continue;
      }
      const auto& made = std::get<CheckRewriter::Plan>(plan);
      // Checks that share a consumer, such as two in one condition, share one plan. It is carried
      // out once, and its success or failure then applies to each of them.
      byPlan[made.consumer].push_back(call);
      if (planned.insert(made.consumer).second) plans.push_back(made);
    }
    // Innermost first: a statement that moves text moves it edited.
    std::stable_sort(
        plans.begin(), plans.end(),
        [](const CheckRewriter::Plan& a, const CheckRewriter::Plan& b) {
          // An enclosing span is at least as long as what it encloses, so ordering by size puts an
          // inner statement before its outer one. Equal sizes keep the order in which they were
          // found.
          return a.span.size() < b.span.size();
        });
    std::set<const clang::CallExpr*> done;
    for (const CheckRewriter::Plan& plan : plans) {
      const std::string failure = rewriter.Carry(plan);
      for (const clang::CallExpr* call : byPlan[plan.consumer]) {
        if (failure.empty()) {
          done.insert(call);
        } else {
          Leave(sources, call->getBeginLoc(), failure);
        }
      }
    }
    results_.out->checks += static_cast<unsigned>(done.size());
    CountObjectUses(context, text, collector, done);
    Merge(text);
  }

 private:
  void Leave(const clang::SourceManager& sources, clang::SourceLocation at,
             const std::string& reason) {
    // The expansion location places a check that comes from a macro where the macro is used.
    // Making the path absolute and folding its dots lets "a/../b.h" and "b.h" give the same entry
    // in left.
    const clang::PresumedLoc place =
        sources.getPresumedLoc(sources.getExpansionLoc(at));
    if (place.isInvalid()) return;
    llvm::SmallString<256> path(place.getFilename());
    llvm::sys::fs::make_absolute(path);
    llvm::sys::path::remove_dots(path, true);
    results_.left.emplace(std::string(path.str()), place.getLine(),
                          place.getColumn(), reason);
  }

  void CountObjectUses(clang::ASTContext& context, const SourceText& text,
                       const Collector& collector,
                       const std::set<const clang::CallExpr*>& done) {
    // References that vanished with a rewritten call, which are those that were the object the
    // method was called on. A check through a free function has no such object and adds nothing.
    std::set<const clang::DeclRefExpr*> gone;
    for (const clang::CallExpr* call : done) {
      const auto* member = llvm::dyn_cast<clang::CXXMemberCallExpr>(call);
      if (member == nullptr) continue;
      const auto* object = llvm::dyn_cast<clang::DeclRefExpr>(
          member->getImplicitObjectArgument()->IgnoreParenImpCasts());
      if (object != nullptr) gone.insert(object);
    }
    std::map<const clang::VarDecl*, std::pair<unsigned, unsigned>> counts;
    // Indexing creates a zero entry, so an object that this unit declares but never refers to is
    // recorded as well.
    for (const clang::VarDecl* object : collector.objects) counts[object];
    for (const clang::VarDecl* manager : collector.managers) counts[manager];
    for (const auto& [reference, var] : collector.references) {
      ++counts[var].first;
      if (gone.count(reference) > 0) ++counts[var].second;
    }
    for (const auto& [var, count] : counts) {
      // The text of a templated variable serves every instantiation, so it is not considered for
      // removal.
      if (var->isTemplated() ||
          var->getTemplateSpecializationKind() != clang::TSK_Undeclared) {
        continue;
      }
      const std::optional<Span> declaration =
          DeclarationSpan(context, text, *var);
      if (!declaration) continue;
      ObjectUses& uses =
          results_.objects[{text.Path(declaration->file), declaration->begin}];
      // Both counts grow together. A header object with three references, all checks, reaches 6
      // and 6 after two units and still compares equal. One ordinary use in any unit makes
      // references larger for good.
      uses.references += count.first;
      uses.rewritten += count.second;
      if (const std::optional<Span> whole = text.WholeLines(*declaration)) {
        uses.removable = text.Editable(declaration->file);
        uses.begin = whole->begin;
        uses.end = whole->end;
        // Keeps a copy of the file's text because the declaration may lie in a file without edits,
        // and this unit's text is gone when PruneCode needs it.
        if (uses.original.empty()) {
          uses.original = std::string(text.Original(declaration->file));
        }
      }
    }
  }

  // A declaration that declares only this object, with its ";".
  static std::optional<Span> DeclarationSpan(clang::ASTContext& context,
                                             const SourceText& text,
                                             const clang::VarDecl& var) {
    const clang::DynTypedNodeList parents = context.getParents(var);
    if (parents.empty()) return std::nullopt;
    if (const auto* statement = parents[0].get<clang::DeclStmt>()) {
      // In "auto *a = f(), *b = g();" one declarator cannot be cut alone, so such objects stay.
      if (!statement->isSingleDecl()) return std::nullopt;
      return text.SpanOf(statement->getSourceRange());
    }
    const clang::DeclContext* scope = var.getDeclContext();
    // Outside a function there is no statement to ask. Declarators of one declaration share the
    // start of their type, so in "T a, b;" both begin at the same location.
    for (const clang::Decl* other : scope->decls()) {
      if (other != &var && llvm::isa<clang::VarDecl>(other) &&
          other->getBeginLoc() == var.getBeginLoc()) {
        return std::nullopt;  // one of several declarators
      }
    }
    std::optional<Span> span = text.SpanOf(var.getSourceRange());
    if (!span) return span;
    const std::string_view original = text.Original(span->file);
    // The variable's range stops before the semicolon, which must be taken too or a stray ";"
    // would remain. If the range ends at 20 and two blanks follow, the ";" is at 22 and the span
    // ends at 23. Anything but blanks in between, even a comment, gives no span.
    unsigned at = span->end;
    while (at < original.size() &&
           (original[at] == ' ' || original[at] == '\t')) {
      ++at;
    }
    if (at >= original.size() || original[at] != ';') return std::nullopt;
    span->end = at + 1;
    return span;
  }

  // A header is edited anew by each unit that reads it. The first unit's edits are copied in, and
  // later units only have to arrive at the same text, whichever edits led there. On a difference
  // the file is noted at 1:1.
  void Merge(const SourceText& text) {
    for (const auto& [path, edits] : text.Changed()) {
      auto found = results_.files.find(path);
      if (found == results_.files.end()) {
        results_.files.emplace(path, *edits);
      } else if (found->second.Result() != edits->Result()) {
        results_.left.emplace(path, 1, 1,
                              "the file is read differently by two "
                              "translation units; the first one's edits kept");
      }
    }
  }

  const PruneOptions& options_;
  const std::vector<std::string>& roots_;
  Results& results_;
  CheckRecognizer recognizer_;
};

class PruneAction : public clang::ASTFrontendAction {
 public:
  PruneAction(const PruneOptions& options,
              const std::vector<std::string>& roots, Results& results)
      : options_(options), roots_(roots), results_(results) {}

  std::unique_ptr<clang::ASTConsumer> CreateASTConsumer(
      clang::CompilerInstance&, llvm::StringRef) override {
    return std::make_unique<UnitPruner>(options_, roots_, results_);
  }

 private:
  const PruneOptions& options_;
  const std::vector<std::string>& roots_;
  Results& results_;
};

// The tool asks for a new action for each compile command, so actions hold only references. The
// options, roots and Results must outlive the run.
class PruneActionFactory : public clang::tooling::FrontendActionFactory {
 public:
  PruneActionFactory(const PruneOptions& options,
                     const std::vector<std::string>& roots, Results& results)
      : options_(options), roots_(roots), results_(results) {}
  std::unique_ptr<clang::FrontendAction> create() override {
    return std::make_unique<PruneAction>(options_, roots_, results_);
  }

 private:
  const PruneOptions& options_;
  const std::vector<std::string>& roots_;
  Results& results_;
};

// The first error of each translation unit, one line per file; the rest of
// clang's diagnostics are not the user's business here.
class FirstErrors : public clang::DiagnosticConsumer {
 public:
  explicit FirstErrors(std::vector<std::string>& errors) : errors_(errors) {}
  void BeginSourceFile(const clang::LangOptions&,
                       const clang::Preprocessor*) override {
    // One consumer serves all units, so the flag is cleared at each start to let the next unit
    // report its own first error.
    reported_ = false;
  }
  void HandleDiagnostic(clang::DiagnosticsEngine::Level level,
                        const clang::Diagnostic& diagnostic) override {
    // The base class keeps the counts of warnings and errors.
    clang::DiagnosticConsumer::HandleDiagnostic(level, diagnostic);
    if (level < clang::DiagnosticsEngine::Error || reported_) return;
    reported_ = true;
    llvm::SmallString<256> message;
    diagnostic.FormatDiagnostic(message);
    // An error raised without a source manager, so outside any file, keeps this name and has no
    // position.
    std::string unit = "<unknown>";
    std::string where;
    if (diagnostic.hasSourceManager()) {
      const clang::SourceManager& sources = diagnostic.getSourceManager();
      if (const clang::FileEntry* main =
              sources.getFileEntryForID(sources.getMainFileID())) {
        unit = main->getName().str();
      }
      const clang::PresumedLoc place = sources.getPresumedLoc(
          sources.getExpansionLoc(diagnostic.getLocation()));
      if (place.isValid()) {
        where = std::string(place.getFilename()) + ":" +
                std::to_string(place.getLine()) + ":" +
                std::to_string(place.getColumn()) + ": ";
      }
    }
    errors_.push_back(unit + ": error: cannot be parsed, left unchanged: " +
                      where + std::string(message.str()));
  }

 private:
  std::vector<std::string>& errors_;
  bool reported_ = false;
};

// A compile command without -std= relies on its compiler's default, which
// for g++ (and clang from 16 on) is C++17 with GNU extensions; clang 14's
// own default is C++14, so the default is written in. The compiler named
// in the database is never run to ask it.
clang::tooling::CommandLineArguments DefaultStandard(
    const clang::tooling::CommandLineArguments& arguments,
    llvm::StringRef file) {
  // A C++ standard is not valid for a C source.
  if (file.endswith(".c")) return arguments;
  for (const std::string& argument : arguments) {
    if (llvm::StringRef(argument).startswith("-std=") ||
        llvm::StringRef(argument).startswith("--std")) {
      return arguments;
    }
  }
  clang::tooling::CommandLineArguments adjusted = arguments;
  // Goes right after the compiler's name: {"g++", "-c", "a.cc"} becomes {"g++", "-std=gnu++17",
  // "-c", "a.cc"}.
  adjusted.insert(adjusted.begin() + (adjusted.empty() ? 0 : 1),
                  "-std=gnu++17");
  return adjusted;
}

// Resolves symbolic links so that roots and sources compare in one form. An empty result means the
// path could not be resolved.
std::string RealPath(const std::string& path) {
  llvm::SmallString<256> real;
  if (llvm::sys::fs::real_path(path, real)) return {};
  return std::string(real.str());
}

}  // namespace

// Returns false only for trouble before the run: no database, an unknown path or no matching
// source. Units that fail to parse do not make it false; they are listed in result.errors.
bool PruneCode(const PruneOptions& options, CodePrune& result,
               std::string& error) {
  std::string loadError;
  std::unique_ptr<clang::tooling::CompilationDatabase> database =
      clang::tooling::CompilationDatabase::loadFromDirectory(options.buildDir,
                                                             loadError);
  if (!database) {
    error = "cannot read the compile database in \"" + options.buildDir +
            "\": " + loadError;
    return false;
  }
  std::vector<std::string> roots;
  for (const std::string& path : options.paths) {
    std::string real = RealPath(path);
    if (real.empty()) {
      error = "cannot find \"" + path + "\"";
      return false;
    }
    roots.push_back(real);
  }
  if (roots.empty()) roots.push_back(RealPath("."));

  std::vector<std::string> files;
  for (const std::string& file : database->getAllFiles()) {
    // The resolved path serves only for the comparison. The tool gets the name as the database
    // spells it, because that is how it looks up the command.
    const std::string real = RealPath(file);
    if (std::any_of(roots.begin(), roots.end(), [&](const std::string& root) {
          return !real.empty() && IsBelow(real, root);
        })) {
      files.push_back(file);
    }
  }
  if (files.empty()) {
    error = "the compile database names no source file below the paths given";
    return false;
  }
  // Fixes the order of the units, which decides whose edits are kept when two units disagree about
  // a header.
  std::sort(files.begin(), files.end());

  clang::tooling::ClangTool tool(*database, files);
  tool.appendArgumentsAdjuster(DefaultStandard);
  // Placed at the end so that "-Wno-error" follows a project's "-Werror". A warning turned into an
  // error would otherwise make HandleTranslationUnit skip the unit.
  tool.appendArgumentsAdjuster(clang::tooling::getInsertArgumentAdjuster(
      {"-resource-dir=" QVFM_CLANG_RESOURCE_DIR, "-Wno-error",
       "-Wno-unknown-warning-option"},
      clang::tooling::ArgumentInsertPosition::END));
  FirstErrors diagnostics(result.errors);
  tool.setDiagnosticConsumer(&diagnostics);
  Results results;
  results.out = &result;
  PruneActionFactory factory(options, roots, results);
  tool.run(&factory);

  // Objects whose every reference was a check that is gone.
  for (const auto& [where, uses] : results.objects) {
    // With 5 references and 4 rewritten, one use remains and so does the object. An object with no
    // references at all also stays, since no check of it was removed.
    if (!uses.removable || uses.references != uses.rewritten ||
        uses.references == 0) {
      continue;
    }
    auto found = results.files.find(where.first);
    if (found == results.files.end()) {
      found = results.files.emplace(where.first, EditSet(uses.original)).first;
    }
    // Offsets refer to the original text, so this cut joins the edits already planned for the file
    // without any shifting.
    found->second.Replace(uses.begin, uses.end, "");
  }
  for (const auto& [path, edits] : results.files) {
    // Holds the text of every file that has edits, while rewritten takes only those whose text
    // really differs.
    result.originals[path] = edits.original();
    std::string text = edits.Result();
    if (text != edits.original()) result.rewritten[path] = std::move(text);
  }
  for (const auto& [file, line, column, reason] : results.left) {
    result.left.push_back({file, line, column, reason});
  }
  return true;
}

}  // namespace qvfm_prune
