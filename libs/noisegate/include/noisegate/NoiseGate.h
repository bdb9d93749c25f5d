#pragma once

// The whole noise gate: the trigger (detector) and the gain stage it drives.
#include "noisegate/Gain.h"
#include "noisegate/Trigger.h"
#include "noisegate/TriggerParams.h"
