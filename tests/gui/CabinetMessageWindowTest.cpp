#include "gui/support/EditorWindowTest.h"

// A cabinet file that is not taken is reported in a message box the guitarist can read: the box
// appears on the display over the editor, and the screenshot is the record of what it says.

namespace
{
juce::AlertWindow* findShowingAlert()
{
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            if (alert->isShowing())
                return alert;

    return nullptr;
}

class CabinetMessageWindow : public EditorWindowTest
{
};
} // namespace

TEST_F (CabinetMessageWindow, AFileThatIsNotThereIsReportedInAMessageBoxOverTheEditor)
{
    // The design size: the box opens at the centre of the display, which this window covers.
    openWindow (2000, 1348);
    const auto missing =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("no such cabinet.wav");
    ASSERT_FALSE (missing.exists());

    EXPECT_FALSE (EditorTestAccess::impulseResponseFiles (editor()).useChosenFile (missing));

    juce::AlertWindow* alert = nullptr;
    for (int waited = 0; waited < 10000 && alert == nullptr; waited += 50)
    {
        pump (50);
        alert = findShowingAlert();
    }
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), ImpulseResponseChooser::failureTitle);
    EXPECT_TRUE (editor().getScreenBounds().contains (alert->getScreenBounds()));
    pump (300);
    screenshot ("cabinet_file_not_loaded");

    juce::Component::SafePointer<juce::AlertWindow> watched (alert);
    alert->exitModalState (0);
    for (int waited = 0; waited < 5000 && watched != nullptr; waited += 50)
        pump (50);
    EXPECT_EQ (watched.getComponent(), nullptr);
}
