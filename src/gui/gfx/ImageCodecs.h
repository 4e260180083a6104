#pragma once

#include "gfx/Status.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QImage;

namespace gfx {

class Bitmap;

/** One image encoder: its display name ("BMP"), Qt format name, file-name extensions ("*.BMP;*.DIB"), MIME type. */
struct ImageEncoder {
    QString FormatDescription;
    QByteArray Format;
    QString FilenameExtension;
    QString MimeType;
};

/** The image encoders the platform offers and saving a bitmap with one of them. */
class ImageCodecs {
public:
    /** Available encoders, BMP first when present. */
    static std::vector<ImageEncoder> Encoders();
    /** The encoder for a MIME type or format name ("image/png", "png"); null format when none. */
    static ImageEncoder Find(const QString& mimeOrFormat);
    static Status Save(const QImage& image, const QString& fileName, const ImageEncoder& encoder);
    static Status Save(const Bitmap& bitmap, const QString& fileName, const ImageEncoder& encoder);
};

} // namespace gfx
