/*
 * Gives milliseconds from the monotonic system clock and a real sleep that does nothing for zero
 * or negative waits; every caller shares one function-local static instance.
 */
#include "scale/Relogio.h"

#include <chrono>
#include <thread>

namespace pdvconf {

std::int64_t TRelogioSistema::AgoraMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TRelogioSistema::EsperaMs(int Ms) {
  if (Ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
}

TRelogioSistema& TRelogioSistema::Instancia() {
  static TRelogioSistema clock;
  return clock;
}

}  // namespace pdvconf
