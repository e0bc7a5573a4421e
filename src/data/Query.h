#pragma once
// An SQL statement given line by line. Open reads its result rows (an empty
// result is no row); ExecSQL runs a statement without result and commits it.
// Values go in as parameters (":NAME" or "?"), never spliced into the text.

#include <functional>
#include <string>
#include <vector>

#include "data/DataSet.h"

namespace pdvconf {

/// The statement text, line by line. Its owner hears of every change.
class TStringList {
 public:
  TStringList() = default;
  explicit TStringList(std::function<void()> onChange) : FOnChange(std::move(onChange)) {}
  /// Copies the lines only: the owner stays the one this list was made for.
  TStringList(const TStringList& other) : FLines(other.FLines) {}
  TStringList& operator=(const TStringList& other) {
    FLines = other.FLines;
    Changed();
    return *this;
  }

  void Clear() {
    FLines.clear();
    Changed();
  }
  void Add(const std::string& line) {
    FLines.push_back(line);
    Changed();
  }
  std::string Text() const;
  const std::vector<std::string>& Lines() const { return FLines; }

 private:
  void Changed() {
    if (FOnChange) FOnChange();
  }

  std::vector<std::string> FLines;
  std::function<void()> FOnChange;
};

struct TParam {
  std::string Name;  // empty for a "?" parameter
  TValue Value;
  void SetAsString(const std::string& text) { Value = text; }
  void SetAsInteger(std::int64_t number) { Value = number; }
  void SetAsFloat(double number) { Value = number; }
  void SetAsDateTime(const TDateTime& stamp) { Value = stamp; }
  void Clear() { Value = std::monostate{}; }
};

class TQuery : public TDataSet {
 public:
  explicit TQuery(std::string name) : TDataSet(std::move(name)) {}

  /// Changing the statement of an open query closes it: its rows belong to
  /// the old statement.
  TStringList SQL{[this] { Close(); }};

  /// The parameters of the current statement text, in order of appearance.
  std::vector<TParam>& Params();
  TParam& ParamByName(const std::string& name);
  TParam& Param(std::size_t index) { return Params().at(index); }

  /// Runs a statement that returns no rows, in a transaction of its own.
  void ExecSQL();
  /// Rows changed by the last ExecSQL.
  long RowsAffected() const { return FRowsAffected; }

 protected:
  TReadResult InternalOpen() override;
  TRow InternalPost(bool inserting) override;
  void InternalDelete(const TRow& row) override;

 private:
  void Parse();
  std::vector<TValue> ParamValues();

  std::string FParsedText;  // the text FParams and FStatementText were made from
  std::string FStatementText;
  std::vector<TParam> FParams;
  long FRowsAffected = 0;
};

}  // namespace pdvconf
