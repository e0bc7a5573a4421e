#pragma once
// The fixed lists the left column chooses from: the printer models and the
// TEF modules. The window offers them in these orders, and a value read from
// elsewhere (the auxiliary file, the command line) counts only when it names
// one of the items.

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace pdvconf {

/// The model identifiers, in the order of the window's list.
inline constexpr std::array<std::string_view, 14> KEcfModels = {
    "ecfBematech", "ecfSweda", "ecfDaruma",  "ecfSchalter", "ecfMecaf", "ecfYanco", "ecfDataRegis",
    "ecfUrano",    "ecfICash", "ecfQuattro", "ecfFiscNET",  "ecfEpson", "ecfNCR",   "ecfSwedaSTX"};

/// The TEF modules, in the order of the window's list; the first, one blank,
/// is what the list shows before anything was chosen.
inline constexpr std::array<std::string_view, 4> KTefModules = {" ", "gpTefDial", "gpTefDisc", "gpHiperTef"};

/// What a list of these items shows when asked to select text: the item
/// equal to it ignoring case, or "" (no selection) when none is.
std::string ItemIgnoringCase(std::span<const std::string_view> items, std::string_view text);

}  // namespace pdvconf
