/*
 * Builds the one-line description of the scale panel. List indexes become names through fixed
 * tables, and the free texts (port, baud, data bits) are converted from CP1252. The result is
 * therefore UTF-8 throughout.
 */
#include "scale/ScalePanelText.h"

#include <array>
#include <string_view>

#include "util/Cp1252.h"

namespace pdvconf {

namespace {

template <std::size_t N>
std::string Item(const std::array<std::string_view, N>& items, int index) {
  // Any index outside the table, the -1 of a list with no selection included, reads as "(nenhum)"
  // and is never used to index the array.
  if (index < 0 || static_cast<std::size_t>(index) >= N) return "(nenhum)";
  return std::string(items[static_cast<std::size_t>(index)]);
}

// The order must follow the items of the panel's lists, since an index is looked up here by
// position.
constexpr std::array<std::string_view, 8> KModels = {"Nenhuma", "Filizola", "Toledo", "Toledo2180",
                                                     "Urano",   "LucasTec", "Magna",  "TComPort"};
constexpr std::array<std::string_view, 5> KParities = {"none", "odd", "even", "mark", "space"};
constexpr std::array<std::string_view, 3> KStopBits = {"s1", "s1,5", "s2"};
constexpr std::array<std::string_view, 4> KHandshakes = {"Nenhum", "XON/XOFF", "RTS/CTS", "DTR/DSR"};

}  // namespace

std::string ScalePanelText(const TScalePanelSettings& panel) {
  // Only the texts taken from the panel go through Cp1252ToUtf8; the table names are plain ASCII
  // and need no conversion.
  return "modelo " + Item(KModels, panel.ModelIndex) + ", porta " + Cp1252ToUtf8(panel.Port) + ", " +
         Cp1252ToUtf8(panel.BaudText) + " baud, " + Cp1252ToUtf8(panel.DataBitsText) +
         " bits de dados, paridade " + Item(KParities, panel.ParityIndex) + ", stop bits " +
         Item(KStopBits, panel.StopBitsIndex) + ", handshaking " + Item(KHandshakes, panel.HandshakeIndex);
}

}  // namespace pdvconf
