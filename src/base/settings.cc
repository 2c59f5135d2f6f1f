/*
 * Defines the shared settings, constant-initialised so no start-up code sees them unset.
 */
#include "base/settings.h"

constinit Settings settings{};

void reset_settings() { settings = Settings(); }
