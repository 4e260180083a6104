#pragma once

#include <QApplication>

/** The application: runs the main window modally and ends when it closes. */
class CMyrvexApp : public QApplication {
    Q_OBJECT

public:
    CMyrvexApp(int& argc, char** argv);

    /** Shows the main window and returns the exit code once it is closed. */
    int InitInstance();
};
