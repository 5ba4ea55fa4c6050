// The game's sprite sets, added to the engine's sprite atlas by the wiring.
#pragma once

/// Adds every sprite set of the art folder to the atlas, in a fixed order. Safe to call again;
/// call before the atlas is first drawn.
void RegisterArtSprites();
