// The audio components, by the names level files use.
#include "platform/audio/audio_types.h"

#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"

namespace platform {

void RegisterAudioTypes() { TypeRegistry::Get().RegisterComponent<AudioSource>("AudioSource"); }

}  // namespace platform
