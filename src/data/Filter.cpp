/*
 * Parses a filter text once into a tree of OR, AND, NOT and comparison nodes, evaluates that tree
 * against a row through a lookup callback, and prints it back as text. OR binds loosest, then AND,
 * then NOT and parentheses; a comparison is a column name, one of six operators and a constant
 * that is NULL, quoted text or a number. The constructor throws EDatabaseError, with the position,
 * on bad text, so every expression holds a root; Matches and Text walk it. TParser holds only a
 * reference to the text and lives only inside the constructor.
 */
#include "data/Filter.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "data/DatabaseError.h"
#include "data/TextCase.h"
#include "util/Cp1252.h"

namespace pdvconf {

// Or and And nodes hold two or more children, Not exactly one, Compare none and uses the other
// three members.
struct TFilterExpression::TNode {
  enum TKind { nkOr, nkAnd, nkNot, nkCompare } Kind;
  std::vector<std::unique_ptr<TNode>> Children;
  std::string Column;    // nkCompare
  std::string Operator;  // nkCompare
  TValue Constant;       // nkCompare
};

namespace {

using TNode = TFilterExpression::TNode;

class TParser {
 public:
  explicit TParser(const std::string& text) : FText(text) {}

  // After the top-level OR, anything still unread, such as a stray ")", fails the whole text.
  std::unique_ptr<TNode> Parse() {
    auto root = ParseOr();
    SkipBlanks();
    if (FPos != FText.size()) Fail("texto inesperado");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    // The position is reported counting from 1.
    throw EDatabaseError(std::string("Filtro inválido ("_cp) + what + std::string(" na posição "_cp) +
                         std::to_string(FPos + 1) + "): " + FText);
  }

  void SkipBlanks() {
    while (FPos < FText.size() && std::isspace(static_cast<unsigned char>(FText[FPos]))) ++FPos;
  }

  bool Keyword(const char* word) {
    SkipBlanks();
    const std::string w(word);
    // Matched case-insensitively through UpperCp1252, and only when no letter, digit or underscore
    // follows, so "ORDER" is never OR then "DER". On a miss the blanks stay skipped but the word
    // is not consumed.
    if (UpperCp1252(FText.substr(FPos, w.size())) != w) return false;
    const std::size_t after = FPos + w.size();
    if (after < FText.size() &&
        (std::isalnum(static_cast<unsigned char>(FText[after])) || FText[after] == '_'))
      return false;
    FPos = after;
    return true;
  }

  std::unique_ptr<TNode> Join(TNode::TKind kind, std::unique_ptr<TNode> first,
                              std::unique_ptr<TNode> (TParser::*next)(), const char* word) {
    // A single operand comes back unwrapped; repeats gather into one flat node, so "a=1 OR b=2 OR
    // c=3" is one OR with three children.
    if (!Keyword(word)) return first;
    auto node = std::make_unique<TNode>(TNode{kind, {}, {}, {}, {}});
    node->Children.push_back(std::move(first));
    do node->Children.push_back((this->*next)());
    while (Keyword(word));
    return node;
  }

  std::unique_ptr<TNode> ParseOr() { return Join(TNode::nkOr, ParseAnd(), &TParser::ParseAnd, "OR"); }
  std::unique_ptr<TNode> ParseAnd() { return Join(TNode::nkAnd, ParseUnary(), &TParser::ParseUnary, "AND"); }

  // Every "(" and NOT nests one level of the parser, the tree and its
  // evaluation: a text nested deeper than any filter needs is refused before
  // it can exhaust the stack.
  std::unique_ptr<TNode> ParseUnary() {
    // Every "(" and NOT passes through here once, so FDepth counts their nesting; it drops on
    // return only, and after Fail the parser is discarded anyway.
    if (++FDepth > KMaxDepth) Fail("expressão aninhada demais");
    auto node = ParseNested();
    --FDepth;
    return node;
  }

