#pragma once
// On Linux a serial line usually belongs to the group dialout; a user outside
// it gets "Permission denied", which does not tell what to do about it.

#include <exception>
#include <string>

namespace pdvconf {

/// The text to show for a port that could not be opened: the port's own
/// message, followed, when the system refused access, by a line saying that
/// membership of the dialout group is what is missing (CP1252).
std::string PortOpenFailureText(const std::exception& Error);

/// The port's message followed by the dialout line, whatever the cause.
std::string WithDialoutHint(const std::string& Message);

}  // namespace pdvconf
