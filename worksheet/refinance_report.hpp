#pragma once
/// KVA001R printed: the refinancing's figures slot by slot and the last solve's answer, as a report page, a PDF
/// page or CSV, through the comparison's print window.

#include "print_window.hpp"
#include "refinance_screen.hpp"
#include "report.hpp"
#include "settings.hpp"

#include <string>
#include <vector>

namespace kv::worksheet {

/// 80-column lines: the report's heading, the payments made, the slots' names and the figures' lines, what the
/// page says, then the solve's answer when there is one.
std::vector<std::string> refinanceLines(const RefinancePage& page, int reached, const std::vector<std::string>& answer,
                                        const Settings& settings, const ReportClock& clock);

/// A line a figure: its name and each slot's cell, money without thousands separators; the payments made and the
/// answer's lines after them.
std::string refinanceCsv(const RefinancePage& page, int reached, const std::vector<std::string>& answer);

/// Sends the page where F4's window said; the message says where it went.
std::string printRefinancing(const RefinancePage& page, int reached, const std::vector<std::string>& answer,
                             const Settings& settings, const PrintChoice& choice, const ReportClock& clock);

}  // namespace kv::worksheet
