#pragma once
// The blocking port's own error codes; any other code is an OS error number.

#include <cstdint>

namespace pdvconf {

inline constexpr int32_t KErrPortNotOwned = 9991;    // "Port owned by other process"
inline constexpr int32_t KErrAlreadyOwned = 9992;    // "Instance already in use"
inline constexpr int32_t KErrWrongParameter = 9993;  // "Wrong parameter at call"
inline constexpr int32_t KErrPortNotOpen = 9994;     // "Instance not yet connected"
inline constexpr int32_t KErrNoDeviceAnswer = 9995;  // "No device answer detected"
inline constexpr int32_t KErrMaxBuffer = 9996;       // "Maximal buffer length exceeded"
inline constexpr int32_t KErrTimeout = 9997;         // "Timeout during operation"
inline constexpr int32_t KErrReadFailed = 9998;      // "Reading of data failed"
inline constexpr int32_t KErrFrame = 9999;           // "Receive framing error"
inline constexpr int32_t KErrOverrun = 10000;        // "Receive Overrun Error"
inline constexpr int32_t KErrRxOver = 10001;         // "Receive Queue overflow"
inline constexpr int32_t KErrRxParity = 10002;       // "Receive Parity Error"
inline constexpr int32_t KErrTxFull = 10003;         // "Tranceive Queue is full"

}  // namespace pdvconf
