// Result codes of the Modbus engine, before the exchange maps them.
#pragma once

#include <cstddef>

namespace zentrac {

inline constexpr int kEngineOk = 0;
inline constexpr int kEngineBadArgument = 501;  // bad argument or frame over 4096 bytes
inline constexpr int kEngineNoReply = 502;
inline constexpr int kEngineBadLength = 503;    // length field over 4092, or another command code
inline constexpr int kEngineBadFrame = 504;     // address or CRC mismatch
inline constexpr int kEngineOverlong = 505;     // more bytes than the declared length
inline constexpr int kEngineWrongFunction = 510;
inline constexpr int kEngineExceptionBase = 520; // + the exception code

inline constexpr unsigned kSlaveAddress = 8;
inline constexpr unsigned kFunctionCommand = 70;
inline constexpr unsigned kFunctionControllerMessage = 71;
inline constexpr std::size_t kMaxFrame = 4096;
inline constexpr std::size_t kMaxMessage = kMaxFrame - 4;   // 4092
inline constexpr std::size_t kMaxPayload = kMaxMessage - 6; // 4086
inline constexpr std::size_t kCrcLimit = 128; // longer frames carry 0xFFFF

} // namespace zentrac
