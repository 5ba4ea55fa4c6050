/*
 * Names the disc's four settings to a Fields visitor, after whatever the Component base describes.
 */
#include "platform/render/blob_shadow.h"

#include "platform/core/fields.h"

namespace platform {

void BlobShadow::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("radius", radius);
  f.Field("strength", strength);
  f.Field("groundHeight", groundHeight);
  f.Field("fadeHeight", fadeHeight);
}

}  // namespace platform
