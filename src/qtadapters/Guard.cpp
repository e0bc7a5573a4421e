#include "qtadapters/Guard.h"

#include <cstdio>
#include <stdexcept>

#include "util/Abort.h"
#include "util/Cp1252.h"

namespace pdvconf {

void ReportHandlerError(IMessageBox& messages, std::exception_ptr error) noexcept {
  try {
    try {
      std::rethrow_exception(error);
    } catch (const EAbort&) {
      // The operation was abandoned on purpose; its caller has said all there is to say.
    } catch (const std::exception& e) {
      messages.ShowError(e.what());
    } catch (...) {
      messages.ShowError("Erro desconhecido."_cp);
    }
  } catch (...) {
    // Showing the box itself failed: nothing is left to show it with, and an
    // exception must not cross Qt's event loop.
    std::fputs("pdvconf: an error could not be shown\n", stderr);
  }
}

}  // namespace pdvconf
