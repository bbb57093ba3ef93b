// Steps of start-up and shut-down whose subsystems are still to be built.
// Each is called where its subsystem will be called and does nothing yet;
// the subsystem's own header replaces its declaration here when it lands.
#pragma once

#include "platform/types.h"

void LoadToolbarConfiguration();    // TBAR.CFG
