/*
 * Names the Qt application and runs the main dialog modally; InitInstance returns 0 however it was
 * closed.
 */
#include "app/CMyrvexApp.h"

#include "app/CMyrvexDlg.h"

CMyrvexApp::CMyrvexApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Myrvex"));
    setApplicationVersion(QStringLiteral("1.0.0"));
}

int CMyrvexApp::InitInstance() {
    CMyrvexDlg dlg;
    dlg.exec();
    return 0;
}
