#include "pictures/RecordDialogs.h"

#include "pictures/BmpTxtWindow.h"

#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <cstring>

namespace {

std::string_view TextOf(const char* record, const FieldBinding& field)
{
    return FieldText(record + field.offset, field.width);
}

void Store(char* record, const FieldBinding& field, const std::string& text)
{
    const std::size_t count = std::min(text.size(), field.width - 1);
    std::memcpy(record + field.offset, text.data(), count);
    record[field.offset + count] = '\0';
}

}  // namespace

TRecordFieldsDlg::TRecordFieldsDlg(platform::Window* parent, const char* name,
                                   std::span<const FieldBinding> fields, SelectedRecord record)
    : platform::Dialog(parent, name), m_fields(fields), m_record(record)
{
    for (const FieldBinding& field : m_fields)
        BindEdit(field.id, field.width);
}

void TRecordFieldsDlg::SetupWindow()
{
    platform::Dialog::SetupWindow();
    const char* record = m_record();
    if (!record)
        return;
    for (const FieldBinding& field : m_fields)
        if (platform::Edit* edit = GetEdit(field.id))
            edit->SetText(TextOf(record, field));
}

void TRecordFieldsDlg::Ok()
{
    if (char* record = m_record()) {
        for (const FieldBinding& field : m_fields)
            if (const platform::Edit* edit = GetEdit(field.id))
                Store(record, field, edit->GetText(field.width - 1));
    }
    platform::Dialog::Ok();
}

TNarrativeDlg::TNarrativeDlg(platform::Window* parent, const char* name, int editId,
                             std::size_t textLength, FieldBinding narrative, SelectedRecord record)
    : platform::Dialog(parent, name), TextBox(BindEdit(editId, textLength)), m_narrative(narrative),
      m_record(record)
{
}

void TNarrativeDlg::SetupWindow()
{
    platform::Dialog::SetupWindow();
    const char* record = m_record();
    if (!TextBox || !record)
        return;
    TextBox->SetFont(hKidFont30, true);
    // Its lines are the ones the window's narrative box shows.
    TextBox->SetWrapWidth(bmptxt::NarrWidth);
    TextBox->SetText(TextOf(record, m_narrative));
}

void TNarrativeDlg::Ok()
{
    char* record = m_record();
    if (TextBox && record)
        Store(record, m_narrative, TextBox->GetTextWithSoftBreaks(m_narrative.width - 1));
    platform::Dialog::Ok();
}

TModSelDlg::TModSelDlg(platform::Window* parent, const char* name, const ModSelKind& kind)
    : platform::Dialog(parent, name), SelList(GetListBox(kind.listId)),
      PhotoCheckBox(GetCheckBox(kind.photoId)), FeatureCheckBox(GetCheckBox(kind.featureId)),
      NarrativeCheckBox(GetCheckBox(kind.narrativeId)), m_kind(kind)
{
}

void TModSelDlg::SetupWindow()
{
    platform::Dialog::SetupWindow();
    ModPhoto = ModFeature = ModNarrative = 0;
    Selection = -1;
    if (!SelList)
        return;
    for (int i = 0; i < *m_kind.count; ++i)
        SelList->AddString(m_kind.line(i));
}

void TModSelDlg::OnControl(int id, int code)
{
    if (id == m_kind.listId && code == platform::LBN_SELCHANGE && SelList)
        Selection = SelList->GetSelIndex();
}

void TModSelDlg::Ok()
{
    if (Selection >= 0 && Selection < *m_kind.count)
        *m_kind.selection = static_cast<std::int16_t>(Selection);
    ModPhoto = PhotoCheckBox && PhotoCheckBox->IsChecked() ? 1 : 0;
    ModFeature = FeatureCheckBox && FeatureCheckBox->IsChecked() ? 1 : 0;
    ModNarrative = NarrativeCheckBox && NarrativeCheckBox->IsChecked() ? 1 : 0;
    platform::Dialog::Ok();
}
