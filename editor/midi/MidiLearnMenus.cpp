/*
 * Opens the learn menu and the overview through one replaceable launcher and applies the answer
 * when it comes back. The answer may arrive long after the call, so each callback holds a safe
 * pointer to the editor and drops the answer once the editor is gone. A target picked in the
 * overview opens its learn menu from inside the first menu's callback.
 */
#include "editor/midi/MidiLearnMenus.h"

#include "editor/midi/MidiLearnMenuModel.h"
#include "editor/midi/MidiOverviewModel.h"

MidiLearnMenus::MidiLearnMenus (juce::Component& owner, MidiBindingTable& bindings)
    : editor (owner),
      table (bindings),
      launchMenu (showAsync)
{
}

void MidiLearnMenus::setMenuLauncher (MenuLauncher launcher)
{
    // An empty launcher brings back the default, so launchMenu can always be called; an empty
    // std::function would throw.
    launchMenu = launcher != nullptr ? std::move (launcher) : MenuLauncher (showAsync);
}

void MidiLearnMenus::showAsync (juce::PopupMenu menu,
                                const juce::PopupMenu::Options& options,
                                std::function<void (int)> callback)
{
    menu.showMenuAsync (options, std::move (callback));
}

void MidiLearnMenus::showMidiMenu (const juce::String& parameterId)
{
    const auto model = MidiLearnMenuModel::forParameter (table, parameterId);

    if (!model.has_value())
        return;

    // The table belongs to the processor, which outlives every editor; the editor is checked.
    launchMenu (model->toPopupMenu(),
                juce::PopupMenu::Options(),
                [safeEditor = juce::Component::SafePointer<juce::Component> (&editor),
                 bindings = &table,
                 index = model->entryIndex] (int result)
                {
                    // The index was copied out because the model is a local of showMidiMenu and is
                    // gone when a late answer arrives.
                    if (safeEditor != nullptr)
                        MidiLearnMenuModel::applyResult (*bindings, index, result);
                });
}

void MidiLearnMenus::showMidiOverview (juce::Component* target)
{
    const auto model = MidiOverviewModel::fromTable (table);
    auto* shownAt = target != nullptr ? target : &editor;

    // This object lives exactly as long as the editor it belongs to.
    launchMenu (model.toPopupMenu(),
                juce::PopupMenu::Options().withTargetComponent (shownAt),
                [safeEditor = juce::Component::SafePointer<juce::Component> (&editor), this] (int result)
                {
                    // Must come before table is used, since table is reached through this.
                    if (safeEditor == nullptr)
                        return;

                    const auto next = MidiOverviewModel::applyResult (table, result);

                    if (next.isNotEmpty())
                        showMidiMenu (next);
                });
}
