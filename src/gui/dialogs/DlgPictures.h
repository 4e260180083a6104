#pragma once

#include <QIcon>
#include <QPixmap>

/** The pictures of the statistics check buttons: an empty box, or a green box with a tick. */
QPixmap StatCheckPicture(bool bChecked, int size = 20);

/** Both pictures in one icon (off: unchecked, on: checked) for a checkable button. */
QIcon StatCheckIcon();

/** The charts window's icon: two curves over a pair of axes. */
QIcon ChartsWindowIcon();
