/*
 * Decides whether a call asks about one given feature by matching its syntax tree against known
 * callees and reducing the argument that holds the name to constant text. Recognize() picks the
 * shape of the call and hands it to ByName(), CApi() or Handle(), which compare the text from
 * ConstantName() with the feature's name. Calls on named qv::Feature variables depend on a set of
 * canonical declarations supplied by the caller; IsFeatureObject() tests whether a variable
 * belongs there, so the set must hold a variable before calls on it can be recognized. A name that
 * cannot be resolved makes the call no check at all, not an error.
 */
#include "prune/check_recognizer.h"

#include <clang/AST/DeclCXX.h>
#include <clang/AST/ExprCXX.h>

namespace qvfm_prune {

namespace {

// The unqualified name of the class an expression's type names.
std::string ClassName(clang::QualType type) {
  // Null for types that are not classes, such as const char*; the empty name then matches none of
  // the classes compared below.
  const clang::CXXRecordDecl* record = type->getAsCXXRecordDecl();
  if (record == nullptr) return {};
  return record->getQualifiedNameAsString();
}

bool IsStringClass(const std::string& name) {
  // The names are compared with their namespaces but without template arguments, so std::string
  // and std::wstring both pass here; a wide literal is turned away later by the character width
  // test in ConstantName(). The __cxx11 and __1 forms are the inline namespaces of libstdc++ and
  // libc++.
  return name == "std::basic_string" || name == "std::basic_string_view" ||
         name == "std::__cxx11::basic_string" ||
         name == "std::__1::basic_string" ||
         name == "std::__1::basic_string_view";
}

bool IsFeatureClass(clang::QualType type) {
  return ClassName(type.getNonReferenceType()) == "qv::Feature";
}

// Arguments after the first that the call did not write (defaults).
bool OnlyFirstWritten(const clang::CXXConstructExpr& construct) {
  // An allocator left to its default must not hide a plain string("Name"). A construction without
  // arguments returns false, so the caller may read argument 0 after a true result. Copies and
  // moves have one argument too and lead on to their source.
  for (unsigned i = 1; i < construct.getNumArgs(); ++i) {
    if (!llvm::isa<clang::CXXDefaultArgExpr>(construct.getArg(i))) {
      return false;
    }
  }
  return construct.getNumArgs() >= 1;
}

std::optional<std::string> FromConstruct(
    const clang::CXXConstructExpr& construct,
    const clang::ASTContext& context) {
  if (!IsStringClass(ClassName(construct.getType()))) return std::nullopt;
  if (OnlyFirstWritten(construct)) {
    return ConstantName(construct.getArg(0), context);
  }
  // string_view(pointer, size) and string(pointer, size).
  if (construct.getNumArgs() == 2) {
    // The size may cut the text but not reach past it: string_view("NewUi", 3) names "New", while
    // a size of 9 gives no name.
    std::optional<std::string> text =
        ConstantName(construct.getArg(0), context);
    clang::Expr::EvalResult size;
    if (text && construct.getArg(1)->EvaluateAsInt(size, context) &&
        size.Val.getInt().getZExtValue() <= text->size()) {
      return text->substr(0, size.Val.getInt().getZExtValue());
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ConstantName(const clang::Expr* expression,
                                        const clang::ASTContext& context) {
  if (expression == nullptr) return std::nullopt;
  // Each step below peels one wrapper and recurses, until a literal gives the text or an unhandled
  // node ends the search without a name.
  const clang::Expr* e = expression->IgnoreParenImpCasts();
  if (const auto* literal = llvm::dyn_cast<clang::StringLiteral>(e)) {
    // getString() is only valid for one-byte characters, so wide, UTF-16 and UTF-32 literals must
    // leave first.
    if (literal->getCharByteWidth() != 1) return std::nullopt;
    return literal->getString().str();
  }
  if (const auto* construct = llvm::dyn_cast<clang::CXXConstructExpr>(e)) {
    return FromConstruct(*construct, context);
  }
  if (const auto* temporary =
          llvm::dyn_cast<clang::MaterializeTemporaryExpr>(e)) {
    return ConstantName(temporary->getSubExpr(), context);
  }
  if (const auto* bind = llvm::dyn_cast<clang::CXXBindTemporaryExpr>(e)) {
    return ConstantName(bind->getSubExpr(), context);
  }
  if (const auto* cast = llvm::dyn_cast<clang::CXXFunctionalCastExpr>(e)) {
    return ConstantName(cast->getSubExpr(), context);
  }
  if (const auto* cleanups = llvm::dyn_cast<clang::ExprWithCleanups>(e)) {
    return ConstantName(cleanups->getSubExpr(), context);
  }
  if (const auto* reference = llvm::dyn_cast<clang::DeclRefExpr>(e)) {
    const auto* var = llvm::dyn_cast<clang::VarDecl>(reference->getDecl());
    // Only constants: a variable may hold another name by the time of the
    // check.
    if (var == nullptr || !var->hasInit()) return std::nullopt;
    // It is the variable itself that must be const: const char* name = "NewUi" can be pointed
    // elsewhere and is refused, const char* const name is followed to its initializer.
    if (!var->isConstexpr() &&
        !var->getType().getNonReferenceType().isConstQualified()) {
      return std::nullopt;
    }
    // A const char* const points at a literal only if initialised with one.
    return ConstantName(var->getInit(), context);
  }
  return std::nullopt;
}

bool IsFeatureObject(const clang::VarDecl& var, const std::string& feature,
                     const std::set<const clang::VarDecl*>& known,
                     const clang::ASTContext& context) {
  // A reference counts only if what it is bound to is already in the known set, so declarations
  // have to be examined in an order that puts the target first. An object counts by the first
  // argument of its constructor; a copy of another handle does not match, because ConstantName()
  // finds no text in a qv::Feature.
  if (!IsFeatureClass(var.getType()) || !var.hasInit()) return false;
  const clang::Expr* init = var.getInit()->IgnoreImplicit();
  if (var.getType()->isReferenceType()) {
    const auto* target =
        llvm::dyn_cast<clang::DeclRefExpr>(init->IgnoreParenImpCasts());
    if (target == nullptr) return false;
    const auto* bound = llvm::dyn_cast<clang::VarDecl>(target->getDecl());
    return bound != nullptr && known.count(bound->getCanonicalDecl()) > 0;
  }
  const auto* construct = llvm::dyn_cast<clang::CXXConstructExpr>(init);
  if (construct == nullptr || construct->getNumArgs() < 1) return false;
  std::optional<std::string> name = ConstantName(construct->getArg(0), context);
  return name && *name == feature;
}

const WrapperFunction* CheckRecognizer::Wrapper(
    const clang::FunctionDecl& callee) const {
  const std::string qualified = callee.getQualifiedNameAsString();
  const std::string plain = callee.getNameAsString();
  for (const WrapperFunction& function : functions_) {
    // The first match wins. A wanted name that still contains "::" must equal the callee's full
    // name; one without it also matches the last part alone, in whatever scope: "Flag" accepts
    // app::Flag, but "app::Flag" does not accept other::Flag. The returned pointer refers into
    // functions_.
    std::string_view wanted = function.name;
    if (wanted.substr(0, 2) == "::") wanted.remove_prefix(2);
    const bool written = wanted.find("::") == std::string_view::npos;
    if (wanted == qualified || (written && wanted == plain)) return &function;
  }
  return nullptr;
}

Recognition CheckRecognizer::ByName(const clang::CallExpr& call,
                                    unsigned argument,
                                    const clang::ASTContext& context) const {
  Recognition result;
  // A wrapper's argument index comes from its configuration, so it can exceed what this call
  // passes; getArg() must not be reached then.
  if (argument >= call.getNumArgs()) return result;
  std::optional<std::string> name =
      ConstantName(call.getArg(argument), context);
  result.checksFeature = name && *name == feature_;
  return result;
}

Recognition CheckRecognizer::CApi(const clang::CallExpr& call,
                                  const clang::ASTContext& context) const {
  Recognition result;
  if (call.getNumArgs() != 2) return result;
  std::optional<std::string> name = ConstantName(call.getArg(0), context);
  // Only the start has to match here, since the length argument decides how much of the text is
  // the name. For the feature "NewUi", ("NewUiTheme", 5) is a check and ("NewUiTheme", 10) is not.
  if (!name || name->compare(0, feature_.size(), feature_) != 0) return result;
  clang::Expr::EvalResult size;
  if (!call.getArg(1)->EvaluateAsInt(size, context)) {
    // With an unknown length, only a text equal to the feature is reported as a check, and with a
    // problem so that it is not rewritten. A longer text that merely starts with the name is
    // passed over.
    if (*name == feature_) {
      result.checksFeature = true;
      result.problem = "the name's length is not a constant";
    }
    return result;
  }
  result.checksFeature = size.Val.getInt().getZExtValue() == feature_.size();
  return result;
}

Recognition CheckRecognizer::Handle(
    const clang::CXXMemberCallExpr& call,
    const std::set<const clang::VarDecl*>& objects,
    const clang::ASTContext& context) const {
  Recognition result;
  const clang::Expr* object =
      call.getImplicitObjectArgument()->IgnoreParenImpCasts();
  // A named variable is settled here either way: one outside the set is not examined further. The
  // lookup uses the canonical declaration, as redeclarations have different addresses.
  if (const auto* reference = llvm::dyn_cast<clang::DeclRefExpr>(object)) {
    const auto* var = llvm::dyn_cast<clang::VarDecl>(reference->getDecl());
    if (var != nullptr && objects.count(var->getCanonicalDecl()) > 0) {
      result.checksFeature = true;
      result.object = var->getCanonicalDecl();
    }
    return result;
  }
  // A handle made on the spot: qv::Feature("Name").IsEnabled().
  object = object->IgnoreImplicit();
  // With one argument, Clang wraps the construction in a functional cast. With several, it is a
  // CXXTemporaryObjectExpr, itself a kind of CXXConstructExpr, and needs no unwrapping.
  if (const auto* cast = llvm::dyn_cast<clang::CXXFunctionalCastExpr>(object)) {
    object = cast->getSubExpr()->IgnoreImplicit();
  }
  if (const auto* construct = llvm::dyn_cast<clang::CXXConstructExpr>(object)) {
    if (construct->getNumArgs() >= 1) {
      std::optional<std::string> name =
          ConstantName(construct->getArg(0), context);
      result.checksFeature = name && *name == feature_;
    }
  }
  return result;
}

Recognition CheckRecognizer::Recognize(
    const clang::CallExpr& call, const std::set<const clang::VarDecl*>& objects,
    const clang::ASTContext& context) const {
  const clang::FunctionDecl* callee = call.getDirectCallee();
  // A call through a function pointer has no direct callee and cannot be identified.
  if (callee == nullptr) return {};
  // Wrappers come first, so a function the host has named is judged by its configured argument
  // even if it would also match a library query below.
  if (const WrapperFunction* wrapper = Wrapper(*callee)) {
    return ByName(call, wrapper->argument, context);
  }
  const std::string name = callee->getNameAsString();
  if (const auto* member = llvm::dyn_cast<clang::CXXMemberCallExpr>(&call)) {
    const clang::CXXRecordDecl* owner = member->getRecordDecl();
    const std::string ownerName =
        owner == nullptr ? std::string() : owner->getQualifiedNameAsString();
    if (name == "IsEnabled" && ownerName == "qv::Feature") {
      return Handle(*member, objects, context);
    }
    if (name != "IsFeatureEnabled" || owner == nullptr) return {};
    // forallBases() asks whether all direct and indirect bases pass the test, so the test is "not
    // the manager" and the result is negated: one manager among the bases is enough. It needs the
    // class definition, hence hasDefinition() before it.
    const bool isManager =
        ownerName == "qv::IFeatureManager" ||
        (owner->hasDefinition() &&
         !owner->forallBases([](const clang::CXXRecordDecl* base) {
           return base->getQualifiedNameAsString() != "qv::IFeatureManager";
         }));
    if (!isManager) return {};
    Recognition result = ByName(call, 0, context);
    const clang::Expr* object =
        member->getImplicitObjectArgument()->IgnoreParenImpCasts();
    const auto* made = llvm::dyn_cast<clang::CallExpr>(object);
    const bool fromGetter =
        made != nullptr && made->getDirectCallee() != nullptr &&
        made->getDirectCallee()->getQualifiedNameAsString() ==
            "qv::GetFeatureManager";
    // Replacing the call also drops the expression that finds the manager. Clang counts an
    // ordinary function call as a possible side effect, so qv::GetFeatureManager() is exempted by
    // name; any other object expression with side effects is marked as a problem.
    if (result.checksFeature && !fromGetter &&
        object->HasSideEffects(context)) {
      result.problem = "the manager is found through code with side effects";
    }
    return result;
  }
  const std::string qualified = callee->getQualifiedNameAsString();
  if (qualified == "qv::IsFeatureEnabled") return ByName(call, 0, context);
  if (qualified == "qvfm_is_enabled") return CApi(call, context);
  return {};
}

}  // namespace qvfm_prune
