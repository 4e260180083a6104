#include "engine/Engine.h"
#include "app/CWindow.h"
