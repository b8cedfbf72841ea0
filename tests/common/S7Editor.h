#pragma once

#include "AccessEditors.h"

#include "grid/GridView.h"
#include "s7/US7_Protocol_Set_Access.h"

#include <memory>

// The S7comm editor over a fresh executable folder, for the tests that meet
// it as a user does.
struct S7EditorProgram : EditorProgram
{
    std::unique_ptr<TFS7_Protocol_Set_Access> dialog;

    S7EditorProgram() { dialog = std::make_unique<TFS7_Protocol_Set_Access>(shell); }

    // Opens the dialog as the main window does, without its event loop.
    void open()
    {
        QVERIFY(dialog->FormShow());
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    }
    GridView *read() const { return dialog->ACG_S7_Read; }
    GridView *write() const { return dialog->ACG_S7_Write; }
};
