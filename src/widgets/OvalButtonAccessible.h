#pragma once
// What the accessibility bus (screen readers, automation tools) sees of an
// oval button: a push button named after its caption, described by its hint,
// with one "press" that does what its accelerator does.

namespace pdvconf {

/// Makes every oval button of the process known to the accessibility bus as
/// a push button. Safe to call more than once.
void InstallOvalButtonAccessibility();

}  // namespace pdvconf
