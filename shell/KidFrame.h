// The frame window: start-up, the command table, menu switching, the record
// file commands, help and About.
#pragma once

#include "platform/Application.h"
#include "platform/Gdi.h"
#include "platform/Window.h"

#include <memory>
#include <string>

class TKidFrame : public platform::MDIFrame {
public:
    TKidFrame(const char* title, const char* menuName);
    ~TKidFrame() override;

    std::string GetClassName() const override { return "TKidFrameWindow"; }
    std::string GetIconName() const override { return "ANURVELICO"; }
    void SetupWindow() override;
    void OnCommand(int id) override;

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
    void WriteNurvel();
    void ReadSystem();
    void WriteSystem();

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

    // Portraits and album (pictures/).
    void CMPortraitWin();
    void CMAlbumWin();
    void CMAddPortrait();
    void CMModPortrait();
    void CMDelPortrait();
    void InitPortWindow();
    void ShowSelectedPortrait();

    // Fingerprints, contacts, address list (pictures/).
    void CMPrintWin();
    void CMAddPrint();
    void CMModPrint();
    void CMDelPrint();
    void CMContactWin();
    void CMAddContact();
    void CMModContact();
    void CMDelContact();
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

    // Printing (printing/).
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
    void CMPrnSetup();

private:
    int nChildren = 0;
    static int isValid;
    std::string m_menuName = "MainMenu";
    std::unique_ptr<platform::Font> m_fonts[4];
};

// The frame, for the kinds' code (nullptr before it exists).
TKidFrame* Frame();

class TKidApp : public platform::Application {
public:
    TKidApp(const char* name, int& argc, char** argv) : platform::Application(name, argc, argv) {}
    void InitMainWindow() override;
};
