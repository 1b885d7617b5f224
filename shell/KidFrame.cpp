#include "shell/KidFrame.h"

#include "platform/Dialog.h"
#include "platform/File.h"
#include "platform/FileDialog.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/Win1252.h"
#include "shell/ChildWindow.h"
#include "shell/KidInfoUpdtDlg.h"
#include "shell/Registry.h"
#include "shell/WelcomeWindow.h"
#include "store/Merge.h"
#include "store/RecordFile.h"
#include "store/Store.h"

#include <cstring>
#include <optional>
#include <vector>

int TKidFrame::isValid = 0;

namespace {

TKidFrame* theFrame = nullptr;

constexpr char kNoFile[] = "NONE";

bool NoFileChosen() { return std::strcmp(FileName, kNoFile) == 0; }

// The messages about a kind belong to its window while it is open.
const platform::Window* KindMessageOwner(RecordKind kind)
{
    const void* entry = nullptr;
    switch (kind) {
    case RecordKind::Portrait: entry = PPortWin; break;
    case RecordKind::Print: entry = PPrntWin; break;
    case RecordKind::Contact: entry = PCntcWin; break;
    case RecordKind::Immunization: entry = PImmWin; break;
    case RecordKind::MedicalTest: entry = PMedWin; break;
    case RecordKind::GrowthRecord: entry = PGrowthWin; break;
    case RecordKind::Personal: break;
    }
    if (const platform::Window* window = RegisteredWindow(entry))
        return window;
    return Frame();
}

// The "*.kid" filter of the file dialogs shows no other files: a new file
// is given that extension when its name was typed without it.
std::string WithKidExtension(std::string path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    const bool hasKid = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                        && path.size() - dot == 4 && (path[dot + 1] | 0x20) == 'k'
                        && (path[dot + 2] | 0x20) == 'i' && (path[dot + 3] | 0x20) == 'd';
    return hasKid ? path : path + ".kid";
}

}  // namespace

TKidFrame* Frame() { return theFrame; }

void TKidApp::InitMainWindow()
{
    auto frame = std::make_unique<TKidFrame>("Nurvel", "MainMenu");
    frame->SetStartFile(m_startFile);
    SetMainWindow(std::move(frame));
}

TKidFrame::TKidFrame(const char* title, const char* menuName)
    : platform::MDIFrame(title, menuName), m_menuName(menuName)
{
    SetAttributes(0, 0, 640, 480, true);
    isValid = 1;
    theFrame = this;
    SetMessageOwner(&KindMessageOwner);
}

// The children still open are destroyed by the platform after this; they
// find the frame no longer valid and leave it alone.
TKidFrame::~TKidFrame()
{
    isValid = 0;
    platform::WinHelp(this, HelpFile, platform::HELP_QUIT, 0);
    SetMessageOwner(nullptr);
    hKidFont30 = hKidFont40 = hKidFont20 = hKidFixed = nullptr;
    theFrame = nullptr;
}

KidFonts MakeKidFonts()
{
    struct FontChange {
        platform::StockFont stock;
        int height;  // 0 keeps the stock font's
        const platform::Font** global;
    };
    const FontChange changes[] = {
        {platform::StockFont::AnsiVar, 30, &hKidFont30},
        {platform::StockFont::AnsiVar, 40, &hKidFont40},
        {platform::StockFont::AnsiVar, 20, &hKidFont20},
        {platform::StockFont::AnsiFixed, 0, &hKidFixed},
    };
    KidFonts fonts;
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        platform::LogFont description = platform::GetStockLogFont(changes[i].stock);
        if (changes[i].height)
            description.height = changes[i].height;
        description.weight = platform::FW_BOLD;
        fonts[i] = std::make_unique<platform::Font>(description);
        *changes[i].global = fonts[i].get();
    }
    return fonts;
}

