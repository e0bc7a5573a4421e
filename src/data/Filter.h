#pragma once
// The filter expression of a table, such as
// "(ORDEM='2.55')OR(ORDEM='2.40')": comparisons of a column with a constant
// (=, <>, <, >, <=, >=), joined by AND, OR, NOT and parentheses. It is
// evaluated on the rows read, never spliced into SQL.

#include <functional>
#include <memory>
#include <string>

#include "data/Value.h"

namespace pdvconf {

class TFilterExpression {
 public:
  /// Parses the text; a malformed one raises EDatabaseError naming the problem.
  explicit TFilterExpression(const std::string& text);
  ~TFilterExpression();
  TFilterExpression(TFilterExpression&&) noexcept;
  TFilterExpression& operator=(TFilterExpression&&) noexcept;

  /// Column values by name; nullptr for an unknown column.
  using TLookup = std::function<const TValue*(const std::string& column)>;
  bool Matches(const TLookup& lookup) const;

  /// The expression written out again, with only the parentheses it needs:
  /// parsed, the text gives back an expression that matches the same rows.
  std::string Text() const;

  struct TNode;

 private:
  std::unique_ptr<TNode> FRoot;
};

}  // namespace pdvconf
