/*
 * Replaces feature checks with a fixed answer and simplifies the code around them, editing source
 * text by spans taken from the syntax tree. PlanFor() climbs from a check to the statement or
 * operator that consumes the whole condition and returns either a plan or the reason the check
 * must stay; it edits nothing. Carry() takes such a plan, lets Fold() reduce the condition, and
 * replaces either the condition alone or the whole construct. Both work on the shared text_, which
 * collects the edits, while checks_ and value_ tell Fold() which expressions have become constant.
 * The editing methods return an empty string on success and a reason otherwise.
 */
#include "prune/check_rewriter.h"

#include <algorithm>

#include <clang/AST/Expr.h>
#include <clang/AST/ExprCXX.h>
#include <clang/AST/ParentMapContext.h>

namespace qvfm_prune {

namespace {

// Line ends are deliberately not blanks: Dedent() and Unwrap() strip blanks within a line and must
// stop at its end.
bool Blank(char c) { return c == ' ' || c == '\t'; }

// Nodes that add no text of their own between a check and its user.
const clang::Expr* Transparent(const clang::Stmt* node) {
  if (node == nullptr) return nullptr;
  if (llvm::isa<clang::ImplicitCastExpr, clang::ExprWithCleanups,
                clang::ConstantExpr, clang::MaterializeTemporaryExpr,
                clang::CXXBindTemporaryExpr>(node)) {
    return llvm::cast<clang::Expr>(node);
  }
  return nullptr;
}

// The way down that matches Transparent() on the way up. FullExpr is the base of ExprWithCleanups
// and ConstantExpr, so both functions cover the same five kinds. Keep them in step: a node
// PlanFor() climbs through but Fold() cannot enter would hide the check beneath it.
const clang::Expr* TransparentChild(const clang::Expr& node) {
  if (const auto* cast = llvm::dyn_cast<clang::ImplicitCastExpr>(&node)) {
    return cast->getSubExpr();
  }
  if (const auto* full = llvm::dyn_cast<clang::FullExpr>(&node)) {
    return full->getSubExpr();
  }
  if (const auto* temporary =
          llvm::dyn_cast<clang::MaterializeTemporaryExpr>(&node)) {
    return temporary->getSubExpr();
  }
  if (const auto* bind = llvm::dyn_cast<clang::CXXBindTemporaryExpr>(&node)) {
    return bind->getSubExpr();
  }
  return nullptr;
}

// The nodes Fold() can simplify: !, &&, || and parentheses, which pass their value on unchanged.
// Null is accepted because PlanFor() asks about a parent that may not exist.
bool IsLogical(const clang::Stmt* node) {
  if (const auto* unary = llvm::dyn_cast_or_null<clang::UnaryOperator>(node)) {
    return unary->getOpcode() == clang::UO_LNot;
  }
  if (const auto* binary =
          llvm::dyn_cast_or_null<clang::BinaryOperator>(node)) {
    return binary->isLogicalOp();
  }
  return llvm::isa_and_nonnull<clang::ParenExpr>(node);
}

bool DeclaresNames(const clang::CompoundStmt& block) {
  // Looks at direct children only; a declaration in a nested block keeps its own braces when the
  // outer ones go.
  return std::any_of(block.body_begin(), block.body_end(),
                     [](const clang::Stmt* child) {
                       return llvm::isa<clang::DeclStmt>(child);
                     });
}

// `text` with up to `shift` blanks cut from the start of each line after
// the first.
std::string Dedent(const std::string& text, std::size_t shift,
                   bool firstLineToo) {
  // With a shift of 2, "a\n    b\n" becomes "a\n  b\n". A line with fewer blanks loses just those
  // it has, and a tab counts as one. The first line is skipped when the text begins at a statement
  // rather than at the start of its line.
  std::string out;
  bool lineStart = firstLineToo;
  std::size_t cut = 0;
  for (char c : text) {
    if (lineStart && cut < shift && Blank(c)) {
      ++cut;
      continue;
    }
    lineStart = false;
    out += c;
    if (c == '\n') {
      lineStart = true;
      cut = 0;
    }
  }
  return out;
}

std::string WhyLeft(const clang::Stmt* consumer) {
  // Parent() also gives null when the parent is not a statement, as for the initializer of a
  // variable.
  if (consumer == nullptr) return "the answer is stored in a variable";
  if (llvm::isa<clang::CallExpr>(consumer)) {
    return "the answer is passed to a function";
  }
  if (const auto* binary = llvm::dyn_cast<clang::BinaryOperator>(consumer)) {
    if (binary->isAssignmentOp()) return "the answer is stored";
  }
  if (llvm::isa<clang::WhileStmt, clang::DoStmt, clang::ForStmt>(consumer)) {
    return "the answer controls a loop";
  }
  if (llvm::isa<clang::CompoundStmt>(consumer)) {
    return "the answer is not used";
  }
  return "the answer is used in an expression";
}

}  // namespace

// Result of folding one expression, in three forms: not ok, when its text cannot be located;
// constant, when only value counts and text stays empty, so the user must spell the constant;
// otherwise text holds the source to write, and changed tells whether it differs from what stood
// there.
struct CheckRewriter::Folded {
  bool ok = true;
  bool constant = false;
  bool value = false;
  bool changed = false;
  std::string text;

