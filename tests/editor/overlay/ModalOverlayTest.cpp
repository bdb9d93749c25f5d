/*
 * Checks the dialogs laid over the editor, one asking for confirmation and one for a name. The
 * show functions add an overlay to a parent component and return it; a button, a key or a finish
 * call answers through the callback and removes the overlay, while close() and the loss of the
 * parent remove it without an answer. The fixture collects the answers, so each test can tell an
 * answered dialog from a closed one. Pointers that must outlast an overlay are safe pointers,
 * which turn null when it is deleted.
 */
#include "editor/overlay/ModalOverlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{
// Looks at direct children only and returns the first of the wanted type, or null if there is
// none.
template <typename ComponentType>
ComponentType* findChild (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* found = dynamic_cast<ComponentType*> (child))
            return found;
    return nullptr;
}

// Matches the exact button text, so the tests tell the two buttons apart by their captions and not
// by child order.
juce::TextButton* findButton (juce::Component& overlay, const juce::String& text)
{
    for (auto* child : overlay.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child);
            button != nullptr && button->getButtonText() == text)
            return button;
    return nullptr;
}

int countOverlays (juce::Component& parent)
{
    int count = 0;
    for (auto* child : parent.getChildren())
        count += dynamic_cast<ModalOverlay*> (child) != nullptr ? 1 : 0;
    return count;
}

// The panel: the overlay's first child.
juce::Rectangle<int> panelBounds (juce::Component& overlay)
{
    return overlay.getChildComponent (0)->getBounds();
}

class ModalOverlayTest : public ::testing::Test
{
protected:
    // The geometry tests count on this size: 674 is the height that centres a panel of 160 at (674
    // - 160) / 2 = 257.
    void SetUp() override { editor.setSize (1000, 674); }

    // The returned pointer is valid only until the overlay is answered or closed, after which the
    // overlay no longer exists.
    ModalOverlay* openConfirm (const juce::String& okText = "Remove", const juce::String& cancelText = "Cancel")
    {
        return showConfirmOverlay (&editor,
                                   "Remove Preset",
                                   "Are you sure?",
                                   okText,
                                   cancelText,
                                   [this] (bool accepted) { confirmAnswers.push_back (accepted); });
    }

    // Records the acceptance together with the text, because a refusal hands over the text as
    // well.
    ModalOverlay* openTextEntry (const juce::String& initialText = "My Tone")
    {
        return showTextInputOverlay (&editor,
                                     "Save Preset",
                                     initialText,
                                     [this] (bool accepted, const juce::String& text)
                                     { textAnswers.emplace_back (accepted, text); });
    }

    juce::Component editor;
    std::vector<bool> confirmAnswers;
    std::vector<std::pair<bool, juce::String>> textAnswers;
};

TEST_F (ModalOverlayTest, CoversTheEditorAsItsLastChildAndFollowsItsSize)
{
    // A sibling added first makes the check for the last child meaningful: the overlay has to lie
    // in front of it.
    juce::Component control;
    editor.addAndMakeVisible (control);
    juce::Component::SafePointer<ModalOverlay> overlay = openConfirm();

    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getParentComponent(), &editor);
    EXPECT_EQ (editor.getChildComponent (editor.getNumChildComponents() - 1), overlay.getComponent());
    EXPECT_EQ (overlay->getBounds(), editor.getLocalBounds());
    EXPECT_FALSE (overlay->isOpaque());

    // An enlarged window must not leave part of the editor clickable beside the dialog.
    editor.setSize (2000, 1348);
    EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (0, 0, 2000, 1348));
    // The panel keeps its size and is centred again: (2000 - 520) / 2 = 740 and (1348 - 160) / 2 =
    // 594.
    EXPECT_EQ (panelBounds (*overlay), juce::Rectangle<int> (740, 594, 520, 160));
    overlay->close();
}

