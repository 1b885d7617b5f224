// What is due on paper: each vaccine group's status and next dose, the late
// ones first and marked, as of the day it is printed, then the records not
// counted or not valid and the source.
#include "medical/ImmunizeDue.h"
#include "printing/ReportFrame.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"

#include <algorithm>
#include <string>
#include <vector>

int TKidFrame::PrintImmunizationsDue(platform::Surface& hDC, int ypos)
{
    report::Frame frame(hDC);
    constexpr int c0x = 10;
    const int cmaxX = frame.MaxX() - 5;
    const int width = cmaxX - c0x;
    const vaccines::Assessment assessment = medical::AssessImmunizations();

    const int h40 = frame.CentredHeading("Immunizations Due", ypos);
    const int yinc = frame.LineHeight(hKidFont20);
    const int pad = frame.Padding();
    int y = frame.Paragraph(c0x, width, ypos + 3 * h40, medical::AsOfLine(assessment)) + yinc;

    const platform::ReadableTable table = medical::DueTable(assessment);
    // Group and status take more room than the number and the dates.
    constexpr int kShares[] = {4, 5, 2, 3, 3, 3};
    const int unit = width / 20;
    const auto draw = [&](const std::vector<std::string>& texts) {
        std::vector<std::vector<std::string>> cells;
        std::size_t most = 1;
        for (std::size_t c = 0; c < texts.size(); ++c) {
            cells.push_back(frame.Wrap(texts[c], kShares[c] * unit - 2 * pad));
            most = std::max(most, cells.back().size());
        }
        const int height = static_cast<int>(most) * yinc;
        if (!frame.Fits(y, height))
            frame.NewPage(y);
        int x = c0x;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            int lineY = y;
            for (const std::string& text : cells[c]) {
                hDC.TextOut(x + pad, lineY, text);
                lineY += yinc;
            }
            x += kShares[c] * unit;
        }
        y += height;
    };
    frame.Continue(y, 2 * yinc + pad);
    draw(table.headings);
    hDC.MoveTo(c0x, y);
    hDC.LineTo(cmaxX, y);
    y += pad;
    for (const std::vector<std::string>& row : table.rows)
        draw(row);

    y += yinc;
    for (const std::string& line : medical::SourceLines())
        y = frame.Paragraph(c0x, width, y, line);
    const std::vector<std::string> records = medical::RecordLines(assessment);
    if (!records.empty()) {
        y = frame.Paragraph(c0x, width, y + yinc, "Records not counted or not valid:");
        for (const std::string& line : records)
            y = frame.Paragraph(c0x, width, y, line);
    }
    return y + 2 * yinc;
}
