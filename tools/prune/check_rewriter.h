// Rewriting what a check decides once its answer is a constant: the
// condition it stands in (through !, && and ||, with the side effects of
// the other operands kept), and then the if statement, the ?: or the
// return that the condition belongs to. Comments and layout of the code
// that stays are kept: text is only ever moved or cut, never printed anew.
#ifndef QVFM_TOOLS_PRUNE_CHECK_REWRITER_H_
#define QVFM_TOOLS_PRUNE_CHECK_REWRITER_H_

#include <set>
#include <string>
#include <variant>

#include <clang/AST/ASTContext.h>
#include <clang/AST/Expr.h>
#include <clang/AST/Stmt.h>

#include "prune/source_text.h"

namespace qvfm_prune {

class CheckRewriter {
 public:
  CheckRewriter(clang::ASTContext& context, SourceText& text, bool value,
                const std::set<const clang::Expr*>& checks)
      : context_(context), text_(text), value_(value), checks_(checks) {}

  // The statement or expression whose text changes for `check`, and where
  // it lies; or why it must be left for a person.
  struct Plan {
    const clang::Stmt* consumer = nullptr;
    const clang::Expr* condition = nullptr;
    Span span;
  };
  std::variant<Plan, std::string> PlanFor(const clang::Expr& check) const;

  // Carries a plan out. Plans must be carried out innermost first, so that
  // a statement that moves text moves it with the edits inside it. Returns
  // why it failed, or an empty text.
  std::string Carry(const Plan& plan);

 private:
  struct Folded;
  Folded Fold(const clang::Expr* expression) const;
  Folded FoldLogical(const clang::BinaryOperator& logical) const;
  const clang::Stmt* Parent(const clang::Stmt& node) const;
  std::string CarryIf(const clang::IfStmt& statement, const Folded& condition);
  std::string CarryChoice(const Plan& plan,
                          const clang::ConditionalOperator& choice,
                          const Folded& condition);
  std::string CarryChosen(const clang::IfStmt& statement,
                          const clang::Stmt* chosen);
  std::string CarryElseIf(const clang::IfStmt& outer, const Span& span,
                          const std::optional<Span>& chosen);
  std::string CarryInBlock(const Span& span, const clang::Stmt* chosen,
                           const std::optional<Span>& chosenSpan);
  std::string Unwrap(const Span& whole, const std::string& indentation,
                     const clang::CompoundStmt& block);
  // Replaces `span`: empty on success, else why it could not.
  std::string Edit(const Span& span, std::string text);

  clang::ASTContext& context_;
  SourceText& text_;
  bool value_;
  const std::set<const clang::Expr*>& checks_;
};

}  // namespace qvfm_prune

#endif  // QVFM_TOOLS_PRUNE_CHECK_REWRITER_H_
