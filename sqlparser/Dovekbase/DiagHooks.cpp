#include "sqlparser/Dovekbase/DiagHooks.h"

namespace dovek5::diag {

// The counting functions live with the per-thread statistics, TraceNote with the trace.
std::atomic<bool> g_monitoring{false};
std::atomic<bool> g_traceVm{false};

} // namespace dovek5::diag
