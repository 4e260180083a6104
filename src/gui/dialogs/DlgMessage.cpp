/*
 * Sends each message to an installed handler, or to a modal box when there is none.
 */
#include "dialogs/DlgMessage.h"

#include <QApplication>

namespace {

// Created at the first call, so a handler can be set even during static initialisation.
DlgMessageHandler& Handler() {
    static DlgMessageHandler handler;
    return handler;
}

} // namespace

void ShowDlgMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    if (Handler()) {
        Handler()(parent, icon, text);
        return;
    }
    QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("dlgMessage"));
    box.exec();
}

void SetDlgMessageHandler(DlgMessageHandler handler) {
    Handler() = std::move(handler);
}
