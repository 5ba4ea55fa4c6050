// The sound table's one field.
#include "levelflow/sound_table.h"

void SoundTable::Describe(platform::Fields& f) { f.Field("sounds", sounds); }