void TKidFrame::SetupWindow()
{
    platform::MDIFrame::SetupWindow();
    m_fonts = MakeKidFonts();

    PPortWin = nullptr;
    PPrntWin = nullptr;
    PCntcWin = nullptr;
    PContWin = nullptr;
    PImmWin = nullptr;
    PMedWin = nullptr;
    PGrowthWin = nullptr;
    PHistWin = nullptr;
    PWelcomeWin = nullptr;
    // A fresh program has an empty store; emptying it also covers a frame
    // made again in the same run.
    ::EmptyStore();
    IdPrinterAfterPaint();

    std::strcpy(FileName, kNoFile);
    ReadSystem();
    // A refused command-line path leaves FileName as the system file set it;
    // start as without it. A record file that no longer opens is not chosen,
    // or the next change would overwrite it with an empty store.
    const bool started = !m_startFile.empty() && TakeStartFile();
    // Cancel is final: the system file naming the start file too does not
    // bring the question back.
    const bool refused = !started && !m_startFile.empty()
                         && platform::Utf8ToWin1252(m_startFile) == std::optional<std::string>(FileName);
    if (!started
        && (refused || NoFileChosen() || !::RecordFileOpens(FileName) || !m_share.Claim(FileName))) {
        std::strcpy(FileName, kNoFile);
        CMWelcome();
    } else if (!started) {
        LoadInitialData();
        ShowLastPortrait();
        m_share.Follow(true);
    }
    if (!KidInfo)
        MakeEmptyKidInfo();
}

void TKidFrame::SetMenu(const char* name, int pos)
{
    m_menuName = name;
    SetMenuBar(name, pos);
}

std::string TKidFrame::GetMenuName() const { return m_menuName.empty() ? "?" : m_menuName; }

void TKidFrame::ChildBirth() { ++nChildren; }

void TKidFrame::ChildDeath()
{
    if (--nChildren == 0)
        SetMenu("MainMenu", 0);
}

int TKidFrame::IsValid() { return isValid; }

// The store's own operations; the scope qualifier keeps these from calling
// themselves.
int TKidFrame::MakeEmptyKidInfo() { return ::MakeEmptyKidInfo(); }
void TKidFrame::DeleteKidInfo() { ::DeleteKidInfo(); }
void TKidFrame::LoadInitialData() { ::LoadInitialData(); }
void TKidFrame::ReadNurvel() { ::ReadNurvel(); }
bool TKidFrame::WriteNurvel()
{
    const StoreImage before = CurrentStore();
    if (::WriteNurvel()) {
        // The write merged in what another Nurvel changed.
        if (!SameContent(before, CurrentStore()))
            ShowStoreEverywhere();
        return true;
    }
    ShowKeptStore();
    return false;
}

void TKidFrame::ShowKeptStore()
{
    const Chosen chosen = WhatIsChosen();
    ::ReadBackRecordFile();
    FollowChosen(chosen);
    ShowStoreEverywhere();
}

void TKidFrame::ShowStoreEverywhere()
{
    for (platform::Window* child : MDIFrame::Children())
        if (auto* window = dynamic_cast<TKidChildWindow*>(child))
            window->ShowStore();
}
void TKidFrame::ReadSystem() { ::ReadSystem(); }
bool TKidFrame::WriteSystem() { return ::WriteSystem(); }

void TKidFrame::ReleaseMemory()
{
    CloseRegistered(PPortWin);
    CloseRegistered(PPrntWin);
    CloseRegistered(PCntcWin);
    CloseRegistered(PMedWin);
    CloseRegistered(PGrowthWin);
    CloseRegistered(PContWin);
    CloseRegistered(PImmWin);
    CloseRegistered(PHistWin);
    CloseRegistered(PWelcomeWin);
    ::EmptyStore();
}

// A path that no record file name can hold is told of like one that is
// too long; start-up then goes on as without it.
bool TKidFrame::TakeStartFile()
{
    const std::optional<std::string> path = platform::Utf8ToWin1252(m_startFile);
    if (!path) {
        platform::MessageBox(this,
                             "Nurvel can keep only names made of Western European characters. "
                             "Please choose or rename the file.",
                             "File Name", platform::MB_OK);
        return false;
    }
    return ChooseRecordFile(*path, true);
}

bool TKidFrame::FitsFileName(const std::string& path)
{
    if (path.size() < sizeof FileName)
        return true;
    platform::MessageBox(this, "Choose a path of at most 79 characters.", "File Name Too Long",
                         platform::MB_OK);
    return false;
}

bool TKidFrame::ChooseRecordFile(const std::string& path, bool writeSystem)
{
    // Only the family's own files are locked; the examples are never written.
    if (!FitsFileName(path) || !::RecordFileOpens(path) || (writeSystem && !m_share.Claim(path)))
        return false;
    std::strcpy(FileName, path.c_str());
    SwitchRecordFile(writeSystem);
    return true;
}

