// Sound's authored fields, in their declared order.
#include "levelflow/sound.h"

void Sound::Describe(platform::Fields& f) {
  f.Field("source", source);
  f.Field("volume", volume);
  f.Field("name", name);
  f.Field("isFadingOut", isFadingOut);
  f.Field("isFadingIn", isFadingIn);
  f.Field("clip", clip);
  f.Field("loop", loop);
  f.Field("pitch", pitch);
}
