#include "files/Reader.h"
#include "../../gui/views/CView.h"
