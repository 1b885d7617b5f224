// The frame window: start-up, the command table, menu switching, the record
// file commands, help and About.
#pragma once

#include "platform/Application.h"
#include "platform/Gdi.h"
#include "platform/Window.h"
#include "shell/RecordFileShare.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

// The shared fonts hKidFont30, hKidFont40, hKidFont20 and hKidFixed, made
// as start-up makes them; whoever makes them keeps them for the run.
using KidFonts = std::array<std::unique_ptr<platform::Font>, 4>;
KidFonts MakeKidFonts();

// The identification sheet's commands, which the portrait window's context
// menu gives to the frame.
constexpr int CM_PrintIdSheet = 1115;
constexpr int CM_SaveIdSheet = 1116;
// The growth chart's, from the growth window's context menu.
constexpr int CM_PrintGrowthChart = 1117;
constexpr int CM_SaveGrowthChart = 1118;
// What is due, from the immunization window's context menu.
constexpr int CM_PrintImmunizationsDue = 1119;
constexpr int CM_SaveImmunizationsDue = 1120;

class TKidFrame : public platform::MDIFrame {
public:
    TKidFrame(const char* title, const char* menuName);
    ~TKidFrame() override;

    std::string GetClassName() const override { return "TKidFrameWindow"; }
    std::string GetIconName() const override { return "ANURVELICO"; }
    void SetupWindow() override;
    void OnCommand(int id) override;
    // Read when no window is left: which record file is open.
    platform::Readable Describe() const override;

    // The child-window protocol.
    void SetMenu(const char* name, int pos);
    std::string GetMenuName() const;
    void ChildBirth();
    void ChildDeath();
    static int IsValid();
    int Children() const { return nChildren; }

    // The store operations that belong to the frame.
    int MakeEmptyKidInfo();
    void DeleteKidInfo();
    void ReleaseMemory();
    void LoadInitialData();
    void ReadNurvel();
    // True when the record file was written. When it was not, the store
    // goes back to what the file on disk holds and the windows show that;
    // when the write merged in another writer's changes, they show those.
    bool WriteNurvel();
    // Every window draws the store afresh.
    void ShowStoreEverywhere();
    void ReadSystem();
    bool WriteSystem();

    // Record files, welcome, help, About.
    void CMSetUpNewKid();
    void CMSelectKid();
    void CMWelcome();
    void Quit();
    void CMPrint();
    void CMReadme();
    void CM16Colors();
    void CM256Colors();
    void CMMainMenu();
    int CMUpKidInfo();
    void About();
    void CMHelpContents();
    void CMUsingHelp();
    void CMHelpPortrait();
    void CMHelpAddresses();
    void CMHelpImmunize();
    void CMHelpMedical();
    void CMHelpGrowth();
    void CMHelpAllergy();
    void CMHelpMarks();
    void CMHelpHistory();
    void CMHelpPrint();
    void CMHelpContact();
    void CMHelpSetupKid();

    // Opens a record file as "Select Another Kid" does after its file
    // dialog (the command line's FILE.kid).
    void OpenKidFile(const std::string& path);
    // A record file to open at start-up instead of the one the system file
    // names, in UTF-8; set before the frame is created.
    void SetStartFile(std::string path) { m_startFile = std::move(path); }

    // Whether the command table binds the command id.
    static bool HasCommand(int id);
    // Whether a record file has been chosen; when none has, the user is
    // told to begin or set up a new kid first.
    bool RequireKid();

    // Portraits and album (pictures/).
    void CMPortraitWin();
    void CMAlbumWin();
    void CMAddPortrait();
    void CMModPortrait();
    void CMDelPortrait();
    void InitPortWindow();
    void ShowSelectedPortrait();
    // Runs the album dialog; true when it ended with OK, SelPortrait then
    // naming the portrait chosen.
    bool RunAlbum();

    // Fingerprints, contacts, address list (pictures/).
    void CMPrintWin();
    void CMAddPrint();
    void CMModPrint();
    void CMDelPrint();
    void InitPrntWindow();
    void ShowSelectedPrint();
    void CMContactWin();
    void CMAddContact();
    void CMModContact();
    void CMDelContact();
    void InitCntcWindow();
    void ShowSelectedContact();
    void CMAddressWin();

