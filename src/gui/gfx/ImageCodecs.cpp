/*
 * Lists the image encoders Qt offers at run time, looks one up by name and writes images with it.
 * Encoders() joins Qt's writable MIME types with the file suffixes of the MIME database. Find()
 * searches a freshly built list, so each lookup repeats the whole scan. Its result goes to Save(),
 * which checks the format again before it opens the file.
 */
#include "gfx/ImageCodecs.h"

#include "gfx/Bitmap.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QMimeType>
#include <QStringList>

#include <algorithm>

namespace gfx {

std::vector<ImageEncoder> ImageCodecs::Encoders() {
    std::vector<ImageEncoder> out;
    const QMimeDatabase db;
    const QList<QByteArray> mimes = QImageWriter::supportedMimeTypes();
    const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    for (const QByteArray& mime : mimes) {
        const QMimeType type = db.mimeTypeForName(QString::fromLatin1(mime));
        if (!type.isValid()) {
            continue;
        }
        QStringList patterns;
        QByteArray format;
        for (const QString& suffix : type.suffixes()) {
            patterns << QStringLiteral("*.") + suffix.toUpper();
            // The first suffix that is also a Qt format name becomes the format. With the suffixes
            // bmp and dib, the format is bmp and the patterns are *.BMP;*.DIB.
            if (format.isEmpty() && formats.contains(suffix.toLatin1())) {
                format = suffix.toLatin1();
            }
        }
        // Without a format name there is nothing to hand to QImageWriter, so the type is left out.
        if (format.isEmpty() || patterns.isEmpty()) {
            continue;
        }
        ImageEncoder enc;
        enc.Format = format;
        enc.FormatDescription = QString::fromLatin1(format).toUpper();
        enc.FilenameExtension = patterns.join(QLatin1Char(';'));
        enc.MimeType = QString::fromLatin1(mime);
        out.push_back(enc);
    }
    // A stable partition keeps the encoders behind BMP in the order Qt gave them.
    std::stable_partition(out.begin(), out.end(), [](const ImageEncoder& e) { return e.Format == "bmp"; });
    return out;
}

ImageEncoder ImageCodecs::Find(const QString& mimeOrFormat) {
    for (const ImageEncoder& e : Encoders()) {
        if (e.MimeType.compare(mimeOrFormat, Qt::CaseInsensitive) == 0 ||
            QString::fromLatin1(e.Format).compare(mimeOrFormat, Qt::CaseInsensitive) == 0) {
            return e;
        }
    }
    // The empty Format makes Save() answer UnknownImageFormat for an otherwise valid image and
    // file name.
    return {};
}

Status ImageCodecs::Save(const QImage& image, const QString& fileName, const ImageEncoder& encoder) {
    if (image.isNull() || fileName.isEmpty()) {
        return Status::InvalidParameter;
    }
    if (encoder.Format.isEmpty() || !QImageWriter::supportedImageFormats().contains(encoder.Format)) {
        return Status::UnknownImageFormat;
    }
    QImageWriter writer(fileName, encoder.Format);
    if (!writer.write(image)) {
        // A device failure, such as a file that cannot be opened, is told apart from the writer's
        // other errors.
        return writer.error() == QImageWriter::DeviceError ? Status::AccessDenied : Status::GenericError;
    }
    return Status::Ok;
}

Status ImageCodecs::Save(const Bitmap& bitmap, const QString& fileName, const ImageEncoder& encoder) {
    if (!bitmap.IsValid()) {
        return Status::InvalidParameter;
    }
    return Save(bitmap.Image(), fileName, encoder);
}

} // namespace gfx
