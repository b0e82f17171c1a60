#pragma once
// Everything the game uses of the engine.
#include "engine/anim/transition.h"
#include "engine/audio/audio.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/display/display.h"
#include "engine/input/events.h"
#include "engine/native/native.h"
#include "engine/platform/platform.h"
#include "engine/time/timer.h"
#include "engine/widgets/widgets.h"