// One window width with the expected rectangles, all in the overlay's coordinates, which equal the
// editor's because the overlay covers it from the origin.
struct PanelCase
{
    int width;
    bool confirmation;
    juce::Rectangle<int> panel;
    juce::Rectangle<int> ok;
    juce::Rectangle<int> cancel;
};

TEST_F (ModalOverlayTest, PanelGeometry)
{
    // At width 560 the panel keeps 40 free on each side, so it is 560 - 80 = 480 wide; at 600 the
    // same rule gives the full 520. The buttons are inset by 16 and split the rest around a gap of
    // 8: (480 - 32 - 8) / 2 = 220.
    const PanelCase cases[] = {
        // The panel is 520 wide until the window is 600; the rows fill it from the top.
        { 1000, true, { 240, 257, 520, 160 }, { 256, 367, 240, 28 }, { 504, 367, 240, 28 } },
        { 560, true, { 40, 257, 480, 160 }, { 56, 367, 220, 28 }, { 284, 367, 220, 28 } },
        { 1000, false, { 240, 282, 520, 110 }, { 256, 348, 240, 28 }, { 504, 348, 240, 28 } },
        { 560, false, { 40, 282, 480, 110 }, { 56, 348, 220, 28 }, { 284, 348, 220, 28 } },
    };

    for (const auto& testCase : cases)
    {
        editor.setSize (testCase.width, 674);
        auto* overlay = testCase.confirmation ? openConfirm() : openTextEntry();
        const auto okText = testCase.confirmation ? "Remove" : "Save";

        EXPECT_EQ (panelBounds (*overlay), testCase.panel) << testCase.width << " " << testCase.confirmation;
        EXPECT_EQ (findButton (*overlay, okText)->getBounds(), testCase.ok) << testCase.width;
        EXPECT_EQ (findButton (*overlay, "Cancel")->getBounds(), testCase.cancel) << testCase.width;

        // The label and the text field use an inset of 12, not the 16 of the buttons. In the first
        // case the label starts at 240 + 12 = 252 and 257 + 12 = 269.
        const auto inner = testCase.panel.reduced (12);
        EXPECT_EQ (findChild<juce::Label> (*overlay)->getBounds(), inner.withHeight (22));
        if (!testCase.confirmation)
        {
            // The field follows directly below the label's 22 pixels, so with a panel at 282 it
            // starts at 282 + 12 + 22 = 316.
            EXPECT_EQ (findChild<juce::TextEditor> (*overlay)->getBounds(), inner.withTrimmedTop (22).withHeight (28));
        }

        overlay->close();
    }
}

TEST_F (ModalOverlayTest, BackdropDimsTheEditorAndThePanelIsDarkGrey)
{
    // Stands in for the editor with a known background, so that the colour under the backdrop can
    // be calculated.
    struct White : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
    } white;
    white.setSize (1000, 674);
    // No answer is given in this test, so the callback may be null.
    auto* overlay = showConfirmOverlay (&white, "Title", "Message", {}, {}, nullptr);

    // At scale 1 a pixel of the image has the same coordinates as the component.
    const auto snapshot = white.createComponentSnapshot (white.getLocalBounds(), false, 1.0f);
    // White under black at alpha 166: 255 * (1 - 166 / 255) = 89.
    EXPECT_NEAR (snapshot.getPixelAt (10, 10).getRed(), 89, 1);
    // This point is inside the panel, which spans 240 to 760 and 257 to 417, but left of the label
    // and below the buttons, so it shows the bare panel colour. Full alpha means that nothing of
    // the white shines through.
    EXPECT_EQ (snapshot.getPixelAt (245, 400).getARGB(), 0xFF3C3C3Cu);
    overlay->close();
}

