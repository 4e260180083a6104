/*
 * Builds one QIcon from eight square PNG resources, 16 to 256 pixels.
 */
#include "res/MyrvexIcon.h"

QIcon MyrvexIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Both %1 marks take the size, so 16 gives the folder 16x16.
        icon.addFile(QStringLiteral(":/icons/%1x%1/myrvex.png").arg(size), QSize(size, size));
    }
    return icon;
}
