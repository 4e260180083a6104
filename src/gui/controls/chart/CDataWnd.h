#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

class CChartContainerData;

/**
 * The legend and tracking window of a chart container: one line per visible chart with a short
 * stroke in the chart's colour, dash style and width, its name and, while tracking, its values at
 * the tracked position.
 */
class CDataWnd : public QWidget {
    Q_OBJECT

public:
    struct Row {
        QColor colour;
        int dashStyle = 0;
        double penWidth = 2.0;
        bool bSelected = false;
        QString name;
        QString values;
    };

    explicit CDataWnd(QWidget* owner);

    /** Takes the rows from the container and sizes the window to them. */
    void SetContents(const CChartContainerData& container);
    const std::vector<Row>& Rows() const {
        return m_rows;
    }
    const QString& Header() const {
        return m_header;
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int Margin = 6;
    static constexpr int StrokeLength = 24;

    QString m_header;
    std::vector<Row> m_rows;
};
