#pragma once

#include <QString>

class QWidget;

/**
 * What the desktop program keeps across its runs for the main window: its size and position and
 * the charts' "Show Axis Values" switch, in the user's settings. The program makes one around its
 * window; tests and a window made without it keep nothing.
 */
class CWindowMemory {
public:
    /** Restores into window; settingsFile empty: the user's settings of the program. */
    explicit CWindowMemory(QWidget* window, QString settingsFile = {});

    /** Stores the window's geometry and the switch. */
    void Save() const;

private:
    QWidget* m_window;
    QString m_file;
};
