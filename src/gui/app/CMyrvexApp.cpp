#include "app/CMyrvexApp.h"

#include "MyrvexVersion.h"
#include "app/CMyrvexDlg.h"
#include "app/CWindowMemory.h"
#include "res/MyrvexIcon.h"

CMyrvexApp::CMyrvexApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Myrvex"));
    setApplicationVersion(QString::fromLatin1(MyrvexVersion));
    // The desktop entry's name, so that the desktop shows the window under the entry's icon.
    setDesktopFileName(QStringLiteral("myrvex"));
    setWindowIcon(MyrvexIcon());
}

int CMyrvexApp::InitInstance() {
    CMyrvexDlg dlg;
    CWindowMemory memory(&dlg);
    dlg.exec();
    memory.Save();
    return 0;
}
