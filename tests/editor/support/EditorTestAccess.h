/*
 * Gives tests a way to the editor's private members through static functions that take the editor
 * and forward to it, which requires the editor to declare this struct a friend. Nothing is stored
 * here: the references and pointers lead into the editor passed in. After EditorRig closes or
 * reopens its editor they dangle and must be fetched again.
 */
#pragma once

#include "editor/GRIMHALDEAudioProcessorEditor.h"
#include "processor/GRIMHALDEAudioProcessor.h"

// What tests read and drive inside the editor (its members are private). One line per member a
// test needs; add yours in the section of your part.
struct EditorTestAccess
{
    using Editor = GRIMHALDEAudioProcessorEditor;

    // ---- frame
    static const CanvasScale& canvas (const Editor& editor) { return editor.canvas; }
    static const EditorLayout& layout (const Editor& editor) { return editor.layout; }
    static TopStripControls& topStrip (Editor& editor) { return editor.topStrip; }
    static AmpPageControls& ampPage (Editor& editor) { return editor.ampPage; }
    static PresetStripControls& presetStrip (Editor& editor) { return editor.presetStrip; }
    static std::array<PageButton, 4>& pageButtons (Editor& editor) { return editor.pageButtons; }
    static FilmStripLooks& looks (Editor& editor) { return editor.looks; }
    static const juce::File& presetsFolder (const Editor& editor) { return editor.presets.getPresetsFolder(); }
    static int currentPage (const Editor& editor) { return editor.currentPage; }
    // Writes the field alone, without running the editor's own page change. Use setPage when a
    // test needs what goes with that change.
    static void setCurrentPage (Editor& editor, int page) { editor.currentPage = page; }
    // A mutable reference, so a test can replace the image as well as look at it.
    static juce::Image& backgroundImage (Editor& editor) { return editor.backgroundImage; }
    static juce::Image& boardBackgroundImage (Editor& editor) { return editor.boardBackgroundImage; }
    // Runs one timer step at once on the calling thread, so a test need not wait for the real
    // timer to see what a tick updates.
    static void timerTick (Editor& editor) { editor.timerCallback(); }

    // ---- midi
    static MidiLearnMenus& midiMenus (Editor& editor) { return editor.midiMenus; }
    static StereoPairs& stereoPairs (Editor& editor) { return editor.stereoPairs; }
    // Null while the editor holds no popup, so check the result before using it. The same goes for
    // pageSlide.
    static juce::Label* valuePopup (Editor& editor) { return editor.valuePopup.get(); }

    // ---- pages, tuner, timer displays, cabinet
    static void setPage (Editor& editor, int page) { editor.setPage (page); }
    static void toggleTuner (Editor& editor) { editor.toggleTuner(); }
    static void toggleBypass (Editor& editor, int section) { editor.toggleBypass (section); }
    static std::array<juce::ImageComponent, 4>& pageTextImages (Editor& editor) { return editor.pageTextImages; }
    static PageSlideComponent* pageSlide (Editor& editor) { return editor.pageSlide.get(); }
    static TunerOverlay& tunerOverlay (Editor& editor) { return editor.tunerOverlay; }
    static const EditorContext& context (const Editor& editor) { return editor.context; }
    static const GrillGlow& grillGlow (const Editor& editor) { return editor.grillGlow; }
    // Dereferences the owning pointer without a check, as board and images do, so the editor must
    // already have created the object.
    static ImpulseResponseChooser& impulseResponseFiles (Editor& editor) { return *editor.impulseResponseFiles; }

    // ---- board and information overlay
    static BoardPage& board (Editor& editor) { return *editor.board; }
    static void openInfoOverlay (Editor& editor) { editor.openInfoOverlay(); }
    static const SkinImages& images (const Editor& editor) { return *editor.skinImages; }

    // ---- presets
    static PresetController& presets (Editor& editor) { return editor.presets; }
};
