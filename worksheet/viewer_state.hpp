#pragma once
/// The schedule viewer's position, kept for the whole run and shared with the printed report.

namespace kv::worksheet {

struct ViewerState {
  int lastShownPeriod = 0;  ///< the last schedule period on the page shown; the report counts with it too
};

}  // namespace kv::worksheet
