#pragma once
#include <exception>
namespace pdvconf { /// Ends the operation in progress silently: no message is shown.
class EAbort : public std::exception { public: const char* what() const noexcept override { return "Operation aborted"; } };
inline void Abort() { throw EAbort(); } }
