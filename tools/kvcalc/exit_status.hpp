#pragma once
/// What the tool returns to the shell.

namespace kv::kvcalc {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;   ///< a module could not be loaded, or output could not be written
inline constexpr int kExitBadInput = 2;  ///< an option, a loan file or a batch line was refused

}  // namespace kv::kvcalc
