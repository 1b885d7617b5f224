#include "pictures/RecordDialogs.h"

#include "pictures/BmpTxtWindow.h"
#include "shell/Registry.h"
#include "store/Store.h"

namespace {

// The kind's lines, the selected record's highlighted (none without one):
// the line highlighted is the record that OK acts on.
void FillList(platform::ListBox* list, const PictureKind& kind)
{
    if (!list)
        return;
    for (int i = 0; i < *kind.count; ++i)
        list->AddString(pictures::ListLine(kind, i));
    list->SetSelIndex(*kind.selection);
}

}  // namespace

TRecordFieldsDlg::TRecordFieldsDlg(platform::Window* parent, const char* name, const PictureKind& kind)
    : platform::Dialog(parent, name), m_kind(kind)
{
    for (const FieldBinding& binding : m_kind.descriptionFields)
        BindEdit(binding.id, binding.field.width);
}

void TRecordFieldsDlg::SetupWindow()
{
    platform::Dialog::SetupWindow();
    const char* record = pictures::SelectedRecord(m_kind);
    if (!record)
        return;
    for (const FieldBinding& binding : m_kind.descriptionFields)
        if (platform::Edit* edit = GetEdit(binding.id))
            edit->SetText(TextOf(record, binding.field));
}

void TRecordFieldsDlg::Ok()
{
    if (char* record = pictures::SelectedRecord(m_kind)) {
        for (const FieldBinding& binding : m_kind.descriptionFields)
            if (const platform::Edit* edit = GetEdit(binding.id))
                StoreText(record, binding.field, edit->GetText(binding.field.width - 1));
    }
    platform::Dialog::Ok();
}

TNarrativeDlg::TNarrativeDlg(platform::Window* parent, const char* name, const PictureKind& kind)
    : platform::Dialog(parent, name), TextBox(BindEdit(kind.narrativeEdit.id, kind.narrativeEdit.field.width)),
      m_kind(kind)
{
}

void TNarrativeDlg::SetupWindow()
{
    platform::Dialog::SetupWindow();
    const char* record = pictures::SelectedRecord(m_kind);
    if (!TextBox || !record)
        return;
    TextBox->SetFont(hKidFont30, true);
    // Its lines are the ones the window's narrative box shows.
    TextBox->SetWrapWidth(bmptxt::NarrWidth);
    TextBox->SetText(TextOf(record, m_kind.narrativeEdit.field));
    ShowCharactersLeft();
}

void TNarrativeDlg::OnControl(int id, int code)
{
    if (id == m_kind.narrativeEdit.id && code == platform::EN_CHANGE)
        ShowCharactersLeft();
}

void TNarrativeDlg::ShowCharactersLeft()
{
    platform::Control* line = GetControl(CharsLeftId);
    if (!line || !TextBox)
        return;
    const std::size_t left = TextBox->CharactersLeft();
    const std::string said = std::to_string(left) + (left == 1 ? " character left" : " characters left");
    line->SetText(said);
    // The count is said, once, as it comes down to 10 or fewer (a wrap
    // takes three at a time) and at 0: a change of the typed-into box's
    // description is what a screen reader speaks of a field that keeps the
    // focus. Above 10 the box says its limit again.
    if (left == 0 || (left <= 10 && m_leftBefore > 10))
        TextBox->Describe(said);
    else if (left > 10)
        TextBox->Describe({});
    m_leftBefore = left;
}

void TNarrativeDlg::Ok()
{
    char* record = pictures::SelectedRecord(m_kind);
    const RecordText& field = m_kind.narrativeEdit.field;
    if (TextBox && record)
        StoreText(record, field, TextBox->GetTextWithSoftBreaks(field.width - 1));
    platform::Dialog::Ok();
}

TPictureSelDlg::TPictureSelDlg(platform::Window* parent, const char* name, const PictureKind& kind)
    : platform::Dialog(parent, name), SelList(GetListBox(kind.selectionList)), m_kind(kind)
{
}

void TPictureSelDlg::SetupWindow()
{
    platform::Dialog::SetupWindow();
    m_selectedBefore = *m_kind.selection;
    FillList(SelList, m_kind);
}

// A click takes effect at once; Cancel takes it back, or the window would
// show the clicked record's texts around the picture of the one before.
void TPictureSelDlg::Cancel()
{
    *m_kind.selection = m_selectedBefore;
    platform::Dialog::Cancel();
}

void TPictureSelDlg::OnControl(int id, int code)
{
    if (id == m_kind.selectionList && code == platform::LBN_SELCHANGE)
        IDDSelList();
}

void TPictureSelDlg::IDDSelList()
{
    const int index = SelList ? SelList->GetSelIndex() : -1;
    if (index >= 0 && index < *m_kind.count)
        *m_kind.selection = static_cast<std::int16_t>(index);
}

TModSelDlg::TModSelDlg(platform::Window* parent, const char* name, const PictureKind& kind)
    : platform::Dialog(parent, name), SelList(GetListBox(kind.changeControls.list)),
      PhotoCheckBox(GetCheckBox(kind.changeControls.photo)),
      FeatureCheckBox(GetCheckBox(kind.changeControls.feature)),
      NarrativeCheckBox(GetCheckBox(kind.changeControls.narrative)), m_kind(kind)
{
}

void TModSelDlg::SetupWindow()
{
    platform::Dialog::SetupWindow();
    ModPhoto = ModFeature = ModNarrative = 0;
    Selection = *m_kind.selection;
    FillList(SelList, m_kind);
}

void TModSelDlg::OnControl(int id, int code)
{
    if (id == m_kind.changeControls.list && code == platform::LBN_SELCHANGE && SelList)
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
