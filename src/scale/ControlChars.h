#pragma once
// The control bytes of the scale protocols.

namespace pdvconf {

inline constexpr char KSTX = '\x02';
inline constexpr char KETX = '\x03';
inline constexpr char KENQ = '\x05';
inline constexpr char KLF = '\x0A';
inline constexpr char KCR = '\x0D';
inline constexpr char KAcento = '\x60';  // grave accent: Toledo 2180's start of weight

}  // namespace pdvconf
