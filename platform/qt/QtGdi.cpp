#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtCommon.h"
#include "platform/qt/QtSurface.h"

#include <QFontMetrics>
#include <QHash>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {
namespace qt {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A font's height is its cell height: the largest pixel size whose line
// height does not exceed it. Each size measured loads a font engine, which
// the start-up pays for every font: line heights run at about 8/7 of the
// pixel size, so the search starts there and is usually one step from the
// answer.
int FittingPixelSize(QFont& font, int cell)
{
    const auto fits = [&font, cell](int size) {
        font.setPixelSize(size);
        return QFontMetrics(font).height() <= cell;
    };
    int size = std::clamp((cell * 7 + 4) / 8, 1, cell);
    if (fits(size)) {
        while (size < cell && fits(size + 1))
            ++size;
        return size;
    }
    while (size > 1) {
        --size;
        if (fits(size))
            break;
    }
    return size;
}

QFont MakeQFont(const LogFont& description)
{
    static QHash<QString, QFont> cache;
    const QString face = description.faceName.empty()
                             ? QStringLiteral("DejaVu Sans")
                             : QString::fromStdString(description.faceName);
    const int cell = description.height > 0 ? description.height : 16;
    const QString key = QStringLiteral("%1/%2/%3/%4")
                            .arg(face)
                            .arg(cell)
                            .arg(description.weight)
                            .arg(description.width);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;

    // Characters the face lacks come from Symbola before Qt's own fallback:
    // a colour emoji font draws nothing in a PDF, a black and white one
    // draws on paper as on the screen.
    QFont font;
    font.setFamilies({face, QStringLiteral("Symbola")});
    font.setStyleHint(description.fixedPitch ? QFont::TypeWriter : QFont::SansSerif);
    font.setFixedPitch(description.fixedPitch);
    font.setWeight(description.weight >= FW_BOLD ? QFont::Bold : QFont::Normal);
    font.setKerning(false);
    font.setPixelSize(FittingPixelSize(font, cell));
    if (description.width > 0) {
        const int natural = QFontMetrics(font).averageCharWidth();
        if (natural > 0)
            font.setStretch(std::clamp(description.width * 100 / natural, 1, 4000));
    }
    cache.insert(key, font);
    return font;
}

const Font& SystemFont()
{
    static const Font font(GetStockLogFont(StockFont::System));
    return font;
}

// Dialog templates were laid out for a font of about 7 x 16 pixels; the
// bold face of the surfaces is too wide for their labels.
const Font& DialogFont()
{
    static const Font font(LogFont{16, 0, FW_NORMAL, false, "DejaVu Sans"});
    return font;
}

}  // namespace qt

LogFont GetStockLogFont(StockFont font)
{
    switch (font) {
    case StockFont::AnsiVar:
        return {13, 0, FW_NORMAL, false, "DejaVu Sans"};
    case StockFont::AnsiFixed:
        return {13, 0, FW_NORMAL, true, "DejaVu Sans Mono"};
    case StockFont::System:
        break;
    }
    return {16, 0, FW_BOLD, false, "DejaVu Sans"};
}

Font::Font(const LogFont& description)
    : m_description(description), m_impl(std::make_unique<Impl>(Impl{description, std::nullopt}))
{
}

const QFont& Font::Impl::QtFont() const
{
    if (!font)
        font = qt::MakeQFont(description);
    return *font;
}

Font::~Font() = default;

namespace qt {
namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Lines of a text: CR LF, LF and CR each end a line.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(line);
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            line.append(c);
        }
    }
    lines.append(line);
    return lines;
}