TEST_F (ModalOverlayTest, EmptyButtonTextsFallBackToOkAndCancel)
{
    // Passes empty strings explicitly, since leaving the arguments out would use the helper's own
    // "Remove" and "Cancel".
    auto* overlay = openConfirm ({}, {});
    EXPECT_NE (findButton (*overlay, "OK"), nullptr);
    EXPECT_NE (findButton (*overlay, "Cancel"), nullptr);
    EXPECT_EQ (findChild<juce::TextEditor> (*overlay), nullptr) << "the confirmation has no text field";
    overlay->close();
    EXPECT_TRUE (confirmAnswers.empty()) << "closing is not an answer";
}

TEST_F (ModalOverlayTest, TheNameFieldTakesTwentyThreeLettersDigitsAndSpaces)
{
    struct Case
    {
        juce::String initial;
        juce::String shown;
    };
    // The first text has 30 characters and is cut after 23, at w. The others lose their
    // punctuation, while spaces are kept even at the start and end.
    const Case cases[] = {
        { "abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvw" },
        { "My-Tone_2", "MyTone2" },
        { "  Lead 1  ", "  Lead 1  " },
        { "a/b\\c:d*e?\"<>|.", "abcde" },
    };

    for (const auto& testCase : cases)
    {
        auto* overlay = openTextEntry (testCase.initial);
        auto* field = findChild<juce::TextEditor> (*overlay);
        EXPECT_EQ (field->getText(), testCase.shown);
        overlay->close();
    }

    auto* overlay = openTextEntry ({});
    auto* field = findChild<juce::TextEditor> (*overlay);
    // Text inserted later passes the same filter as the initial text: the hyphen, the underscore
    // and the exclamation mark drop out, which leaves 11 characters.
    field->insertTextAtCaret ("Crunch-Lead_2!");
    EXPECT_EQ (field->getText(), "CrunchLead2");
    // Of these 22 characters only the first 12 still fit after the 11 present, so the name ends in
    // " plus some m".
    field->insertTextAtCaret (" plus some more typing");
    EXPECT_EQ (field->getText().length(), ModalOverlay::maximumTextLength);
    EXPECT_FALSE (field->isMultiLine());
    EXPECT_FALSE (field->getReturnKeyStartsNewLine());

    // triggerClick only posts the click; the message loop has to run before the answer arrives.
    findButton (*overlay, "Save")->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_EQ (textAnswers.size(), 1u);
    EXPECT_TRUE (textAnswers[0].first);
    EXPECT_EQ (textAnswers[0].second, "CrunchLead2 plus some m");
    EXPECT_EQ (countOverlays (editor), 0);
}

TEST_F (ModalOverlayTest, KeysAnswerOnlyWithoutModifiers)
{
    struct Case
    {
        juce::KeyPress key;
        // Empty when the key must be left unused; otherwise whether the dialog counts as accepted.
        std::optional<bool> answer;
    };
    const Case cases[] = {
        { juce::KeyPress (juce::KeyPress::returnKey), true },
        { juce::KeyPress (juce::KeyPress::spaceKey), true },
        { juce::KeyPress (juce::KeyPress::escapeKey), false },
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0), std::nullopt },
        { juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::ctrlModifier, 0), std::nullopt },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, 0), std::nullopt },
        { juce::KeyPress ('a'), std::nullopt },
    };

    for (const auto& testCase : cases)
    {
        for (const bool confirmation : { true, false })
        {
            confirmAnswers.clear();
            textAnswers.clear();
            // An answering key deletes the overlay inside keyPressed, and the safe pointer makes
            // that visible afterwards.
            juce::Component::SafePointer<ModalOverlay> overlay = confirmation ? openConfirm() : openTextEntry ("Lead");
            // The reference selects the two-argument keyPressed of the listener, not the
            // one-argument handler that a component has under the same name.
            juce::KeyListener& listener = *overlay;
            // The answer comes within this call, so no message loop is needed before the checks.
            const bool used = listener.keyPressed (testCase.key, overlay.getComponent());
            EXPECT_EQ (used, testCase.answer.has_value()) << testCase.key.getTextDescription();

            if (testCase.answer.has_value())
            {
                EXPECT_EQ (overlay, nullptr) << "an answered overlay is gone";
                if (confirmation)
                {
                    EXPECT_EQ (confirmAnswers, std::vector<bool> { *testCase.answer });
                }
                else
                {
                    // Escape also delivers "Lead", with false, so a callback has to look at the
                    // flag before it uses the text.
                    EXPECT_EQ (textAnswers,
                               (std::vector<std::pair<bool, juce::String>> { { *testCase.answer, "Lead" } }));
                }
            }
            else
            {
                // An unused key leaves the dialog open and unanswered, so it is closed by hand
                // before the next round.
                ASSERT_NE (overlay, nullptr);
                overlay->close();
            }
        }
    }
}

