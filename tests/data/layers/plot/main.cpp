#include "app/CWindow.h"
#include "engine/Engine.h"