// Breaks a line into pieces no wider than width, at blanks where possible,
// otherwise between two characters as they are drawn: never inside a
// surrogate pair or between a letter and its marks.
QStringList WrapLine(const QString& line, const QFontMetrics& metrics, int width)
{
    QStringList pieces;
    QString rest = line;
    while (metrics.horizontalAdvance(rest) > width) {
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, rest);
        qsizetype fit = characters.toNextBoundary();
        for (qsizetype next; (next = characters.toNextBoundary()) != -1
                             && metrics.horizontalAdvance(rest.left(next)) <= width;)
            fit = next;
        if (fit >= rest.size())
            break;
        qsizetype cut = rest.lastIndexOf(u' ', fit);
        const qsizetype take = cut > 0 ? cut + 1 : fit;
        pieces.append(rest.left(take));
        rest = rest.mid(take);
    }
    pieces.append(rest);
    return pieces;
}

}  // namespace

QtSurface::QtSurface(QPainter& painter, int width, int height, int colors, int dpi)
    : m_painter(painter), m_width(width), m_height(height), m_colors(colors), m_dpi(dpi),
      m_font(&SystemFont())
{
    // A printer's painter begins later, with its document; on paper the
    // hints change nothing.
    if (m_painter.isActive()) {
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    }
}

QtSurface::QtSurface(int width, int height)
    : m_image(std::make_unique<QImage>(std::max(width, 1), std::max(height, 1),
                                       QImage::Format_RGB32)),
      m_ownPainter((m_image->fill(Qt::white), std::make_unique<QPainter>(m_image.get()))),
      m_painter(*m_ownPainter), m_width(width), m_height(height), m_colors(1 << 24),
      m_font(&SystemFont())
{
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

std::unique_ptr<QtSurface> QtSurface::Measuring(int width, int height)
{
    auto surface = std::make_unique<QtSurface>(1, 1);
    surface->m_width = width;
    surface->m_height = height;
    return surface;
}

QtSurface::~QtSurface()
{
    if (m_ownPainter)
        m_ownPainter->end();
}

const Font* QtSurface::SelectFont(const Font* font)
{
    const Font* previous = m_font;
    m_font = font ? font : &SystemFont();
    return previous;
}

COLORREF QtSurface::SetTextColor(COLORREF color) { return std::exchange(m_textColor, color); }
COLORREF QtSurface::SetBkColor(COLORREF color) { return std::exchange(m_bkColor, color); }
int QtSurface::SetBkMode(int mode) { return std::exchange(m_bkMode, mode); }
Pen QtSurface::SelectPen(const Pen& pen) { return std::exchange(m_pen, pen); }
Brush QtSurface::SelectBrush(const Brush& brush) { return std::exchange(m_brush, brush); }

const Palette* QtSurface::SelectPalette(const Palette* palette)
{
    return std::exchange(m_palette, palette);
}

void QtSurface::DrawLine(int x, int y, const QString& line)
{
    const QFont& font = m_font->impl().QtFont();
    const QFontMetrics metrics(font);
    if (m_bkMode == OPAQUE)
        m_painter.fillRect(x, y, metrics.horizontalAdvance(line), metrics.height(),
                           ToQColor(m_bkColor));
    m_painter.setFont(font);
    m_painter.setPen(ToQColor(m_textColor));
    // Drawn rightwards from x in reading order: right-to-left words read
    // right to left, and a line takes the direction of its first letter
    // that has one, as the edit it was typed in shows it.
    m_painter.setLayoutDirection(Qt::LayoutDirectionAuto);
    m_painter.drawText(x, y + metrics.ascent(), line);
}

void QtSurface::TextOut(int x, int y, std::string_view text)
{
    DrawLine(x, y, FromUtf8(text));
}

Size QtSurface::GetTextExtent(std::string_view text)
{
    const QFontMetrics metrics(m_font->impl().QtFont());
    return {metrics.horizontalAdvance(FromUtf8(text)), metrics.height()};
}

void QtSurface::MoveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

// The end point is not drawn: the line stops one pixel short of it along
// its longer axis.
void QtSurface::LineTo(int x, int y)
{
    const int dx = x - m_x;
    const int dy = y - m_y;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps > 0 && !m_pen.null) {
        const int endX = m_x + (steps - 1) * dx / steps;
        const int endY = m_y + (steps - 1) * dy / steps;
        QPen pen(ToQColor(m_pen.color));
        pen.setWidth(m_pen.width > 1 ? m_pen.width : 0);
        pen.setCapStyle(Qt::SquareCap);
        m_painter.setPen(pen);
        m_painter.drawLine(m_x, m_y, endX, endY);
    }
    m_x = x;
    m_y = y;
}

