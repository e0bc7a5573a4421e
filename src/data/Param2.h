#pragma once
// Reading one value of PARAMETROS_DIV2 through the data module's query
// quecon4.

#include <string>

namespace pdvconf {

class TDados;

/// VALOR of the PARAMETROS_DIV2 row whose ORDEM is ordem, or, when ordem is
/// empty, whose PARAMETRO is parametro; empty when there is no such row or
/// VALOR is null. The key is bound as a parameter. Database errors reach the
/// caller.
std::string GetParam2Value(TDados& dados, const std::string& ordem, const std::string& parametro);

/// The same through the running program's data module.
std::string GetParam2Value(const std::string& ordem, const std::string& parametro);

}  // namespace pdvconf
