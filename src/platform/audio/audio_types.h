// Registers the audio components (AudioSource) with the type registry, so level files can name
// them. Called once by the app and by tests.
#pragma once

namespace platform {

void RegisterAudioTypes();

}  // namespace platform
