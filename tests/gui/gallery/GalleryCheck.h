// The galleries' pictures are looked at by people, but a test must still catch a blank picture or a
// state that draws nothing new: each picture is checked as it is saved.
#pragma once

#include <QDir>
#include <QImage>
#include <QSet>
#include <QString>

#include <cstdio>

class GalleryCheck {
public:
    GalleryCheck(const char* tool, QString out) : m_tool(tool), m_out(std::move(out)) {}

    /** Saves @p img as NAME.png. It must hold more than one colour and, unless @p sameAsBefore,
     *  differ from the picture saved before it. */
    void Save(const QImage& img, const char* name, bool sameAsBefore = false) {
        const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
        if (argb.isNull() || Colours(argb) < 2) {
            Fail(name, "is blank");
        } else if (!sameAsBefore && argb == m_last) {
            Fail(name, "draws the same as the picture before it");
        }
        m_last = argb;
        const QString file = QDir(m_out).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        if (!argb.save(file)) {
            Fail(name, "cannot be written");
            return;
        }
        ++m_written;
    }

    /** Checks a picture another program wrote. */
    void Written(const QString& file, const char* name) {
        const QImage img(file);
        if (img.isNull() || Colours(img.convertToFormat(QImage::Format_ARGB32)) < 2) {
            Fail(name, "is missing or blank");
            return;
        }
        ++m_written;
    }

    const QString& Out() const {
        return m_out;
    }

    int Finish() const {
        std::printf("%s: %d images in %s, %d faults\n", m_tool, m_written, qPrintable(m_out), m_failures);
        return m_failures == 0 && m_written > 0 ? 0 : 1;
    }

private:
    static int Colours(const QImage& img) {
        QSet<QRgb> seen;
        for (int y = 0; y < img.height() && seen.size() < 2; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width() && seen.size() < 2; ++x) {
                seen.insert(line[x]);
            }
        }
        return int(seen.size());
    }

    void Fail(const char* name, const char* what) {
        std::fprintf(stderr, "%s: %s %s\n", m_tool, name, what);
        ++m_failures;
    }

    const char* m_tool;
    QString m_out;
    QImage m_last;
    int m_written = 0;
    int m_failures = 0;
};
