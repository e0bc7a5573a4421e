#pragma once
// Knowing when a window has first been painted: the benchmarks measure the
// time up to that moment, and the program's start-up probe (see main.cpp)
// reports it.

#include <functional>

class QWidget;

namespace pdvconf {

/// Calls `painted` once, on the user-interface thread, as soon as `window`
/// has been painted for the first time: its first paint event and the flush
/// of that paint are done. Nothing is called if the window goes away first.
void CallAfterFirstPaint(QWidget& window, std::function<void()> painted);

}  // namespace pdvconf