  std::unique_ptr<TNode> ParseNested() {
    if (Keyword("NOT")) {
      auto node = std::make_unique<TNode>(TNode{TNode::nkNot, {}, {}, {}, {}});
      node->Children.push_back(ParseUnary());
      return node;
    }
    SkipBlanks();
    // Parentheses produce no node of their own; the inner tree is returned as it is.
    if (FPos < FText.size() && FText[FPos] == '(') {
      ++FPos;
      auto inner = ParseOr();
      SkipBlanks();
      if (FPos >= FText.size() || FText[FPos] != ')') Fail("falta \")\"");
      ++FPos;
      return inner;
    }
    return ParseComparison();
  }

  std::unique_ptr<TNode> ParseComparison() {
    auto node = std::make_unique<TNode>(TNode{TNode::nkCompare, {}, {}, {}, {}});
    SkipBlanks();
    const std::size_t start = FPos;
    // A column name is letters, digits, '_' and '$'; an empty name fails.
    while (FPos < FText.size() && (std::isalnum(static_cast<unsigned char>(FText[FPos])) ||
                                   FText[FPos] == '_' || FText[FPos] == '$'))
      ++FPos;
    if (FPos == start) Fail("falta o nome de um campo");
    node->Column = FText.substr(start, FPos - start);
    SkipBlanks();
    // Two-character operators are tried first, so "<=" is never read as "<" followed by a constant
    // "=".
    for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
      const std::string o(op);
      if (FText.compare(FPos, o.size(), o) == 0) {
        node->Operator = o;
        FPos += o.size();
        break;
      }
    }
    if (node->Operator.empty()) Fail("falta o operador");
    node->Constant = ParseConstant();
    return node;
  }

  TValue ParseConstant() {
    SkipBlanks();
    if (Keyword("NULL")) return std::monostate{};
    if (FPos < FText.size() && FText[FPos] == '\'') {
      std::string value;
      for (++FPos;; ++FPos) {
        if (FPos >= FText.size()) Fail("texto sem o apóstrofo final");
        if (FText[FPos] == '\'') {
          // A doubled apostrophe inside a quoted text stands for one: 'O''Brien' gives O'Brien.
          if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
            value += '\'';
            ++FPos;
            continue;
          }
          ++FPos;
          return value;
        }
        value += FText[FPos];
      }
    }
    const std::size_t start = FPos;
    // A number token may hold only digits, points and minus signs: no plus sign and no exponent.
    while (FPos < FText.size() && (std::isdigit(static_cast<unsigned char>(FText[FPos])) ||
                                   FText[FPos] == '.' || FText[FPos] == '-'))
      ++FPos;
    if (FPos == start) Fail("falta um valor");
    const std::string number = FText.substr(start, FPos - start);
    // The whole token must be the number: "5-3" is no 5.
    std::size_t used = 0;
    TValue value;
    try {
      // A token without a point becomes a whole number, one with a point a double.
      if (number.find('.') == std::string::npos)
        value = static_cast<std::int64_t>(std::stoll(number, &used));
      else
        value = std::stod(number, &used);
    } catch (...) {
      Fail("número inválido");
    }
    if (used != number.size()) Fail("número inválido");
    return value;
  }

  static constexpr int KMaxDepth = 100;

  const std::string& FText;
  std::size_t FPos = 0;
  int FDepth = 0;
};

