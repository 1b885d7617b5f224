/*
 * Shows a child's allergies, identifying marks and history on one page and edits each of them in a
 * dialog of its own. The three texts AllergyTxt, MarkTxt and HistTxt are the shared state:
 * painting and the screen reader's text read them, and a dialog loads one at setup and puts it
 * back on OK. After an OK, UpdateText repaints the window if it is open and has the frame write.
 * Stored texts carry the edit box's wrap marks, which painting keeps as line breaks and the screen
 * reader's text joins up.
 */
#include "medical/HistoryWindow.h"

#include "medical/Paint.h"
#include "shell/Drawing.h"
#include "platform/MessageBox.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

void RemoveWordWrap(std::string& text)
{
    // With "a\r\r\nb" the a is kept, the first CR skipped, and the second CR and the LF kept. With
    // "a\r\nb" only the LF stays between the letters. A CR at the very start has no character
    // before it and is kept.
    const std::string copy = text;
    text.clear();
    std::size_t i = 0;
    while (i < copy.size()) {
        text += copy[i++];
        if (i < copy.size() && copy[i] == '\r')
            ++i;
    }
}

THistoryWindow::THistoryWindow(TKidFrame* frame) : TKidChildWindow(frame, "History", "HistMenu")
{
}

THistoryWindow::~THistoryWindow()
{
    // UpdateText and CMHistory test this pointer before they use the window, so it must not
    // outlive it.
    PHistWin = nullptr;
}

namespace {

template <std::size_t N>
std::string_view StoredText(const Text<N>& text)
{
    return FieldText(text);
}

// As a screen reader takes it: a line that the edit box wrapped goes on
// into the next (the wrap keeps the blank before it), a typed break stays.
std::string ReadText(std::string_view stored)
{
    std::string text;
    for (std::size_t i = 0; i < stored.size();) {
        // "no \r\r\nnuts" is read as "no nuts". Without this case the first CR would be copied and
        // the rest taken for a typed break.
        if (stored.substr(i, 3) == "\r\r\n") {
            i += 3;
        } else if (stored.substr(i, 2) == "\r\n") {
            text += '\n';
            i += 2;
        } else {
            text += stored[i++];
        }
    }
    return text;
}

// The label in hKidFont30 and black, the text below it in hKidFont20 and
// blue, line for line as the edit box showed it. Returns the bottom of the
// text.
int PaintText(platform::Surface& dc, const char* label, int x, int y, int right, int bottom,
              std::string_view stored)
{
    dc.SelectFont(hKidFont30);
    dc.SetTextColor(draw::Black);
    dc.TextOut(x, y, label);
    platform::Rect rect{x, y + dc.GetTextExtent(label).cy, right, bottom};
    dc.SelectFont(hKidFont20);
    dc.SetTextColor(draw::Blue);
    std::string text(stored);
    RemoveWordWrap(text);
    // The first call only measures and puts the text's own bottom into rect, replacing the one
    // passed in; the second draws. The bottom returned is therefore the measured one, which Paint
    // needs to place the next text.
    dc.DrawText(text, rect, platform::DT_LEFT | platform::DT_CALCRECT);
    dc.DrawText(text, rect, platform::DT_LEFT);
    return rect.bottom;
}

}  // namespace

platform::Readable THistoryWindow::Describe() const
{
    platform::Readable readable;
    readable.Heading("History/Notes");
    if (KidInfo)
        readable.Text(std::string(FieldText(KidInfo->Name)));
    const std::pair<const char*, std::string_view> texts[] = {
        {"Allergies:", StoredText(AllergyTxt)},
        {"Identifying Marks:", StoredText(MarkTxt)},
        {"History:", StoredText(HistTxt)},
    };
    for (const auto& [label, stored] : texts) {
        readable.Heading(label);
        readable.Text(ReadText(stored));
    }
    return readable;
}

