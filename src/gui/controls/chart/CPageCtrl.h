#pragma once

#include <QAbstractButton>

/** A drawn push button of the data view that moves to the first, previous, next or last page. */
class CPageCtrl : public QAbstractButton {
    Q_OBJECT

public:
    enum class Kind { First, Prev, Next, Last };

    CPageCtrl(Kind kind, int command, QWidget* parent = nullptr);

    Kind GetKind() const {
        return m_kind;
    }
    int Command() const {
        return m_command;
    }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Kind m_kind;
    int m_command;
    bool m_bHover = false;
};
