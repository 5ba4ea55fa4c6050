// Registers the level flow's components (AudioManager, InGameUI) with the type registry, so
// level files can name them. Called once by the app and by tests.
#pragma once

void RegisterLevelFlowTypes();
