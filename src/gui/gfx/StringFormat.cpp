/*
 * Combines one horizontal flag, one vertical flag and, if wanted, word wrap into the single
 * integer that Qt's text calls take.
 */
#include "gfx/StringFormat.h"

#include <Qt>

namespace gfx {

int StringFormat::QtFlags() const {
    int flags = 0;
    switch (m_align) {
    case StringAlignment::Near:
        flags |= Qt::AlignLeft;
        break;
    case StringAlignment::Center:
        flags |= Qt::AlignHCenter;
        break;
    case StringAlignment::Far:
        flags |= Qt::AlignRight;
        break;
    }
    switch (m_lineAlign) {
    case StringAlignment::Near:
        flags |= Qt::AlignTop;
        break;
    case StringAlignment::Center:
        flags |= Qt::AlignVCenter;
        break;
    case StringAlignment::Far:
        flags |= Qt::AlignBottom;
        break;
    }
    // Without this flag Qt still breaks the text at its own newlines, but no longer at the
    // rectangle's width.
    if (!m_noWrap) {
        flags |= Qt::TextWordWrap;
    }
    return flags;
}

} // namespace gfx
