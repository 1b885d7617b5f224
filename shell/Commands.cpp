// The frame's command table and its help commands.
#include "shell/KidFrame.h"

#include "platform/Help.h"
#include "store/RecordFile.h"

namespace {

// Turns a command number into a call on the frame. OnCommand looks the number up in one constant
// table, holds back commands that change records unless two checks pass, and calls the handler
// through Run, which wraps a member function as a plain function so that all rows share one
// pointer type. The help commands take a second step: their handlers pass their own number to
// Help, which finds the topic in a second table. Both tables are constant, so the only state
// involved is the frame's own.
template <auto Handler>
void Run(TKidFrame& frame)
{
    (frame.*Handler)();
}

struct Command {
    int id;
    void (*handler)(TKidFrame&);
    // Changes a record, which needs a record file to be written to.
    bool changes = false;
};

// Names the flag in the rows below. A row without it gets false, so a new command that alters a
// record must say so here, or OnCommand runs it without the checks.
constexpr bool kChanges = true;

// 24338, "Close All Windows", is answered by the platform's frame itself.
constexpr Command kCommands[] = {
    {100, Run<&TKidFrame::CMSetUpNewKid>},
    {101, Run<&TKidFrame::CMSelectKid>},
    {102, Run<&TKidFrame::CMWelcome>},
    {103, Run<&TKidFrame::Quit>},
    {104, Run<&TKidFrame::CMPrint>},
    {106, Run<&TKidFrame::CMReadme>},
    {108, Run<&TKidFrame::CM16Colors>},
    {109, Run<&TKidFrame::CM256Colors>},
    {111, Run<&TKidFrame::CMPortraitWin>},
    {112, Run<&TKidFrame::CMAlbumWin>},
    {113, Run<&TKidFrame::CMAddressWin>},
    {114, Run<&TKidFrame::CMContactWin>},
    {120, Run<&TKidFrame::CMImmunizeWin>},
    {121, Run<&TKidFrame::CMAddImmunize>, kChanges},
    {122, Run<&TKidFrame::CMModImmunize>, kChanges},
    {123, Run<&TKidFrame::CMDelImmunize>, kChanges},
    {124, Run<&TKidFrame::CMMedicalWin>},
    {125, Run<&TKidFrame::CMAddMedical>, kChanges},
    {126, Run<&TKidFrame::CMModMedical>, kChanges},
    {127, Run<&TKidFrame::CMDelMedical>, kChanges},
    {128, Run<&TKidFrame::CMGrowthWin>},
    {129, Run<&TKidFrame::CMAddGrowth>, kChanges},
    {130, Run<&TKidFrame::CMModGrowth>, kChanges},
    {131, Run<&TKidFrame::CMDelGrowth>, kChanges},
    {132, Run<&TKidFrame::CMHistory>},
    {140, Run<&TKidFrame::CMPrintWin>},
    {141, Run<&TKidFrame::CMAddPrint>, kChanges},
    {142, Run<&TKidFrame::CMModPrint>, kChanges},
    {143, Run<&TKidFrame::CMDelPrint>, kChanges},
    {145, Run<&TKidFrame::CMAddContact>, kChanges},
    {146, Run<&TKidFrame::CMModContact>, kChanges},
    {147, Run<&TKidFrame::CMDelContact>, kChanges},
    {150, Run<&TKidFrame::CMUpKidInfo>, kChanges},
    {152, Run<&TKidFrame::CMAddPortrait>, kChanges},
    {153, Run<&TKidFrame::CMModPortrait>, kChanges},
    {154, Run<&TKidFrame::CMDelPortrait>, kChanges},
    {162, Run<&TKidFrame::CMUpAllergy>, kChanges},
    {163, Run<&TKidFrame::CMUpMarks>, kChanges},
    {164, Run<&TKidFrame::CMUpHistory>, kChanges},
    {165, Run<&TKidFrame::CMMainMenu>},
    {170, Run<&TKidFrame::CMHelpContents>},
    {171, Run<&TKidFrame::CMUsingHelp>},
    {172, Run<&TKidFrame::CMHelpPortrait>},
    {173, Run<&TKidFrame::CMHelpAddresses>},
    {174, Run<&TKidFrame::CMHelpImmunize>},
    {175, Run<&TKidFrame::CMHelpMedical>},
    {176, Run<&TKidFrame::CMHelpGrowth>},
    {177, Run<&TKidFrame::CMHelpAllergy>},
    {178, Run<&TKidFrame::CMHelpMarks>},
    {179, Run<&TKidFrame::CMHelpHistory>},
    {180, Run<&TKidFrame::CMHelpPrint>},
    {181, Run<&TKidFrame::CMHelpContact>},
    {182, Run<&TKidFrame::CMHelpSetupKid>},
    {188, Run<&TKidFrame::About>},
    {1100, Run<&TKidFrame::CMPrintKidInfo>},
    {1101, Run<&TKidFrame::CMPrintContacts>},
    {1102, Run<&TKidFrame::CMPrintAllMedical>},
    {1103, Run<&TKidFrame::CMPrintPortIndx>},
    {1104, Run<&TKidFrame::CMPrintContIndx>},
    {1105, Run<&TKidFrame::CMPrintPrntIndx>},
    {1106, Run<&TKidFrame::CMPrintAllIndx>},
    {1107, Run<&TKidFrame::CMPrintImmunize>},
    {1108, Run<&TKidFrame::CMPrintMedical>},
    {1109, Run<&TKidFrame::CMPrintGrowth>},
    {1114, Run<&TKidFrame::CMPrintPortrait>},
    {CM_PrintIdSheet, Run<&TKidFrame::CMPrintIdSheet>},
    {CM_SaveIdSheet, Run<&TKidFrame::CMSaveIdSheet>},
    {CM_PrintGrowthChart, Run<&TKidFrame::CMPrintGrowthChart>},
    {CM_SaveGrowthChart, Run<&TKidFrame::CMSaveGrowthChart>},
    {CM_PrintImmunizationsDue, Run<&TKidFrame::CMPrintImmunizationsDue>},
    {CM_SaveImmunizationsDue, Run<&TKidFrame::CMSaveImmunizationsDue>},
    {1123, Run<&TKidFrame::CMPrnSetup>},
};

// Searches from the top and returns the first match, so a second row with the same number would
// never be reached. The pointer leads into the constant table and stays valid; it is null for an
// unknown number.
const Command* FindCommand(int id)
{
    for (const Command& command : kCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

// What WinHelp is asked for when a command number comes in. The context is a topic number for
// HELP_CONTEXT; the rows with another request hold 0.
struct HelpCommand {
    int id;
    unsigned command;
    unsigned long context;
};

// Each number here also has a row in kCommands, whose handler passes the same number to Help. A
// new topic therefore needs a row in both tables and a handler between them.
constexpr HelpCommand kHelpCommands[] = {
    {106, platform::HELP_CONTEXT, 119},   {170, platform::HELP_INDEX, 0},
    {171, platform::HELP_HELPONHELP, 0},  {172, platform::HELP_CONTEXT, 131},
    {173, platform::HELP_CONTEXT, 170},   {174, platform::HELP_CONTEXT, 141},
    {175, platform::HELP_CONTEXT, 151},   {176, platform::HELP_CONTEXT, 161},
    {177, platform::HELP_CONTEXT, 110},   {178, platform::HELP_CONTEXT, 111},
    {179, platform::HELP_CONTEXT, 112},   {180, platform::HELP_CONTEXT, 121},
    {181, platform::HELP_CONTEXT, 171},   {182, platform::HELP_CONTEXT, 101},
};

}  // namespace

// The checks run from left to right and stop at the first refusal: AllowChange is asked only for a
// changing command, and only after RequireKid has agreed. So 120 runs at once, 121 only after
// both, and a number outside the table does nothing.
void TKidFrame::OnCommand(int id)
{
    const Command* command = FindCommand(id);
    if (!command || (command->changes && (!RequireKid() || !m_share.AllowChange())))
        return;
    command->handler(*this);
}

// Tells whether the table knows the number, not whether the command would run now: 121 gives true
// even while OnCommand would refuse it. Using the same lookup keeps the two in step.
bool TKidFrame::HasCommand(int id) { return FindCommand(id) != nullptr; }

// A number without a row opens nothing. The numbers in the table are distinct, so at most one
// WinHelp call is made although the loop runs to the end. For 172 it asks for context 131.
void TKidFrame::Help(int commandId)
{
    for (const HelpCommand& help : kHelpCommands)
        if (help.id == commandId)
            platform::WinHelp(this, HelpFile, help.command, help.context);
}

// These handlers differ only in the number they pass, which must equal their own number in
// kCommands; another one would open a different topic or none.
void TKidFrame::CMReadme() { Help(106); }
void TKidFrame::CMHelpContents() { Help(170); }
void TKidFrame::CMUsingHelp() { Help(171); }
void TKidFrame::CMHelpPortrait() { Help(172); }
void TKidFrame::CMHelpAddresses() { Help(173); }
void TKidFrame::CMHelpImmunize() { Help(174); }
void TKidFrame::CMHelpMedical() { Help(175); }
void TKidFrame::CMHelpGrowth() { Help(176); }
void TKidFrame::CMHelpAllergy() { Help(177); }
void TKidFrame::CMHelpMarks() { Help(178); }
void TKidFrame::CMHelpHistory() { Help(179); }
void TKidFrame::CMHelpPrint() { Help(180); }
void TKidFrame::CMHelpContact() { Help(181); }
void TKidFrame::CMHelpSetupKid() { Help(182); }
