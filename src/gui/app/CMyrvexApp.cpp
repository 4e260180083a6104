#include "app/CMyrvexApp.h"

#include "app/CMyrvexDlg.h"
#include "files/CChartsFile.h"

CMyrvexApp::CMyrvexApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Myrvex"));
    setApplicationVersion(QStringLiteral("1.0.0"));
}

int CMyrvexApp::InitInstance() {
    // The chart windows save and load their charts through the charts file.
    CChartsFileIO::InstallDefault();
    CMyrvexDlg dlg;
    dlg.exec();
    return 0;
}
