#pragma once
// Permission tests as a user would meet them. Root may open and write almost
// anything, so as root the test's body runs in a child process that gives
// root up (as the user "nobody").

#include <functional>
#include <string>

namespace pdvconf::test {

/// Runs Body with the rights of an ordinary user and returns what it says.
std::string AsOrdinaryUser(const std::function<std::string()>& body);

}  // namespace pdvconf::test
