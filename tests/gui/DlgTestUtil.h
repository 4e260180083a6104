#pragma once

// Shared by the dialog tests: finding controls, driving the drawn sliders with real events,
// answering message boxes and saving pictures of the dialogs.

#include "controls/slider/CSliderGdiCtrl.h"
#include "dialogs/DlgMessage.h"

#include <QApplication>
#include <QDialog>
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace dlgtest {

/** The menu's action for a command number (the number is the action's data). */
inline QAction* MenuCommand(QMenu* menu, int command) {
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator() && a->data().toInt() == command) {
            return a;
        }
    }
    qFatal("no menu command %d", command);
}

/** Calls act once ready() holds, polling from the event loop every 10 ms; gives up after tries. */
inline void When(std::function<bool()> ready, std::function<void()> act, int tries) {
    auto* timer = new QTimer;
    auto left = std::make_shared<int>(tries);
    QObject::connect(timer, &QTimer::timeout, [timer, left, ready, act] {
        const bool now = ready();
        if (!now && --*left > 0) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (now) {
            act();
        }
    });
    timer->start(10);
}

inline SliderGdi::CSliderGdiCtrl* Slider(QWidget* dlg, const QString& name) {
    return dlg->findChild<SliderGdi::CSliderGdiCtrl*>(name);
}

/** Presses and releases a key on a widget, times over. */
inline void Key(QWidget* w, Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) {
        QTest::keyClick(w, key);
    }
}

inline void SendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent ev(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

/** Grabs the thumb with the mouse and drags it to x (in the slider's coordinates), then lets go. */
inline void DragThumbTo(SliderGdi::CSliderGdiCtrl* s, double x) {
    s->EnsureLayout();
    const QPointF from = s->ThumbRect().center();
    SendMouse(s, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    SendMouse(s, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    const QPointF to(x, from.y());
    SendMouse(s, QEvent::MouseMove, QPointF((from.x() + x) / 2, from.y()), Qt::NoButton, Qt::LeftButton);
    SendMouse(s, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    SendMouse(s, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

/** Clicks a point of the channel (not the thumb): the value jumps there. */
inline void ClickChannelAt(SliderGdi::CSliderGdiCtrl* s, double x) {
    s->EnsureLayout();
    const QPointF at(x, s->ChannelRect().center().y());
    SendMouse(s, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    SendMouse(s, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(s, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

inline QPushButton* Button(QWidget* dlg, const char* name) {
    return dlg->findChild<QPushButton*>(QString::fromLatin1(name));
}

inline void ClickOk(QWidget* dlg) {
    QTest::mouseClick(Button(dlg, "ok"), Qt::LeftButton);
}

inline void ClickCancel(QWidget* dlg) {
    QTest::mouseClick(Button(dlg, "cancel"), Qt::LeftButton);
}

/** Records the dialogs' messages instead of showing boxes, for its lifetime. */
class MessageRecorder {
public:
    MessageRecorder() {
        SetDlgMessageHandler([this](QWidget*, QMessageBox::Icon icon, const QString& text) {
            texts << text;
            icons << icon;
            if (onMessage) {
                onMessage(text);
            }
        });
    }
    ~MessageRecorder() {
        SetDlgMessageHandler({});
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList texts;
    QList<QMessageBox::Icon> icons;
    std::function<void(const QString&)> onMessage;
};

/** Runs action on the next modal dialog once the event loop of exec() is running. */
inline void WhenModal(std::function<void(QWidget*)> action) {
    QTimer::singleShot(0, [action]() {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal != nullptr);
        action(modal);
    });
}

/** With MYRVEX_GALLERY set to a folder, saves a picture of the widget there as name.png. */
inline void SaveGallery(QWidget* w, const QString& name) {
    const QByteArray dir = qgetenv("MYRVEX_GALLERY");
    if (dir.isEmpty()) {
        return;
    }
    QDir().mkpath(QString::fromLocal8Bit(dir));
    w->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/") + name + QStringLiteral(".png"));
}

} // namespace dlgtest
