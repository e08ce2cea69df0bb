#pragma once
/// The one 128-bit integer pair of the project: exact for the product of any two quantities of at most 18 digits.

namespace kv {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

}  // namespace kv
