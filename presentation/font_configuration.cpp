#include "presentation/font_configuration.h"

#include <fontconfig/fontconfig.h>

namespace varlo {

// Qt takes the configuration fontconfig holds as its current one; a failed reading leaves it
// none, and Qt reads it again, as it always did.
FontConfigurationReading::FontConfigurationReading() : thread_([] { FcInit(); }) {}

}  // namespace varlo