bool Evaluate(const TNode& node, const TFilterExpression::TLookup& lookup) {
  switch (node.Kind) {
    case TNode::nkOr:
      // OR and AND stop at the first child that decides the result.
      for (const auto& child : node.Children)
        if (Evaluate(*child, lookup)) return true;
      return false;
    case TNode::nkAnd:
      for (const auto& child : node.Children)
        if (!Evaluate(*child, lookup)) return false;
      return true;
    case TNode::nkNot:
      return !Evaluate(*node.Children[0], lookup);
    case TNode::nkCompare:
      break;
  }
  const TValue* value = lookup(node.Column);
  // An unknown column is found only here, so a filter can parse and still throw on Matches.
  if (!value) throw EDatabaseError(std::string("Filtro: campo '"_cp) + node.Column + "' não encontrado"_cp);
  if (IsNull(node.Constant) || IsNull(*value)) {
    const bool same = IsNull(node.Constant) == IsNull(*value);
    // Against NULL only "=" and "<>" can be true: "x = NULL" holds when x is null, "x < NULL"
    // never. A null row value against a non-null constant fails "=" and passes "<>".
    return node.Operator == "=" ? same : node.Operator == "<>" ? !same : false;
  }
  // A text constant is compared with the row value's text form; other constants are compared with
  // the value as stored.
  const int order = std::holds_alternative<std::string>(node.Constant)
                        ? CompareValues(TValue(ValueToString(*value)), node.Constant)
                        : CompareValues(*value, node.Constant);
  const std::string& op = node.Operator;
  return op == "="    ? order == 0
         : op == "<>" ? order != 0
         : op == "<"  ? order < 0
         : op == ">"  ? order > 0
         : op == "<=" ? order <= 0
                      : order >= 0;
}

std::string ConstantText(const TValue& constant) {
  if (IsNull(constant)) return "NULL";
  if (const auto* text = std::get_if<std::string>(&constant)) {
    std::string quoted = "'";
    // The reverse of ParseConstant: each apostrophe is doubled so the text reads back unchanged.
    for (const char c : *text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
  }
  if (const auto* whole = std::get_if<std::int64_t>(&constant)) return std::to_string(*whole);
  // The shortest digits that read back as the same double, in plain notation
  // (the grammar has no exponent), and always with a point so that they read
  // back as a real number.
  char buffer[400];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(constant), std::chars_format::fixed);
  std::string number(buffer, written.ptr);
  if (number.find('.') == std::string::npos) number += ".0";
  return number;
}

std::string NodeText(const TNode& node);

// A child is put in parentheses only where the grammar binds otherwise: an OR
// inside an AND, an AND or OR after NOT. Redundant ones are dropped, so the
// text is never nested deeper than the one parsed.
std::string ChildText(const TNode& child, TNode::TKind parent) {
  // "NOT NOT a = 1" needs none, "NOT (a = 1 AND b = 2)" needs them. An OR directly inside an OR is
  // printed flat, which reads back as the same single OR.
  const bool needsParentheses =
      (parent == TNode::nkAnd && child.Kind == TNode::nkOr) ||
      (parent == TNode::nkNot && child.Kind != TNode::nkCompare && child.Kind != TNode::nkNot);
  if (!needsParentheses) return NodeText(child);
  // Appended, not "(" + text: GCC 12's optimiser warns wrongly about a literal + string.
  std::string text = "(";
  text += NodeText(child);
  text += ')';
  return text;
}

std::string NodeText(const TNode& node) {
  switch (node.Kind) {
    case TNode::nkOr:
    case TNode::nkAnd: {
      std::string text;
      for (const auto& child : node.Children) {
        if (!text.empty()) text += node.Kind == TNode::nkOr ? " OR " : " AND ";
        text += ChildText(*child, node.Kind);
      }
      return text;
    }
    case TNode::nkNot:
      return std::string("NOT ").append(ChildText(*node.Children[0], node.Kind));
    case TNode::nkCompare:
      break;
  }
  // Always single spaces around the operator, whatever spacing the parsed text had.
  return node.Column + " " + node.Operator + " " + ConstantText(node.Constant);
}

}  // namespace

TFilterExpression::TFilterExpression(const std::string& text) : FRoot(TParser(text).Parse()) {}
TFilterExpression::~TFilterExpression() = default;
TFilterExpression::TFilterExpression(TFilterExpression&&) noexcept = default;
TFilterExpression& TFilterExpression::operator=(TFilterExpression&&) noexcept = default;

bool TFilterExpression::Matches(const TLookup& lookup) const {
  return Evaluate(*FRoot, lookup);
}

std::string TFilterExpression::Text() const {
  return NodeText(*FRoot);
}

}  // namespace pdvconf