  static Folded Failed() {
    Folded folded;
    folded.ok = false;
    return folded;
  }
  static Folded Constant(bool value) {
    Folded folded;
    folded.constant = true;
    folded.value = value;
    folded.changed = true;
    return folded;
  }
};

const clang::Stmt* CheckRewriter::Parent(const clang::Stmt& node) const {
  // A node can have several parents, for instance in template code; the first is used. A parent
  // that is a declaration yields null.
  const clang::DynTypedNodeList parents = context_.getParents(node);
  if (parents.empty()) return nullptr;
  return parents[0].get<clang::Stmt>();
}

std::variant<CheckRewriter::Plan, std::string> CheckRewriter::PlanFor(
    const clang::Expr& check) const {
  const clang::Expr* top = &check;
  const clang::Stmt* parent = Parent(check);
  // For if (!(check && ready)) the climb passes &&, the parentheses and !, and stops at the if.
  // Implicit nodes are included in top, which is why it can be compared by address with getCond()
  // below. A mismatch there means the check sits in a branch or operand, not in the condition.
  while (Transparent(parent) != nullptr || IsLogical(parent)) {
    top = llvm::cast<clang::Expr>(parent);
    parent = Parent(*parent);
  }
  Plan plan;
  plan.consumer = parent;
  plan.condition = top;
  std::optional<Span> span;
  if (const auto* branch = llvm::dyn_cast_or_null<clang::IfStmt>(parent)) {
    if (branch->getCond() != top) return WhyLeft(parent);
    // Either declaration may be used in the branches, which would lose it if the if were removed.
    if (branch->getInit() != nullptr ||
        branch->getConditionVariable() != nullptr) {
      return std::string("the if statement declares a variable");
    }
    if (branch->isConstexpr()) return std::string("the if is constexpr");
    span = text_.StatementSpan(*branch);
  } else if (const auto* choice =
                 llvm::dyn_cast_or_null<clang::ConditionalOperator>(parent)) {
    if (choice->getCond() != top) return WhyLeft(parent);
    span = text_.SpanOf(choice->getSourceRange());
  } else if (llvm::isa_and_nonnull<clang::ReturnStmt>(parent)) {
    // Only the returned value is replaced, so the span leaves out the return keyword and the
    // semicolon; the other two cases cover the whole construct.
    span = text_.SpanOf(top->getSourceRange());
  } else {
    return WhyLeft(parent);
  }
  if (!span) return std::string("the check is inside a macro expansion");
  // A header reached from a given source can contain checks too, but only files accepted by
  // Editable() may change.
  if (!text_.Editable(span->file)) {
    return std::string("the check is in a file outside the paths given");
  }
  plan.span = *span;
  return plan;
}

CheckRewriter::Folded CheckRewriter::FoldLogical(
    const clang::BinaryOperator& logical) const {
  // Example with the check true: check && ready becomes ready, and check || ready becomes true.
  // With the check false, the two results are false and ready.
  const Folded left = Fold(logical.getLHS());
  const Folded right = Fold(logical.getRHS());
  if (!left.ok || !right.ok) return Folded::Failed();
  // && is false as soon as one side is false; || true as soon as one is.
  const bool absorbing = logical.getOpcode() == clang::BO_LOr;
  // A constant that does not decide leaves the other side alone.
  auto alone = [](Folded side) {
    // The side's own text may be untouched, yet the operator and the other operand disappear, so
    // the expression as a whole has changed.
    side.changed = true;
    return side;
  };
  if (left.constant) {
    // A constant on the left can drop the right side without looking for side effects: if it
    // decides the result, short-circuiting would never have run the right side.
    return left.value == absorbing ? Folded::Constant(absorbing) : alone(right);
  }
  const std::optional<Span> leftSpan =
      text_.SpanOf(logical.getLHS()->getSourceRange());
  const std::optional<Span> rightSpan =
      text_.SpanOf(logical.getRHS()->getSourceRange());
  if (!leftSpan || !rightSpan) return Folded::Failed();
  if (right.constant && right.value != absorbing) return alone(left);
  // A deciding constant on the right is different, because the left side has run by then. Log() &&
  // false must keep its call, so with side effects the code falls through and writes both
  // operands.
  if (right.constant && !logical.getLHS()->HasSideEffects(context_)) {
    return Folded::Constant(absorbing);
  }
  // The source between the operands is kept, so the operator, its spacing and comments survive. A
  // constant right side gets here only when it decides the result but the left side has to stay.
  Folded result;
  result.changed = left.changed || right.changed;
  const std::string rightText =
      right.constant ? std::string(right.value ? "true" : "false") : right.text;
  result.text =
      left.text +
      text_.Render(Span{leftSpan->file, leftSpan->end, rightSpan->begin}) +
      rightText;
  return result;
}

CheckRewriter::Folded CheckRewriter::Fold(const clang::Expr* expression) const {
  if (expression == nullptr) return Folded::Failed();
  // Tested before anything else, so that a check is replaced as a whole and its arguments are
  // never looked at.
  if (checks_.count(expression) > 0) return Folded::Constant(value_);
  if (const clang::Expr* child = TransparentChild(*expression)) {
    return Fold(child);
  }
  const std::optional<Span> span = text_.SpanOf(expression->getSourceRange());
  // An expression without a usable span fails, and the failure passes up through the enclosing
  // operators, so a condition is not rewritten in part.
  if (!span) return Folded::Failed();
  Folded unchanged;
  unchanged.text = text_.Render(*span);
  // Earlier edits inside this span count as a change even if this fold finds nothing to simplify.
  unchanged.changed =
      !text_.Edits(span->file).Untouched(span->begin, span->end);

  const clang::Expr* inner = nullptr;
  if (const auto* paren = llvm::dyn_cast<clang::ParenExpr>(expression)) {
    inner = paren->getSubExpr();
  } else if (const auto* unary =
                 llvm::dyn_cast<clang::UnaryOperator>(expression)) {
    if (unary->getOpcode() == clang::UO_LNot) inner = unary->getSubExpr();
  } else if (const auto* binary =
                 llvm::dyn_cast<clang::BinaryOperator>(expression)) {
    if (binary->isLogicalOp()) return FoldLogical(*binary);
  }
  if (inner == nullptr) return unchanged;
  Folded folded = Fold(inner);
  if (!folded.ok) return folded;
  // inner is set only for parentheses and !, so whatever is not a ParenExpr here is a negation.
  const bool negation = !llvm::isa<clang::ParenExpr>(expression);
  if (folded.constant) {
    return Folded::Constant(negation ? !folded.value : folded.value);
  }
  if (!folded.changed) return unchanged;
  const std::optional<Span> innerSpan = text_.SpanOf(inner->getSourceRange());
  if (!innerSpan) return Folded::Failed();
  // Puts the folded operand back between the original characters around it. With check true,
  // !(check && ready) folds inside to ready, then to (ready), then to !(ready); keeping the
  // parentheses preserves the grouping.
  Folded result;
  result.changed = true;
  result.text = text_.Render(Span{span->file, span->begin, innerSpan->begin}) +
                folded.text +
                text_.Render(Span{span->file, innerSpan->end, span->end});
  return result;
}

std::string CheckRewriter::Edit(const Span& span, std::string text) {
  // Replace() reports failure when it does not take the edit; the message goes to the caller in
  // place of the empty string.
  return text_.Edits(span.file).Replace(span.begin, span.end, std::move(text))
             ? ""
             : "conflicting edits";
}

std::string CheckRewriter::Carry(const Plan& plan) {
  const Folded condition = Fold(plan.condition);
  if (!condition.ok) return "the check is inside a macro expansion";
  // C code may not have true and false in scope, so it gets digits. The spelling is used only if
  // the condition did fold to a constant.
  const char* constant = context_.getLangOpts().CPlusPlus
                             ? (condition.value ? "true" : "false")
                             : (condition.value ? "1" : "0");
  if (const auto* branch = llvm::dyn_cast<clang::IfStmt>(plan.consumer)) {
    return CarryIf(*branch, condition);
  }
  if (const auto* choice =
          llvm::dyn_cast<clang::ConditionalOperator>(plan.consumer)) {
    return CarryChoice(plan, *choice, condition);
  }
  // A return: the condition is the returned value.
  return Edit(plan.span, condition.constant ? constant : condition.text);
}

std::string CheckRewriter::CarryChoice(const Plan& plan,
                                       const clang::ConditionalOperator& choice,
                                       const Folded& condition) {
  // Part of the condition is still decided at run time, so both operands stay and only the
  // condition's text is replaced.
  if (!condition.constant) {
    std::optional<Span> span = text_.SpanOf(plan.condition->getSourceRange());
    return span ? Edit(*span, condition.text)
                : "the condition is inside a macro expansion";
  }
  const clang::Expr* chosen =
      condition.value ? choice.getTrueExpr() : choice.getFalseExpr();
  std::optional<Span> chosenSpan = text_.SpanOf(chosen->getSourceRange());
  if (!chosenSpan) return "the chosen operand is inside a macro expansion";
  std::string text = text_.Render(*chosenSpan);
  // ?: binds looser than every operator but assignment and comma.
  const auto* binary =
      llvm::dyn_cast<clang::BinaryOperator>(chosen->IgnoreImplicit());
  // The middle operand may be a bare comma or assignment expression: f(check ? a, b : c) would
  // turn into f(a, b), with two arguments. IgnoreImplicit() leaves parentheses in place, so an
  // operand already in them gets no second pair.
  if (binary != nullptr && (binary->isAssignmentOp() || binary->isCommaOp())) {
    text = "(" + text + ")";
  }
  return Edit(plan.span, text);
}

std::string CheckRewriter::CarryIf(const clang::IfStmt& statement,
                                   const Folded& condition) {
  // A false condition without an else passes null on, meaning that nothing remains of the
  // statement.
  if (condition.constant) {
    return CarryChosen(
        statement, condition.value ? statement.getThen() : statement.getElse());
  }
  std::optional<Span> span =
      text_.SpanOf(statement.getCond()->getSourceRange());
  return span ? Edit(*span, condition.text)
              : "the condition is inside a macro expansion";
}

std::string CheckRewriter::CarryChosen(const clang::IfStmt& statement,
                                       const clang::Stmt* chosen) {
  const std::optional<Span> found = text_.StatementSpan(statement);
  if (!found) return "the if statement is inside a macro expansion";
  const Span span = *found;
  std::optional<Span> chosenSpan;
  if (chosen != nullptr) {
    chosenSpan = text_.StatementSpan(*chosen);
    if (!chosenSpan) return "the branch is inside a macro expansion";
  }
  const clang::Stmt* parent = Parent(statement);
  const auto* outer = llvm::dyn_cast_or_null<clang::IfStmt>(parent);
  // Only the else position makes an else if. An if that is the direct body of another if goes on
  // to the next case.
  if (outer != nullptr && outer->getElse() == &statement) {
    return CarryElseIf(*outer, span, chosenSpan);
  }
  // Deleting a sole body would make the following statement the body of the loop or if, so an
  // empty block takes its place when no branch remains.
  if (!llvm::isa_and_nonnull<clang::CompoundStmt>(parent)) {
    // The body of a loop or of another if: a statement stays.
    return Edit(span, chosen != nullptr ? text_.Render(*chosenSpan)
                                        : std::string("{}"));
  }
  return CarryInBlock(span, chosen, chosenSpan);
}

// else if (check): the chosen branch becomes the else, or there is no else.
std::string CheckRewriter::CarryElseIf(const clang::IfStmt& outer,
                                       const Span& span,
                                       const std::optional<Span>& chosen) {
  if (chosen) return Edit(span, text_.Render(*chosen));
  // Cutting from the end of the outer then branch removes the else keyword as well: if (a) { x();
  // } else if (check) { y(); } becomes if (a) { x(); } when the check is false.
  const std::optional<Span> then = text_.StatementSpan(*outer.getThen());
  if (!then) return "the if statement is inside a macro expansion";
  return Edit(Span{span.file, then->end, span.end}, "");
}

// An if among the statements of a block: what stays takes its lines.
std::string CheckRewriter::CarryInBlock(const Span& span,
                                        const clang::Stmt* chosen,
                                        const std::optional<Span>& chosenSpan) {
  const std::optional<Span> whole = text_.WholeLines(span);
  if (chosen == nullptr) {
    // Removing whole lines avoids leaving an empty one behind; without such a span, only the
    // statement itself is cut.
    return Edit(whole ? *whole : span, "");
  }
  const auto* block = llvm::dyn_cast<clang::CompoundStmt>(chosen);
  // A block that declares names keeps its braces: without them the names could clash with others
  // in the surrounding block, and local objects would live until its end.
  if (!whole || (block != nullptr && DeclaresNames(*block))) {
    return Edit(span, text_.Render(*chosenSpan));
  }
  const std::string indentation = text_.LineIndentation(span);
  if (block != nullptr) return Unwrap(*whole, indentation, *block);
  // One statement: on its own line it keeps its line's shape, moved left
  // by the depth it loses.
  std::size_t shift = 0;
  // With the if at 2 blanks and its statement at 4, the shift is 2, so a continuation line at 8
  // moves to 6. The first line takes the if's indentation instead, as the rendered text starts at
  // the statement. A statement on the same line as the if is not shifted.
  if (text_.StartsLine(*chosenSpan)) {
    const std::string own = text_.LineIndentation(*chosenSpan);
    if (own.size() > indentation.size())
      shift = own.size() - indentation.size();
  }
  std::string text =
      indentation + Dedent(text_.Render(*chosenSpan), shift, false) + "\n";
  return Edit(*whole, text);
}

std::string CheckRewriter::Unwrap(const Span& whole,
                                  const std::string& indentation,
                                  const clang::CompoundStmt& block) {
  const clang::SourceManager& sources = context_.getSourceManager();
  // Offsets within the file; open + 1 starts after the "{", and close ends before the "}".
  const unsigned open = sources.getDecomposedLoc(block.getLBracLoc()).second;
  const unsigned close = sources.getDecomposedLoc(block.getRBracLoc()).second;
  std::string inner = text_.Render(Span{whole.file, open + 1, close});
  // The rest of the "{" line, when blank, and the blanks before "}".
  const std::size_t firstEnd = inner.find('\n');
  // Only a blank remainder is dropped: a comment after the "{" stays with the contents. The \r is
  // included so that Windows line ends count as blank too.
  if (firstEnd != std::string::npos &&
      inner.find_first_not_of(" \t\r") >= firstEnd) {
    inner.erase(0, firstEnd + 1);
  }
  while (!inner.empty() && Blank(inner.back())) inner.pop_back();
  // A block with nothing but whitespace leaves nothing to keep, so the whole if goes.
  if (inner.find_first_not_of(" \t\r\n") == std::string::npos) {
    return Edit(whole, "");
  }
  if (inner.back() != '\n') inner += '\n';
  const std::size_t firstText = inner.find_first_not_of(" \t");
  // The first line sets the depth to remove for all lines: contents at 4 under an if at 2 move
  // left by 2, and deeper lines keep their relative depth. The comparison guards the unsigned
  // subtraction against wrapping when the contents start further left than the if.
  const std::size_t shift =
      firstText > indentation.size() ? firstText - indentation.size() : 0;
  return Edit(whole, Dedent(inner, shift, true));
}

}  // namespace qvfm_prune
