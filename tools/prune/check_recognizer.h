// Which calls check a feature, and by which name, as the compiler sees
// them: the library's queries (the manager's IsFeatureEnabled(),
// qv::IsFeatureEnabled(), qvfm_is_enabled()), IsEnabled() on a qv::Feature
// made with the name, and the host's wrappers named with --function. Names
// are resolved through literals, macros, constants and string or
// string_view conversions; anything else is not a name we can know.
#ifndef QVFM_TOOLS_PRUNE_CHECK_RECOGNIZER_H_
#define QVFM_TOOLS_PRUNE_CHECK_RECOGNIZER_H_

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <clang/AST/ASTContext.h>
#include <clang/AST/Expr.h>

#include "prune/prune_options.h"

namespace qvfm_prune {

// The text an expression names, when the compiler can tell it.
std::optional<std::string> ConstantName(const clang::Expr* expression,
                                        const clang::ASTContext& context);

// Whether `var` is a qv::Feature made with the name `feature`, or a
// reference bound to one of `known`.
bool IsFeatureObject(const clang::VarDecl& var, const std::string& feature,
                     const std::set<const clang::VarDecl*>& known,
                     const clang::ASTContext& context);

struct Recognition {
  bool checksFeature = false;
  // Set when the call checks the feature but cannot be rewritten safely.
  std::string problem;
  // The qv::Feature object whose IsEnabled() is called, if any.
  const clang::VarDecl* object = nullptr;
};

class CheckRecognizer {
 public:
  CheckRecognizer(std::string feature, std::vector<WrapperFunction> functions)
      : feature_(std::move(feature)), functions_(std::move(functions)) {}

  const std::string& feature() const { return feature_; }

  Recognition Recognize(const clang::CallExpr& call,
                        const std::set<const clang::VarDecl*>& objects,
                        const clang::ASTContext& context) const;

 private:
  Recognition ByName(const clang::CallExpr& call, unsigned argument,
                     const clang::ASTContext& context) const;
  Recognition CApi(const clang::CallExpr& call,
                   const clang::ASTContext& context) const;
  Recognition Handle(const clang::CXXMemberCallExpr& call,
                     const std::set<const clang::VarDecl*>& objects,
                     const clang::ASTContext& context) const;
  const WrapperFunction* Wrapper(const clang::FunctionDecl& callee) const;

  std::string feature_;
  std::vector<WrapperFunction> functions_;
};

}  // namespace qvfm_prune

#endif  // QVFM_TOOLS_PRUNE_CHECK_RECOGNIZER_H_
