// The level-flow components' registration with the type registry.
#pragma once

void RegisterLevelflowTypes();
