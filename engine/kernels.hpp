#pragma once
/// Whether the engine's kernels are built: without them every period, present value and row takes its reference
/// form alone (cmake -DKORVALD_KERNELS=OFF), the build the kernels are compared with.

#ifndef KV_KERNELS
#define KV_KERNELS 1
#endif

namespace kv::engine {

inline constexpr bool kKernels = KV_KERNELS != 0;

}  // namespace kv::engine