    // Medical records (medical/).
    void CMImmunizeWin();
    void CMAddImmunize();
    void CMModImmunize();
    void CMDelImmunize();
    void ShowImmunizationWindow();
    void CMMedicalWin();
    void CMAddMedical();
    void CMModMedical();
    void CMDelMedical();
    void ShowMedicalTestWindow();
    void CMGrowthWin();
    void CMAddGrowth();
    void CMModGrowth();
    void CMDelGrowth();
    void ShowGrowthWindow();
    void CMHistory();
    void CMUpAllergy();
    void CMUpMarks();
    void CMUpHistory();

    // Printing (printing/). The printer identity is read once, at start-up:
    // IdPrinter reads it at once; IdPrinterAfterPaint once the first window
    // has painted, away from the message loop, and KnowPrinter, before a
    // print command uses it, waits for that (or reads it when no window has
    // painted yet).
    static void IdPrinter();
    static void IdPrinterAfterPaint();
    static void KnowPrinter();
    void CMPrintKidInfo();
    void CMPrintContacts();
    void CMPrintAllMedical();
    void CMPrintPortIndx();
    void CMPrintContIndx();
    void CMPrintPrntIndx();
    void CMPrintAllIndx();
    void CMPrintImmunize();
    void CMPrintMedical();
    void CMPrintGrowth();
    void CMPrintPortrait();
    // The identification sheet, printed (or saved as a PDF when there is
    // no printer), or saved as a PDF at once.
    void CMPrintIdSheet();
    void CMSaveIdSheet();
    // The growth chart, printed or saved as a PDF, as the sheet above.
    void CMPrintGrowthChart();
    void CMSaveGrowthChart();
    // What is due, printed or saved as a PDF, as the sheet above.
    void CMPrintImmunizationsDue();
    void CMSaveImmunizationsDue();
    void CMPrnSetup();
    // The reports: each draws on a printer's surface from ypos (0: the top
    // of a fresh page) and returns the y at which a following report of the
    // same document may start.
    static int PrintKidInfo(platform::Surface& hDC, int ypos);
    static int PrintPortrait(platform::Surface& hDC, int ypos);
    static int PrintIdSheet(platform::Surface& hDC, int ypos);
    static int PrintContacts(platform::Surface& hDC, int ypos);
    static int PrintImmunize(platform::Surface& hDC, int ypos);
    static int PrintMedical(platform::Surface& hDC, int ypos);
    static int PrintGrowth(platform::Surface& hDC, int ypos);
    static int PrintGrowthChart(platform::Surface& hDC, int ypos);
    static int PrintImmunizationsDue(platform::Surface& hDC, int ypos);
    static int PrintPortIndx(platform::Surface& hDC, int ypos);
    static int PrintContIndx(platform::Surface& hDC, int ypos);
    static int PrintPrntIndx(platform::Surface& hDC, int ypos);
    static int PrintAllIndx(platform::Surface& hDC, int ypos);

private:
    // Steps shared by selecting a record file and the examples: empty the
    // store and load FileName, with an empty personal record when none was
    // read; the system file is written only when writeSystem says so.
    void SwitchRecordFile(bool writeSystem);
    // The store read back from the record file and every window redrawn.
    void ShowKeptStore();
    void ShowLastPortrait();
    // Whether a path fits FileName; when it does not, the user is told.
    bool FitsFileName(const std::string& path);
    // Makes an existing record file the one chosen and loads it: only one
    // that opens, else the file chosen before stays with its store (the
    // user has been told). True when chosen.
    bool ChooseRecordFile(const std::string& path, bool writeSystem);
    bool TakeStartFile();
    void Help(int commandId);

    int nChildren = 0;
    static int isValid;
    std::string m_menuName = "MainMenu";
    std::string m_startFile;
    KidFonts m_fonts;
    RecordFileShare m_share{*this};
};

// The frame, for the kinds' code (nullptr before it exists).
TKidFrame* Frame();

class TKidApp : public platform::Application {
public:
    TKidApp(const char* name, int& argc, char** argv) : platform::Application(name, argc, argv) {}
    void InitMainWindow() override;

    // The record file the frame opens at start-up: the command line's path,
    // in the file system's UTF-8.
    void OpenOnStart(std::string path) { m_startFile = std::move(path); }

private:
    std::string m_startFile;
};