void QtSurface::Rectangle(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    if (!m_brush.null)
        m_painter.fillRect(left, top, right - left, bottom - top, ToQColor(m_brush.color));
    if (!m_pen.null) {
        QPen pen(ToQColor(m_pen.color));
        pen.setWidth(0);
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(left, top, right - left - 1, bottom - top - 1);
    }
}

// A two-colour bitmap takes the text colour for its dark pixels and the
// background colour for its light ones, as a monochrome bitmap copied to a
// colour device did.
QImage QtSurface::SourcePart(const Bitmap& source, int x, int y, int width, int height,
                             unsigned long rop) const
{
    QImage part = source.impl().image.copy(x, y, width, height);
    if (source.IsMonochrome()) {
        part = part.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        if (part.colorCount() == 2) {
            const bool darkFirst = qGray(part.color(0)) < qGray(part.color(1));
            part.setColor(darkFirst ? 0 : 1, ToQColor(m_textColor).rgb());
            part.setColor(darkFirst ? 1 : 0, ToQColor(m_bkColor).rgb());
        }
        part = part.convertToFormat(QImage::Format_RGB32);
    }
    if (rop == NOTSRCCOPY)
        part.invertPixels();
    return part;
}

void QtSurface::BitBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX,
                       int sourceY, unsigned long rop)
{
    if (width <= 0 || height <= 0)
        return;
    m_painter.drawImage(QPoint(x, y), SourcePart(source, sourceX, sourceY, width, height, rop));
}

void QtSurface::StretchBlt(int x, int y, int width, int height, const Bitmap& source,
                           int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                           unsigned long rop)
{
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    const QImage part = SourcePart(source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_painter.drawImage(QRect(x, y, width, height), part);
}

int QtSurface::DrawText(std::string_view text, Rect& rect, unsigned format)
{
    if (text.empty()) {
        if (format & DT_CALCRECT) {
            rect.bottom = rect.top;
            if (!(format & DT_WORDBREAK))
                rect.right = rect.left;
        }
        return 0;
    }
    const QFontMetrics metrics(m_font->impl().QtFont());
    QStringList lines;
    for (const QString& line : SplitLines(FromUtf8(text))) {
        if (format & DT_WORDBREAK)
            lines += WrapLine(line, metrics, rect.right - rect.left);
        else
            lines.append(line);
    }
    const int lineHeight = metrics.height();
    const int height = static_cast<int>(lines.size()) * lineHeight;
    if (format & DT_CALCRECT) {
        rect.bottom = rect.top + height;
        if (!(format & DT_WORDBREAK)) {
            int widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            rect.right = rect.left + widest;
        }
        return height;
    }
    m_painter.save();
    if (!(format & DT_NOCLIP))
        m_painter.setClipRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    int y = rect.top;
    for (const QString& line : lines) {
        int x = rect.left;
        if (format & DT_CENTER)
            x += (rect.right - rect.left - metrics.horizontalAdvance(line)) / 2;
        DrawLine(x, y, line);
        y += lineHeight;
    }
    m_painter.restore();
    return height;
}

int QtSurface::GetDeviceCaps(int index) const
{
    switch (index) {
    case HORZRES:
        return m_width;
    case VERTRES:
        return m_height;
    case NUMCOLORS:
        return m_colors;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return m_dpi;
    default:
        return 0;
    }
}

}  // namespace qt
}  // namespace platform
