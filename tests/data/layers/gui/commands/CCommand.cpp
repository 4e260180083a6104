#include "app/CWindow.h"
#include "views/CView.h"
#include "dialogs/CDialog.h"
