#pragma once
/// The viewer's yearly page: the loan's years in place of its periods, twenty a page.

#include "program.hpp"

namespace kv::worksheet {

/// The years of the computed loan on the worksheet until F9 (back to the periods) or End; F1 shows the viewer's help.
void showYearlyPages(Program& program, int helpPage);

}  // namespace kv::worksheet
