#pragma once

#include <QIcon>

/** The program's icon (the big and small icon of the main window), at every rendered size. */
QIcon MyrvexIcon();
