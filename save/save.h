#pragma once
// Everything a screen needs to read or write what the game remembers.
#include "save/save_stores.h"
#include "save/slot_keys.h"
#include "save/stored_numbers.h"
#include "save/typed_readers.h"
