#pragma once

namespace gfx {

enum class StringAlignment { Near, Center, Far };

/** Where a string sits in its layout rectangle. Text wraps at the rectangle's width unless NoWrap is set. */
class StringFormat {
public:
    StringFormat() = default;
    StringFormat(StringAlignment horizontal, StringAlignment vertical) : m_align(horizontal), m_lineAlign(vertical) {}

    void SetAlignment(StringAlignment a) {
        m_align = a;
    }
    void SetLineAlignment(StringAlignment a) {
        m_lineAlign = a;
    }
    void SetNoWrap(bool noWrap) {
        m_noWrap = noWrap;
    }
    StringAlignment Alignment() const {
        return m_align;
    }
    StringAlignment LineAlignment() const {
        return m_lineAlign;
    }
    bool NoWrap() const {
        return m_noWrap;
    }

    /** The Qt alignment and wrapping flags for QPainter::drawText and QFontMetricsF::boundingRect. */
    int QtFlags() const;

private:
    StringAlignment m_align = StringAlignment::Near;
    StringAlignment m_lineAlign = StringAlignment::Near;
    bool m_noWrap = false;
};

} // namespace gfx
