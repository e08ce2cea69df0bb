#pragma once
/// Which forms a computation takes: the kernels where they apply, or the reference forms alone. The choice is made
/// once a computation (`LoanRequest::forms`) and every stage reads it from there; the build's default is the
/// kernels, and cmake -DKORVALD_KERNELS=OFF makes it the reference forms, the build the kernels are compared with.

#ifndef KV_KERNELS
#define KV_KERNELS 1
#endif

namespace kv::engine {

enum class Forms : bool { Reference, Kernels };

/// The forms a computation takes unless it is told otherwise.
inline constexpr Forms kBuiltForms = KV_KERNELS != 0 ? Forms::Kernels : Forms::Reference;

constexpr bool usesKernels(Forms forms) { return forms == Forms::Kernels; }

}  // namespace kv::engine