void THistoryWindow::Paint(platform::Surface& dc)
{
    constexpr int MaxX = 640;
    constexpr int c0x = 20;
    // Whole-number division: 640 / 3 is 213, so the title is centred on 426.
    constexpr int titlex = (MaxX / 3) * 2;

    const platform::Font* entryFont = dc.CurrentFont();
    const platform::COLORREF entryColor = dc.GetTextColor();

    draw::PaintLogo(dc, 25, 5);
    medical::PaintTitleAndName(dc, titlex, "History/Notes");
    const int allergyBottom = PaintText(dc, "Allergies:", c0x, 90, c0x + 280, 280, StoredText(AllergyTxt));
    const int markBottom =
        PaintText(dc, "Identifying Marks:", MaxX / 2, 90, 600, 280, StoredText(MarkTxt));
    // The two upper texts stand side by side, so the history starts under the longer one: bottoms
    // of 150 and 210 put it at 210.
    PaintText(dc, "History:", c0x, std::max(allergyBottom, markBottom), MaxX - c0x, 450,
              StoredText(HistTxt));

    dc.SelectFont(entryFont);
    dc.SetTextColor(entryColor);
}

// TextBox is declared before m_text and is built first, so the width comes from the parameter;
// m_text holds nothing yet at that point.
TTextUpdateDlg::TTextUpdateDlg(platform::Window* parent, const char* templateName, int editId, TextField text)
    : platform::Dialog(parent, templateName),
      TextBox(BindEdit(editId, text.Width())),
      m_text(text)
{
}

void TTextUpdateDlg::SetupWindow()
{
    platform::Dialog::SetupWindow();
    // Without an edit box the dialog still runs, and Ok then leaves the stored text as it is.
    if (!TextBox)
        return;
    TextBox->SetFont(hKidFont20, true);
    TextBox->SetText(m_text.Get());
}

void TTextUpdateDlg::Ok()
{
    if (TextBox) {
        // The wrap marks count against the limit, so the text is cut where
        // text and marks together fill it.
        m_text.Set(TextBox->GetTextWithSoftBreaks(m_text.Width() - 1));
    }
    platform::Dialog::Ok();
}

// The three dialogs differ only in the id of the edit box and the text behind it; the template
// named by the caller must hold that id.
TUpAllergyDlg::TUpAllergyDlg(platform::Window* parent, const char* templateName)
    : TTextUpdateDlg(parent, templateName, 2006, AllergyTxt)
{
}

TUpMarksDlg::TUpMarksDlg(platform::Window* parent, const char* templateName)
    : TTextUpdateDlg(parent, templateName, 2007, MarkTxt)
{
}

TUpHistoryDlg::TUpHistoryDlg(platform::Window* parent, const char* templateName)
    : TTextUpdateDlg(parent, templateName, 2008, HistTxt)
{
}

namespace {

// The text is already stored when ExecDialog returns IDOK. Any other result leaves before the
// repaint and the write. The window may be closed while a text is edited, hence the test of
// PHistWin.
void UpdateText(TKidFrame& frame, platform::Dialog* dialog)
{
    if (platform::ExecDialog(dialog) != platform::IDOK)
        return;
    if (PHistWin)
        PHistWin->Invalidate(true);
    frame.WriteNurvel();
}

}  // namespace

void TKidFrame::CMHistory()
{
    OpenChildWindow(this, PHistWin);
    // One filled text is enough to keep the hint away. The window is opened first, so that the
    // message can belong to it; the frame stands in when there is none.
    if (FieldText(AllergyTxt).empty() && FieldText(MarkTxt).empty() && FieldText(HistTxt).empty()) {
        const platform::Window* owner = PHistWin;
        platform::MessageBox(owner ? owner : this, "Use 'Updates' To Add History/Notes",
                             "No History/Notes Found", platform::MB_OK);
    }
}

void TKidFrame::CMUpAllergy()
{
    UpdateText(*this, new TUpAllergyDlg(this, "AllergyDlg"));
}

void TKidFrame::CMUpMarks()
{
    UpdateText(*this, new TUpMarksDlg(this, "MarksDlg"));
}

void TKidFrame::CMUpHistory()
{
    UpdateText(*this, new TUpHistoryDlg(this, "HistoryDlg"));
}
