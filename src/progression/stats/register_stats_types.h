// Registers the stat model's component types with the type registry, so data files can name
// them. Called once at start-up by the app and by tests.
#pragma once

namespace Velka::Stats {

void RegisterStatsTypes();

}  // namespace Velka::Stats
