#pragma once

// Counts the pages of a PDF file written by the tests' printers.

#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace pdftest {

inline int PageCount(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QString text = QString::fromLatin1(f.readAll());
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(text.count(page));
}

} // namespace pdftest