TEST_F (ModalOverlayTest, AnswersOnce)
{
    auto* overlay = openConfirm();
    findButton (*overlay, "Remove")->triggerClick();
    // Both clicks are posted before the message loop runs. The first answers with true, and the
    // second must not add a false.
    findButton (*overlay, "Cancel")->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (confirmAnswers, std::vector<bool> { true });
}

TEST_F (ModalOverlayTest, ChainingTheOverwriteConfirmationLeavesOneOverlay)
{
    // Declared outside the callback, which captures it by reference and fills it when the name is
    // accepted.
    juce::Component::SafePointer<ModalOverlay> confirmation;
    showTextInputOverlay (&editor,
                          "Save Preset",
                          "My Tone",
                          [&] (bool accepted, const juce::String& name)
                          {
                              // The second dialog is opened from inside the first one's answer, so
                              // removing the first must not take the new overlay with it.
                              if (accepted)
                                  confirmation = showConfirmOverlay (&editor,
                                                                     "Overwrite preset?",
                                                                     "A preset named \"" + name + "\" already exists.",
                                                                     "Overwrite",
                                                                     "Cancel",
                                                                     [this] (bool overwrite)
                                                                     { confirmAnswers.push_back (overwrite); });
                          })
        ->finishInput (true);

    // By the time finishInput returns, the name dialog is gone and the confirmation is the single
    // overlay, in front of the other children.
    EXPECT_EQ (countOverlays (editor), 1);
    ASSERT_NE (confirmation, nullptr);
    EXPECT_EQ (editor.getChildComponent (editor.getNumChildComponents() - 1), confirmation.getComponent());

    confirmation->finishConfirm (true);
    EXPECT_EQ (countOverlays (editor), 0);
    EXPECT_EQ (confirmAnswers, std::vector<bool> { true });
}

TEST_F (ModalOverlayTest, ClosesWithoutCallingBackWhenTheEditorGoes)
{
    // A separate parent on the heap, so that the test can destroy it while the fixture's editor
    // lives on.
    auto doomed = std::make_unique<juce::Component>();
    doomed->setSize (1000, 674);
    bool called = false;
    // Both kinds of dialog report to the same flag, so a call from either one would be noticed.
    juce::Component::SafePointer<ModalOverlay> textEntry = showTextInputOverlay (
        doomed.get(), "Save Preset", "x", [&called] (bool, const juce::String&) { called = true; });
    juce::Component::SafePointer<ModalOverlay> confirm =
        showConfirmOverlay (doomed.get(), "Remove Preset", "?", {}, {}, [&called] (bool) { called = true; });

    // Destroying the parent must delete the overlays too; the safe pointers turn null and the flag
    // stays false.
    doomed.reset();
    EXPECT_EQ (textEntry, nullptr);
    EXPECT_EQ (confirm, nullptr);
    EXPECT_FALSE (called);

    juce::Component::SafePointer<ModalOverlay> early = openConfirm();
    // The same silent removal while the parent stays alive: the overlay is deleted and no answer
    // is recorded.
    ModalOverlay::closeOverlaysIn (editor);
    EXPECT_EQ (early, nullptr);
    EXPECT_TRUE (confirmAnswers.empty());
}
} // namespace
