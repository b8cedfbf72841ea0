#pragma once

#include "app/UAbout.h"
#include "app/UBrevanteFirmWare.h"
#include "app/USoftOptions.h"
#include "params/UParGen.h"
#include "project/UNew_Project.h"
#include "project/UOpenConf.h"
#include "s7/US7_Protocol_Set_Access.h"
#include "snmp/USNMP_Trap_Access.h"
#include "update/UBoot.h"

#include <QString>

struct Shell;

// Every window of the configurator, created once in the order the program
// needs them: the main window first (its start-up builds the texts, settings
// and active configuration the others read while they are created), then
// about, new configuration, open configuration, software options, general
// parameters, device update, S7comm access list and SNMP access list. The
// dialogs are children of the main window and live until the program ends;
// each builds its controls when it is first shown or used (LazyDialog), so
// the start costs the main window only.
//
// main() holds one Dialogs; tests that drive the main window make their own.
class Dialogs
{
public:
    Dialogs(Shell &shell, const QString &exeDir);
    Dialogs(const Dialogs &) = delete;
    Dialogs &operator=(const Dialogs &) = delete;

    // Members are constructed in declaration order, which is the creation
    // order above.
    TFBrevanteFirmWare FBrevanteFirmWare;
    TFAbout FAbout;
    TFNew_Project FNew_Project;
    TFOpenConf FOpenConf;
    TFSoftOptions FSoftOptions;
    TFParGen FParGen;
    TFBoot FBoot;
    TFS7_Protocol_Set_Access FS7_Protocol_Set_Access;
    TFSNMP_Trap_Access FSNMP_Trap_Access;
};

// Re-texts every top-level window after TextTable changed: each receives a
// QEvent::LanguageChange, on which it runs its Set_Lang. Windows need not be
// known one by one, so a dialog added later is re-texted as well.
void retextAllWindows();
