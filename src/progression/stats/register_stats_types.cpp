// The stat model's registered types.
#include "progression/stats/register_stats_types.h"

#include "platform/core/type_registry.h"
#include "progression/stats/stats_handler.h"

namespace Velka::Stats {

void RegisterStatsTypes() {
  platform::TypeRegistry::Get().RegisterComponent<StatsHandler>("StatsHandler");
}

}  // namespace Velka::Stats