void TKidFrame::ShowLastPortrait()
{
    if (NumPortrait > 0) {
        SelPortrait = static_cast<std::int16_t>(NumPortrait - 1);
        ShowSelectedPortrait();
    }
}

void TKidFrame::SwitchRecordFile(bool writeSystem)
{
    ReleaseMemory();
    LoadInitialData();
    if (!KidInfo)
        MakeEmptyKidInfo();
    if (writeSystem)
        WriteSystem();
    ShowLastPortrait();
    m_share.Follow(writeSystem);
}

platform::Readable TKidFrame::Describe() const
{
    platform::Readable readable;
    readable.Heading(Title());
    readable.Text(NoFileChosen() ? std::string("No record file chosen") : "Record file " + std::string(FileName));
    return readable;
}

void TKidFrame::CMSetUpNewKid()
{
    std::string path;
    if (platform::RunFileDialog(this, platform::FileDialogKind::Save, "*.kid",
                                "Enter New Nurvel File Name", path) != platform::IDOK)
        return;
    const std::string typed = path;
    path = WithKidExtension(path);
    // The file dialog asked before replacing the name typed, not this one.
    if (path != typed && platform::FileExists(path)
        && platform::MessageBox(this, path + " already exists.\n\nReplace it?", "Enter New Nurvel File Name",
                                platform::MB_YESNO | platform::MB_ICONEXCLAMATION) != platform::IDYES)
        return;
    if (!FitsFileName(path) || !m_share.Claim(path))
        return;
    std::strcpy(FileName, path.c_str());
    ReleaseMemory();
    m_share.Follow(true);
    if (!MakeEmptyKidInfo())
        return;
    if (CMUpKidInfo())
        WriteSystem();
    CMAddPortrait();
}

void TKidFrame::CMSelectKid()
{
    std::string path;
    if (platform::RunFileDialog(this, platform::FileDialogKind::Open, "*.kid", "Select Nurvel File",
                                path) != platform::IDOK)
        return;
    OpenKidFile(path);
}

void TKidFrame::OpenKidFile(const std::string& path)
{
    ChooseRecordFile(path, true);
}

void TKidFrame::CM16Colors()
{
    ChooseRecordFile("ex16clr.kid", false);
}

void TKidFrame::CM256Colors()
{
    ChooseRecordFile("ex256clr.kid", false);
}

void TKidFrame::CMWelcome()
{
    if (!PWelcomeWin) {
        PWelcomeWin = new TWelcomeWindow(this);
        if (!PWelcomeWin->Create()) {
            delete PWelcomeWin;
            return;
        }
    }
    PWelcomeWin->ShowMaximized();
}

bool TKidFrame::RequireKid()
{
    if (!NoFileChosen())
        return true;
    platform::MessageBox(this, "You Must 'Begin' or 'Setup New Kid'", "No Kid Selected",
                         platform::MB_OK);
    return false;
}

void TKidFrame::CMMainMenu()
{
    if (RequireKid())
        CloseRegistered(PWelcomeWin);
}

int TKidFrame::CMUpKidInfo()
{
    // Only a failed allocation at start-up leaves no personal record.
    if (!KidInfo && !MakeEmptyKidInfo())
        return 0;
    if (!PUpKidDlg)
        PUpKidDlg = new TKidInfoUpdtDlg(this, "KidInfo");
    if (platform::ExecDialog(PUpKidDlg) != platform::IDOK)
        return 0;
    // The windows show the name, and the growth chart reads the birth date
    // and sex: each is drawn again from the changed record.
    for (platform::Window* child : MDIFrame::Children())
        child->Invalidate(true);
    // The new-record-file command names the file in the system file only
    // when it was written.
    return WriteNurvel() ? 1 : 0;
}

void TKidFrame::Quit() { platform::PostQuitMessage(0); }

void TKidFrame::CMPrint() {}

void TKidFrame::About() { platform::ExecDialog(new platform::Dialog(this, "AboutDialog")); }

void TKidFrame::CMAlbumWin()
{
    if (NumPortrait == 0) {
        platform::MessageBox(this, "Use 'Updates' To Add Portrait", "No Portraits Found",
                             platform::MB_OK);
        return;
    }
    if (RunAlbum())
        ShowSelectedPortrait();
}
