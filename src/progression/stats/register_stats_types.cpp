// The stat model's registered types.
#include "progression/stats/register_stats_types.h"

#include "platform/core/type_registry.h"
#include "progression/stats/hold_button.h"
#include "progression/stats/stat_ui.h"
#include "progression/stats/stats_handler.h"

namespace Velka::Stats {

// Makes the handler, the row view and the hold control creatable by name; StatUnit and Stat are
// not components and are reached through their owners' described fields.
void RegisterStatsTypes() {
  auto& registry = platform::TypeRegistry::Get();
  registry.RegisterComponent<StatsHandler>("StatsHandler");
  registry.RegisterComponent<StatUI>("StatUI");
  registry.RegisterComponent<HoldButton>("HoldButton");
}

}  // namespace Velka::Stats
