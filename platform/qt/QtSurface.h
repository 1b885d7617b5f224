// The drawing surface on a QPainter, with the conventions of a Windows
// device context.
#pragma once

#include "platform/Gdi.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace platform::qt {

class QtSurface : public Surface {
public:
    // Draws with the painter on a device of the given size and resolution.
    QtSurface(QPainter& painter, int width, int height, int colors = 1 << 24, int dpi = 96);
    // Draws on an image of its own (measuring, tests).
    QtSurface(int width, int height);
    // Reports a device of the given size but draws on one pixel of its own:
    // for measuring text and asking the device's capabilities, without the
    // cost of an image as large as the device.
    static std::unique_ptr<QtSurface> Measuring(int width, int height);
    ~QtSurface() override;

    const Font* SelectFont(const Font* font) override;
    const Font* CurrentFont() const override { return m_font; }
    COLORREF SetTextColor(COLORREF color) override;
    COLORREF GetTextColor() const override { return m_textColor; }
    COLORREF SetBkColor(COLORREF color) override;
    COLORREF GetBkColor() const override { return m_bkColor; }
    int SetBkMode(int mode) override;
    Pen SelectPen(const Pen& pen) override;
    Brush SelectBrush(const Brush& brush) override;
    const Palette* SelectPalette(const Palette* palette) override;

    void TextOut(int x, int y, std::string_view text) override;
    Size GetTextExtent(std::string_view text) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void BitBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX,
                int sourceY, unsigned long rop) override;
    void StretchBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, unsigned long rop) override;
    int DrawText(std::string_view text, Rect& rect, unsigned format) override;
    int GetDeviceCaps(int index) const override;

    const QImage* Image() const { return m_image.get(); }

private:
    QImage SourcePart(const Bitmap& source, int x, int y, int width, int height,
                      unsigned long rop) const;
    void DrawLine(int x, int y, const QString& line);

    std::unique_ptr<QImage> m_image;
    std::unique_ptr<QPainter> m_ownPainter;
    QPainter& m_painter;
    int m_width;
    int m_height;
    int m_colors;
    int m_dpi = 96;
    const Font* m_font;
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    Pen m_pen;
    Brush m_brush;
    const Palette* m_palette = nullptr;
    int m_x = 0;
    int m_y = 0;
};

}  // namespace platform::qt
