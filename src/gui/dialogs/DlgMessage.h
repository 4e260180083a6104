#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

/**
 * The message boxes of the parameter and statistics dialogs go through one function, so a test can
 * answer them without a modal box blocking it. By default a real QMessageBox with an OK button.
 */
using DlgMessageHandler = std::function<void(QWidget* parent, QMessageBox::Icon icon, const QString& text)>;

/** Shows text in a box with one OK button (the caption is the application's name). */
void ShowDlgMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text);

/** Replaces the handler; an empty handler restores the real message box. */
void SetDlgMessageHandler(DlgMessageHandler handler);
