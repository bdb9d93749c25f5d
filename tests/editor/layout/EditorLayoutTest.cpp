/*
 * Checks the layout reader and its lookups, first on the embedded description and then on small
 * JSON texts passed to loadLayoutFrom. Lookups return pointers to elements held by the layout, or
 * null when nothing matches, so the tests compare addresses to prove that two queries reach the
 * same element.
 */
#include "editor/layout/EditorLayout.h"

#include <gtest/gtest.h>

namespace
{
class EmbeddedLayout : public ::testing::Test
{
protected:
    // Each test gets a newly loaded layout, because the framework builds one fixture object per
    // test.
    void SetUp() override { layout.loadLayout(); }
    EditorLayout layout;
};

TEST_F (EmbeddedLayout, ReadsAllSixtyTwoElementsInFileOrder)
{
    const auto& elements = layout.getElements();
    ASSERT_EQ (elements.size(), 62);
    EXPECT_EQ (elements[0]->name, "Rectangle 1 copy");
    EXPECT_EQ (elements[61]->name, "PAGETUNER");

    const auto* transpose = layout.findLayoutElement ("transpose");
    ASSERT_NE (transpose, nullptr);
    EXPECT_EQ (transpose->group, "pedal knobs/knob01_129");
    EXPECT_EQ (transpose->type, "knob");
    EXPECT_EQ (transpose->style, "pedal");
    EXPECT_EQ (transpose->getBounds(), juce::Rectangle<int> (1408, 19, 146, 163));
}

TEST_F (EmbeddedLayout, GroupLookupsKeepTheTopStripAndTheAmplifierApart)
{
    const auto* topInput = layout.findLayoutElementInGroup ("in", "pedal knobs");
    const auto* ampInput = layout.findLayoutElementInGroup ("in", "amp knobs");
    ASSERT_NE (topInput, nullptr);
    ASSERT_NE (ampInput, nullptr);
    EXPECT_EQ (topInput->getBounds(), juce::Rectangle<int> (186, 19, 146, 163));
    EXPECT_EQ (ampInput->getBounds(), juce::Rectangle<int> (298, 831, 160, 186));

    EXPECT_EQ (layout.findLayoutElementInGroup ("gate", "amp knobs"), nullptr);
    EXPECT_EQ (layout.findLayoutElementInGroup ("IN", "AMP KNOBS"), ampInput);
    // An empty group does not narrow the search: both groups hold an element "in", and the top
    // strip's is the one returned.
    EXPECT_EQ (layout.findLayoutElementInGroup ("in", ""), topInput);
}

TEST_F (EmbeddedLayout, NamesAreMatchedTrimmedAndIgnoringCapitalisation)
{
    const auto* meter = layout.findLayoutElement ("meter out left");
    ASSERT_NE (meter, nullptr);
    EXPECT_EQ (meter->x, 1800);
    EXPECT_EQ (layout.findLayoutElement ("  Meter Out Left "), meter);
    // The plain lookup needs the whole name, so "cab" finds nothing although "CAB OFF" exists; the
    // Containing variant below accepts a part of it.
    EXPECT_EQ (layout.findLayoutElement ("cab"), nullptr);

    EXPECT_EQ (layout.findLayoutElementContaining ("cab o")->name, "CAB OFF");
    // Every name contains the empty text, so the first element in file order is returned.
    EXPECT_EQ (layout.findLayoutElementContaining (""), layout.getElements()[0]);
    EXPECT_EQ (layout.findLayoutElementContaining ("no such"), nullptr);
}

TEST (EditorLayoutReader, TakesOnlyObjectsOfAnArrayAndDefaultsMissingKeys)
{
    EditorLayout layout;
    // The number and the string are skipped without leaving gaps, so the second object becomes
    // element 1; absent numbers become 0 and absent texts empty.
    layout.loadLayoutFrom (
        R"([ 3, { "name": "  knob ", "x": 5 }, "text", { "group": "g", "width": 7, "height": 9 } ])");

    const auto& elements = layout.getElements();
    ASSERT_EQ (elements.size(), 2);
    EXPECT_EQ (elements[0]->name, "knob");
    EXPECT_EQ (elements[0]->getBounds(), juce::Rectangle<int> (5, 0, 0, 0));
    EXPECT_EQ (elements[1]->name, "");
    EXPECT_EQ (elements[1]->group, "g");
    EXPECT_EQ (elements[1]->getBounds(), juce::Rectangle<int> (0, 0, 7, 9));
}

TEST (EditorLayoutReader, ADescriptionThatIsNotAnArrayGivesNoElements)
{
    EditorLayout layout;
    // Filled first on purpose: a failed read has to clear the earlier elements, not leave the
    // embedded ones in place.
    layout.loadLayout();
    for (const char* text : { R"({ "name": "in" })", "not json", "" })
    {
        layout.loadLayoutFrom (text);
        EXPECT_TRUE (layout.getElements().isEmpty()) << text;
        EXPECT_EQ (layout.findLayoutElement ("in"), nullptr);
    }
}
} // namespace
